// SPDX-License-Identifier: MIT
#pragma once

class QWidget;

// Makes sure a box has the keyboard whenever it is shown, also over the
// window in full screen, where some compositors would leave it with the
// window.
void giveBoxTheKeyboard(QWidget *box);
