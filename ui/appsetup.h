// SPDX-License-Identifier: MIT
#pragma once

// Gives the application its title and its fonts, and lets a screen reader
// started later find it; runs before the window is created.
void setUpApplication();
