// SPDX-License-Identifier: MIT
#include "paintwatch.h"

#include <QCoreApplication>
#include <QEvent>
#include <QWidget>

// Filters the whole application's events for the first paint in the given window, then queues the
// callback to itself. Destroying the watch before that call runs drops it, as Qt discards events
// posted to a destroyed object.
PaintWatch::PaintWatch(const QWidget *window, std::function<void()> afterPaint)
    : m_window(window)
    , m_afterPaint(std::move(afterPaint))
{
    // Children paint on their own, so the watch sees every widget's events.
    QCoreApplication::instance()->installEventFilter(this);
}

PaintWatch::~PaintWatch()
{
    QCoreApplication::instance()->removeEventFilter(this);
}

bool PaintWatch::eventFilter(QObject *watched, QEvent *event)
{
    // Objects other than widgets pass through here too, so isWidgetType() has to come before the
    // cast.
    if (!m_seen && event->type() == QEvent::Paint && watched->isWidgetType()
        && static_cast<QWidget *>(watched)->window() == m_window) {
        m_seen = true;
        QMetaObject::invokeMethod(this, m_afterPaint, Qt::QueuedConnection);
    }
    return false;
}
