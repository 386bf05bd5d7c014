// SPDX-License-Identifier: MIT
#pragma once

#include <QObject>
#include <QTimer>

class QWidget;

// Tells the window system's answers to the program's own state requests
// apart from the changes it makes by itself (a window manager's key or
// menu). One request is outstanding at a time: until the window system
// reports the state asked for, its reports are steps on the way, and a
// request made on top of them would leave the program and the window
// manager in different states. Some platforms change the state without a
// report; there the wait ends after a moment.
class WindowStateRequests : public QObject
{
    Q_OBJECT

public:
    explicit WindowStateRequests(QWidget *window);

    // Puts the window in or out of full screen, waiting for the answer
    // where that changes.
    void request(Qt::WindowStates states);
    bool isOutstanding() const { return m_waiting.isActive(); }

signals:
    // The outstanding request has been answered, or no answer came.
    void settled();
    // The window system changed the window's state unasked.
    void changedUnasked(Qt::WindowStates states);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void settle();

    QWidget *m_window;
    Qt::WindowStates m_requested;
    QTimer m_waiting;
};
