// SPDX-License-Identifier: MIT
#pragma once

#include <functional>

class QEventLoop;
class QWidget;

// Ways for a child to let the event loop run while it waits, as the
// program itself would, so nothing spins and every wait costs no CPU.
namespace EventWait {

// Runs the loop until it is quit, at most timeoutMs. The limit goes with
// the wait, so no stale timer wakes the program later.
void exec(QEventLoop &loop, int timeoutMs);
void runFor(int ms);
// Until one paint of the window has gone through; at most timeoutMs.
void untilPainted(const QWidget *window, int timeoutMs = 5000);
// Until the condition holds, checked every few milliseconds.
void until(const std::function<bool()> &condition, int timeoutMs);

} // namespace EventWait
