// SPDX-License-Identifier: MIT
#include "windowborder.h"

#include <QGuiApplication>
#include <QWidget>
#include <QWindow>

namespace {

bool onWayland()
{
    return isWaylandPlatform(QGuiApplication::platformName());
}

} // namespace

bool isWaylandPlatform(QStringView platformName)
{
    // Qt's Wayland plug-ins differ only in how they draw: "wayland",
    // "wayland-egl", "wayland-brcm" and the like.
    return platformName.startsWith(u"wayland");
}

void changeWindowBorder(QWidget *window, Qt::WindowFlags flags)
{
    window->overrideWindowFlags(flags);
    QWindow *native = window->windowHandle();
    if (!native)
        return;
    // Wayland compositors draw no border around a full-screen window, and
    // Qt's client, once told to go frameless, never asks the compositor for
    // its border again. X11 window managers draw none either, and one told
    // of another border frames the window anew (mutter), dropping the keys
    // pressed meanwhile. There the native window keeps its flags.
    if (!onWayland() && QGuiApplication::platformName() != u"xcb")
        native->setFlags(flags);
}

bool programSizesWindow()
{
    return !onWayland();
}
