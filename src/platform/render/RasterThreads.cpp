/*
 * Keeps any LP_NUM_THREADS already in the environment, even an empty one; otherwise stores the
 * usable core count there, raised to at least 1.
 */
#include "platform/render/RasterThreads.h"

#include <algorithm>
#include <cstdlib>
#include <string>

#include "platform/core/UsableCores.h"

namespace sr::render {

int rasterThreadsFor(int usableCpus) { return std::max(usableCpus, 1); }

void capRasterThreads() {
    if (std::getenv("LP_NUM_THREADS")) return;  // the user's choice stands
    setenv("LP_NUM_THREADS", std::to_string(rasterThreadsFor(usableCores())).c_str(), 0);
}

}  // namespace sr::render
