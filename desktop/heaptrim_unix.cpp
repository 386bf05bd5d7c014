// SPDX-License-Identifier: MIT
#include "heaptrim.h"

#include <malloc.h>

// Has glibc release free heap memory, with no padding kept on top.
void returnFreedHeap()
{
    malloc_trim(0);
}
