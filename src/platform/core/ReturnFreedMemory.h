#pragma once
// returnFreedMemory: hands the heap's free blocks back to the system. A
// worker thread that made big temporary buffers (clip mastering, the horse
// thumbnails) calls it when it ends: glibc would otherwise keep those blocks
// of the thread's arena resident for the rest of the run. Elsewhere (the
// browser build's allocator) there is nothing to hand back.

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace sr {

inline void returnFreedMemory() {
#if defined(__GLIBC__)
    ::malloc_trim(0);
#endif
}

}  // namespace sr
