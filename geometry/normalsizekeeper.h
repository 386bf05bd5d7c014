// SPDX-License-Identifier: MIT
#pragma once

#include <QObject>
#include <QSize>
#include <QTimer>

class QWidget;

// A border that cannot be dragged to another size, on a window that can
// still be maximised and put in full screen. Window managers offer
// maximise only to windows whose size may change, and then let the border
// be dragged too; so the window takes its size back when it is left in
// the normal state at another size.
class NormalSizeKeeper : public QObject
{
    Q_OBJECT

public:
    NormalSizeKeeper(QWidget *window, QSize size);

    QSize size() const { return m_size; }
    // A resize in the normal state waits to be taken back.
    bool isRestorePending() const { return m_settle.isActive(); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool isResizedInNormalState() const;
    void restoreSize();

    QWidget *m_window;
    QSize m_size;
    // A drag resizes many times, and a maximise can come as a resize just
    // before the state that explains it: wait for both to settle.
    QTimer m_settle;
};
