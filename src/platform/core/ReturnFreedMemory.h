#pragma once
// returnFreedMemory: hands the heap's free blocks back to the system. A
// worker thread that made big temporary buffers (clip mastering, the horse
// thumbnails) calls it when it ends: glibc would otherwise keep those blocks
// of the thread's arena resident for the rest of the run. Elsewhere (the
// browser build's allocator) there is nothing to hand back.
//
// returnBigBlocksWhenFreed: every block of a megabyte or more gets a mapping
// of its own, unmapped the moment it is freed. By default glibc raises that
// limit to the biggest block freed so far (up to 32 MB), after which the
// multi-megabyte working copies of the uploads (the merged ground, its
// chunks, the packed vertices) come from the heap and their pages stay
// resident: about 10 MB of the window's peak. The game calls it first in main.

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace sr {

inline void returnBigBlocksWhenFreed() {
#if defined(__GLIBC__)
    ::mallopt(M_MMAP_THRESHOLD, 1 << 20);
#endif
}

inline void returnFreedMemory() {
#if defined(__GLIBC__)
    ::malloc_trim(0);
#endif
}

}  // namespace sr
