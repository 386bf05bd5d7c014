// SPDX-License-Identifier: MIT
#pragma once

#include <Qt>

class QWindow;

// Where no window manager runs (it crashed, or is being replaced), nobody
// answers a shown window's state request, and the window's state as the
// window system keeps it goes stale: Qt would not see the next window
// manager give that stale state back, and that manager would give it. So
// there the window records the state asked for itself, where both read it.
void recordStateWhereUnmanaged(QWindow *window, Qt::WindowStates states);
