// SPDX-License-Identifier: MIT
#include "heaptrim.h"

#include <malloc.h>

// The C runtime shrinks its own heap; its result is ignored.
void returnFreedHeap()
{
    _heapmin();
}
