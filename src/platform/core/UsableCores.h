#pragma once
// How many cores this process may run on: its CPU affinity (taskset, a
// container's cpuset), not the machine's core count, so a pool started on a
// process pinned to one core gets one thread instead of fifteen fighting
// over it. At least 1; exactly 1 in a build without threads (Threads.h).

namespace sr {

int usableCores();

}  // namespace sr
