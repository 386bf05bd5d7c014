// SPDX-License-Identifier: MIT
#pragma once

// Makes the program visible to a screen reader started after it. Qt reads
// once, at start, whether the desktop wants assistive technology; from this
// call on, the desktop saying so later switches Qt's accessibility on. To
// be called once, after the application object is made. Costs nothing while
// no screen reader starts, and does nothing where the desktop keeps no such
// status.
void followScreenReaderStatus();
