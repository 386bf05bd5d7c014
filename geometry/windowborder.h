// SPDX-License-Identifier: MIT
#pragma once

#include <QStringView>
#include <Qt>

class QWidget;

// Gives a window other flags (its border, caption and buttons) while it
// stays shown. Qt would build the native window anew, unmapping and mapping
// it: window managers then drop a full-screen request made on the way, and
// on Wayland the new surface waits for the keyboard. Under X11 and Wayland
// only the widget takes them: the native window keeps its own, since the
// window manager drops the border of a full-screen window itself.
void changeWindowBorder(QWidget *window, Qt::WindowFlags flags);

// Whether the program sizes its window itself as it enters and leaves full
// screen. A Wayland compositor gives the size; a size set beforehand would
// leave Qt's client, as it drops or restores its own border at an unchanged
// size, with a new buffer in which the widgets are never painted again.
bool programSizesWindow();

// Whether the Qt platform plug-in of that name talks to a Wayland compositor.
bool isWaylandPlatform(QStringView platformName);
