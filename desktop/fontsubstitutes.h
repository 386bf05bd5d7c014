// SPDX-License-Identifier: MIT
#pragma once

// The window asks for the faces "宋体" and "黑体" by name; where they are not
// installed, installed CJK faces with the same half-width digit and Latin
// metrics stand in for them.
void registerFontSubstitutes();
