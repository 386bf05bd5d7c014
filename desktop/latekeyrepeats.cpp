// SPDX-License-Identifier: MIT
#include "latekeyrepeats.h"

#include <QAction>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QKeyEvent>

LateKeyRepeats::LateKeyRepeats(QAction *action)
    : QObject(action)
    , m_action(action)
{
    // Other window systems mark repeats in the key event itself.
    if (QGuiApplication::platformName() == u"xcb")
        QCoreApplication::instance()->installEventFilter(this);
}

bool LateKeyRepeats::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    if (type != QEvent::ShortcutOverride && type != QEvent::KeyPress && type != QEvent::KeyRelease)
        return QObject::eventFilter(watched, event);
    const auto *key = static_cast<QKeyEvent *>(event);
    if (QKeySequence(key->keyCombination()) != m_action->shortcut())
        return QObject::eventFilter(watched, event);
    if (type == QEvent::KeyRelease) {
        m_releasedAt = key->timestamp();
        return QObject::eventFilter(watched, event);
    }
    if (key->isAutoRepeat() || key->timestamp() != m_releasedAt)
        return QObject::eventFilter(watched, event);
    // Taken as the window's own key, it triggers no shortcut.
    event->accept();
    return true;
}
