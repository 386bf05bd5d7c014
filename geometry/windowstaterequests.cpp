// SPDX-License-Identifier: MIT
#include "windowstaterequests.h"

#include "unmanagedwindowstate.h"

#include <QEvent>
#include <QWidget>
#include <QWindow>

namespace {

// Window managers answer within a few tens of milliseconds, also on a
// busy machine; a platform that sends no answer must not hold F4 long.
constexpr int answerMilliseconds = 1000;

// A full-screen request may come back with other states beside it
// (maximised under some window managers).
bool sameFullScreen(Qt::WindowStates a, Qt::WindowStates b)
{
    return a.testFlag(Qt::WindowFullScreen) == b.testFlag(Qt::WindowFullScreen);
}

} // namespace

WindowStateRequests::WindowStateRequests(QWidget *window)
    : QObject(window)
    , m_window(window)
{
    m_waiting.setSingleShot(true);
    m_waiting.setInterval(answerMilliseconds);
    connect(&m_waiting, &QTimer::timeout, this, &WindowStateRequests::settled);
    window->installEventFilter(this);
}

void WindowStateRequests::request(Qt::WindowStates states)
{
    if (sameFullScreen(m_window->windowState(), states))
        return;
    m_requested = states;
    m_waiting.start();
    m_window->setWindowState(states);
    if (QWindow *native = m_window->windowHandle())
        recordStateWhereUnmanaged(native, states);
}

bool WindowStateRequests::eventFilter(QObject *watched, QEvent *event)
{
    // The native window exists once shown; its reports come also when
    // they repeat what the widget already holds.
    if (watched == m_window && event->type() == QEvent::Show) {
        if (QWindow *native = m_window->windowHandle())
            native->installEventFilter(this);
    }
    if (event->type() != QEvent::WindowStateChange || !event->spontaneous())
        return QObject::eventFilter(watched, event);
    if (watched == m_window) {
        if (!isOutstanding())
            emit changedUnasked(m_window->windowState());
    } else if (const auto *native = qobject_cast<QWindow *>(watched)) {
        if (isOutstanding() && sameFullScreen(native->windowStates(), m_requested))
            settle();
    }
    return QObject::eventFilter(watched, event);
}

void WindowStateRequests::settle()
{
    m_waiting.stop();
    // After the widget has taken the report in.
    QMetaObject::invokeMethod(this, &WindowStateRequests::settled, Qt::QueuedConnection);
}
