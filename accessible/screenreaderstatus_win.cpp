// SPDX-License-Identifier: MIT
#include "screenreaderstatus.h"

// UI Automation asks the program itself whenever a client comes: Qt answers
// it at any time, so there is nothing to follow.
void followScreenReaderStatus()
{
}
