#include "platform/core/UsableCores.h"

#include <sched.h>

#include <algorithm>
#include <thread>

#include "platform/core/Threads.h"

namespace sr {

int usableCores() {
    if (!kThreadsAvailable) return 1;  // the browser page without threads: the main thread alone
#if defined(__linux__) && !defined(__EMSCRIPTEN__)
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof(set), &set) == 0) return std::max(1, CPU_COUNT(&set));
#endif
    // No affinity mask to read (the browser build): the cores the platform reports.
    return int(std::max(1u, std::thread::hardware_concurrency()));
}

}  // namespace sr
