// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

// The window asks for the faces "宋体" and "黑体" by name; where they are not
// installed, installed CJK faces with the same half-width digit and Latin
// metrics stand in for them. First among those comes the cut of that face
// in fontFolder, holding just the characters of the program's own texts,
// which is also the boxes' and menus' face for those characters. Call once
// the application object exists.
void registerFontSubstitutes(const QString &fontFolder);
