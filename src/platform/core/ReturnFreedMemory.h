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
// Fixing that limit also fixes glibc's trim threshold (the free space at the
// heap's top it keeps rather than hands back) at its 128 kB start, and the
// GL driver frees and makes again several megabytes a frame: the heap then
// shrank and grew every frame (thousands of brk calls a second in the hunt,
// a fifth of Low's frame rate). The threshold is set well above that swing.

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace sr {

inline void returnBigBlocksWhenFreed() {
#if defined(__GLIBC__)
    ::mallopt(M_MMAP_THRESHOLD, 1 << 20);
    ::mallopt(M_TRIM_THRESHOLD, 16 << 20);
#endif
}

inline void returnFreedMemory() {
#if defined(__GLIBC__)
    ::malloc_trim(0);
#endif
}

}  // namespace sr
