// SPDX-License-Identifier: MIT
#include "eventwait.h"

#include "paintwatch.h"

#include <QEventLoop>
#include <QTimer>

namespace EventWait {

// Returns nothing about why the loop ended, so a caller that must tell success from a timeout has
// to check for itself.
void exec(QEventLoop &loop, int timeoutMs)
{
    QTimer limit;
    limit.setSingleShot(true);
    limit.setTimerType(Qt::PreciseTimer);
    QObject::connect(&limit, &QTimer::timeout, &loop, &QEventLoop::quit);
    limit.start(timeoutMs);
    loop.exec();
}

void runFor(int ms)
{
    QEventLoop loop;
    exec(loop, ms);
}

void untilPainted(const QWidget *window, int timeoutMs)
{
    QEventLoop loop;
    PaintWatch watch(window, [&loop] { loop.quit(); });
    exec(loop, timeoutMs);
}

void until(const std::function<bool()> &condition, int timeoutMs)
{
    QEventLoop loop;
    QTimer poll;
    // The first check comes 5 ms after the start, even when the condition already holds. The
    // captures are references, which is fine as exec() returns before they go out of scope.
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (condition())
            loop.quit();
    });
    poll.start(5);
    exec(loop, timeoutMs);
}

} // namespace EventWait
