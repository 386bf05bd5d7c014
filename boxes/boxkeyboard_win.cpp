// SPDX-License-Identifier: MIT
#include "boxkeyboard.h"

// Windows gives a box the keyboard when it is shown, over a full-screen
// window too.
void giveBoxTheKeyboard(QWidget *)
{
}
