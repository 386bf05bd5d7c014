// SPDX-License-Identifier: MIT
#pragma once

// Gives the heap's free pages back to the system, such as those the
// start-up's font and settings parsing left between live blocks.
void returnFreedHeap();
