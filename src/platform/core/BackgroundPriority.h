#pragma once
// runBehindForeground: the calling thread yields the CPU to the game's
// foreground work. Some workers make things well ahead of need (the clips'
// warm-up, the horse pictures of the mount selection) and are not on the
// path to the first menu frame, which is the main thread and the GL
// driver's raster threads: on a machine with few free cores a worker at the
// same priority takes a share of the time those need. A niced worker still
// gets every idle cycle. Never for a worker that something soon waits for
// (the built-in sprites, the icon): behind a loaded machine's other work it
// would make the waiting thread wait longer.
//
// Linux gives each thread its own nice value (setpriority on the thread's
// id); elsewhere this does nothing.

#if defined(__linux__) && !defined(__EMSCRIPTEN__)
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>
#endif

namespace sr {

/// Nice value of a background worker: well behind the foreground (weight
/// about a tenth of a nice-0 thread's), not starved.
inline constexpr int kBackgroundNice = 10;

inline void runBehindForeground() {
#if defined(__linux__) && !defined(__EMSCRIPTEN__)
    const auto tid = static_cast<id_t>(::syscall(SYS_gettid));
    const int now = ::getpriority(PRIO_PROCESS, tid);
    if (now < kBackgroundNice) ::setpriority(PRIO_PROCESS, tid, kBackgroundNice);
#endif
}

}  // namespace sr
