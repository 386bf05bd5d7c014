// SPDX-License-Identifier: MIT
#pragma once

// Makes the program visible to a screen reader started after it. Qt 6.4
// reads once, at start, whether the desktop wants assistive technology;
// from this call on, the desktop saying so later switches Qt's
// accessibility on, asked without ever waiting on the window's thread. To
// be called once, after the application object is made and before anything
// asks Qt about accessibility. Costs nothing while no screen reader starts,
// and does nothing where the desktop keeps no such status. Built with
// another Qt, it asks Qt to join the accessibility bus from the start.
void followScreenReaderStatus();
