// SPDX-License-Identifier: MIT
#include "boxplacement.h"

#include "boxkeyboard.h"
#include "centring.h"

#include <QScreen>
#include <QShowEvent>

void centreOnScreen(QWidget *window, const QScreen *screen)
{
    const QRect area = screen->geometry();
    window->adjustSize();
    // Made on the screen it opens on: a window made elsewhere and carried
    // over when shown takes back, under Qt 6.8, the place it was made at.
    window->move(centredIn(area, window->size()));
    // The platform knows the frame only of a created window. winId() would
    // create it too, but also turns every control of the window's owner
    // into a window of its own, whose paint Wayland then never shows.
    window->createWinId();
    window->move(centredIn(area, window->frameGeometry().size()));
}

OwnedMessageBox::OwnedMessageBox(Icon icon, const QString &title, const QString &text, QWidget *owner)
    : QMessageBox(icon, title, text, QMessageBox::Ok, owner)
{
    giveBoxTheKeyboard(this);
}

void OwnedMessageBox::showEvent(QShowEvent *event)
{
    // The box takes its final size here and Qt centres it over its owner;
    // the move follows, still before the box is on screen.
    QMessageBox::showEvent(event);
    if (!event->spontaneous())
        centreOnScreen(this, screen());
}
