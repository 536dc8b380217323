#include "heapuse.h"

#include <malloc.h>

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
// gcc ships no header for it.
extern "C" size_t __sanitizer_get_current_allocated_bytes();

size_t
heap_inUse()
{
    return __sanitizer_get_current_allocated_bytes();
}
#else
size_t
heap_inUse()
{
    // Large blocks are mapped on their own, outside the arenas.
    struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
}
#endif
