// SPDX-License-Identifier: MIT
#pragma once

#include <windows.h>

// The call that sets the thread's execution state: SetThreadExecutionState,
// unless a test puts a recorder of the calls in its place.
using ExecutionStateSetter = EXECUTION_STATE(WINAPI *)(EXECUTION_STATE);
ExecutionStateSetter &executionStateSetter();
