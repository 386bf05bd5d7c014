// SPDX-License-Identifier: MIT
#include "normalsizekeeper.h"

#include <QEvent>
#include <QWidget>

namespace {

constexpr int settleMilliseconds = 300;

} // namespace

NormalSizeKeeper::NormalSizeKeeper(QWidget *window, QSize size)
    : QObject(window)
    , m_window(window)
    , m_size(size)
{
    // The minimum rules out smaller sizes, while the unbounded maximum keeps maximising possible,
    // so a wrong size is a larger one.
    window->setMinimumSize(size);
    window->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    window->resize(size);
    m_settle.setSingleShot(true);
    m_settle.setInterval(settleMilliseconds);
    connect(&m_settle, &QTimer::timeout, this, &NormalSizeKeeper::restoreSize);
    window->installEventFilter(this);
}

bool NormalSizeKeeper::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_window && (event->type() == QEvent::Resize || event->type() == QEvent::WindowStateChange)) {
        // Each further resize starts the wait anew, so a drag is undone 300 ms after its last
        // step; maximising, or coming back to the right size, cancels it.
        if (isResizedInNormalState())
            m_settle.start();
        else
            m_settle.stop();
    }
    return QObject::eventFilter(watched, event);
}

bool NormalSizeKeeper::isResizedInNormalState() const
{
    // WindowActive only tells of focus and must not make a normal window look otherwise.
    const Qt::WindowStates states = m_window->windowState() & ~Qt::WindowActive;
    return states == Qt::WindowNoState && m_window->isVisible() && m_window->size() != m_size;
}

void NormalSizeKeeper::restoreSize()
{
    // Hiding the window doesn't stop the timer, so the conditions are checked again here.
    if (isResizedInNormalState())
        m_window->resize(m_size);
}
