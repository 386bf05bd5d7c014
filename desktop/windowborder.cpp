// SPDX-License-Identifier: MIT
#include "windowborder.h"

#include <QGuiApplication>
#include <QWidget>
#include <QWindow>

namespace {

bool onWayland()
{
    return QGuiApplication::platformName() == QLatin1String("wayland");
}

} // namespace

void changeWindowBorder(QWidget *window, Qt::WindowFlags flags)
{
    window->overrideWindowFlags(flags);
    QWindow *native = window->windowHandle();
    if (!native)
        return;
    if (!onWayland())
        native->setFlags(flags);
    // Wayland compositors draw no border around a full-screen window, and
    // Qt's client, once told to go frameless, never asks the compositor for
    // its border again: the native window keeps its flags.
}

bool programSizesWindow()
{
    return !onWayland();
}
