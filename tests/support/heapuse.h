#pragma once
// The bytes the program holds from the heap right now: glibc's arenas and its mapped blocks,
// or the sanitizers' own heap under ASan and TSan, which mallinfo2 does not see.

#include <cstddef>

size_t heap_inUse();
