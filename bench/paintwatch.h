// SPDX-License-Identifier: MIT
#pragma once

#include <QObject>

#include <functional>

class QWidget;

// Calls back once after the first paint event of a window or of any widget
// in it. The call is queued behind the paint, so by then the whole frame
// has been drawn and handed to the platform.
class PaintWatch : public QObject
{
public:
    PaintWatch(const QWidget *window, std::function<void()> afterPaint);
    ~PaintWatch() override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    const QWidget *m_window;
    std::function<void()> m_afterPaint;
    bool m_seen = false;
};
