// SPDX-License-Identifier: MIT
#include "unmanagedwindowstate.h"

// Windows always has its window manager: the system itself answers.
void recordStateWhereUnmanaged(QWindow *, Qt::WindowStates) {}
