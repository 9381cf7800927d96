#pragma once
// How many threads Mesa's software rasteriser (llvmpipe) draws with.
//
// Left alone, llvmpipe may start one raster thread per online core even when
// the process is pinned to a few CPUs (taskset, a container's cpuset), and
// a frame ends only when every thread has finished its tiles: threads
// queued behind each other on the same CPUs stretch every frame. So we ask
// for one thread per CPU we may run on. Not fewer: on a machine loaded by
// other work the scheduler shares the CPUs per thread, and a capped
// rasteriser measured slower frames there (median 22 → 36 ms with 8 of 15).

namespace sr::render {

/// The thread count for `usableCpus` CPUs (the process's affinity): at least 1.
int rasterThreadsFor(int usableCpus);

/// Sets LP_NUM_THREADS from the process's CPU affinity unless the user set
/// it. Call at the start of main: before any other thread exists (setenv
/// is not safe beside a reader) and before the first GL context (the
/// driver reads it then).
void capRasterThreads();

}  // namespace sr::render
