// SPDX-License-Identifier: MIT
#include "boxplacement.h"

#include "boxkeyboard.h"

#include <QScreen>
#include <QShowEvent>

void centreOnScreen(QWidget *window, const QScreen *screen)
{
    window->adjustSize();
    // The platform knows the frame only of a created window. winId() would
    // create it too, but also turns every control of the window's owner
    // into a window of its own, whose paint Wayland then never shows.
    window->createWinId();
    const QRect area = screen->geometry();
    const QSize outer = window->frameGeometry().size();
    window->move(area.x() + (area.width() - outer.width()) / 2, area.y() + (area.height() - outer.height()) / 2);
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
