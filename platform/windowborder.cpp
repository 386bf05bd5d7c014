// SPDX-License-Identifier: MIT
#include "windowborder.h"

#include <QGuiApplication>
#include <QWidget>
#include <QWindow>

void changeWindowBorder(QWidget *window, Qt::WindowFlags flags)
{
    window->overrideWindowFlags(flags);
    QWindow *native = window->windowHandle();
    if (!native)
        return;
    // Wayland compositors draw no border around a full-screen window, and
    // Qt's client, once told to go frameless, never asks the compositor for
    // its border again.
    if (QGuiApplication::platformName() == QLatin1String("wayland") && (flags & Qt::FramelessWindowHint))
        return;
    native->setFlags(flags);
}
