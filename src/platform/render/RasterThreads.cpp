#include "platform/render/RasterThreads.h"

#include <algorithm>
#include <cstdlib>
#include <string>

#include <sched.h>

namespace sr::render {

int rasterThreadsFor(int usableCpus) { return std::max(usableCpus, 1); }

void capRasterThreads() {
    if (std::getenv("LP_NUM_THREADS")) return;  // the user's choice stands
    cpu_set_t cpus;
    CPU_ZERO(&cpus);
    if (sched_getaffinity(0, sizeof(cpus), &cpus) != 0) return;
    setenv("LP_NUM_THREADS", std::to_string(rasterThreadsFor(CPU_COUNT(&cpus))).c_str(), 0);
}

}  // namespace sr::render
