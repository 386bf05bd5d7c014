// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

// The window asks for the faces "宋体" and "黑体" by name; where they are not
// installed, installed CJK faces with the same half-width digit and Latin
// metrics stand in for them. First among those comes the cut of that face
// in fontFolder, holding just the characters of the program's own texts.
// Call once the application object exists.
void registerFontSubstitutes(const QString &fontFolder);

// The installed faces among family and its stand-ins, in their order: the
// faces a QFont asking for family would get. Asked for them directly, Qt
// skips its search of every installed font for a family that is missing,
// which it makes for each family, style and script before trying the
// stand-ins. Unknown faces are left to Qt's search.
QStringList installedStandIns(const QString &family);

// Makes the cut faces the boxes' and menus' face for the characters the
// desktop's face lacks, once. Finding the desktop's face loads it, which the
// window's first frame does not need, so the window calls this after it;
// where Qt draws the window's caption itself, it is called before.
void preferCutFacesInBoxes();
