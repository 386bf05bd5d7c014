// SPDX-License-Identifier: MIT
#include "keysbeforeactivation.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QWidget>
#include <QWindow>

KeysBeforeActivation::KeysBeforeActivation(QWidget *window)
    : QObject(window)
    , m_window(window)
{
    // The window's native window changes when the window is rebuilt.
    QCoreApplication::instance()->installEventFilter(this);
}

bool KeysBeforeActivation::eventFilter(QObject *watched, QEvent *event)
{
    // Once the window is active, a key that comes through matched no
    // shortcut or was the focused widget's own.
    if (event->type() != QEvent::KeyPress || QApplication::activeWindow() == m_window
        || watched != m_window->windowHandle())
        return QObject::eventFilter(watched, event);
    const auto *key = static_cast<QKeyEvent *>(event);
    const QKeySequence pressed(key->keyCombination());
    const QList<QAction *> actions = m_window->actions();
    for (QAction *action : actions) {
        if (action->shortcut() == pressed && action->isEnabled() && (action->autoRepeat() || !key->isAutoRepeat())) {
            action->trigger();
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}
