// The software rasteriser's thread count: one per CPU the process may use,
// never overriding the user's LP_NUM_THREADS.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include <sched.h>

#include "platform/render/RasterThreads.h"

using sr::render::rasterThreadsFor;

TEST(RasterThreads, OnePerUsableCpuAndAtLeastOne) {
    // Zero stands for a CPU count that could not be found and must still give one thread.
    const std::pair<int, int> cases[] = {{0, 1}, {1, 1}, {4, 4}, {15, 15}, {64, 64}};
    for (auto [cpus, threads] : cases)
        EXPECT_EQ(rasterThreadsFor(cpus), threads) << cpus << " CPUs";
}

TEST(RasterThreads, FollowTheAffinityUnlessTheUserChose) {
    const char* before = std::getenv("LP_NUM_THREADS");
    // Copied into a string because the pointer from getenv may not survive the setenv and unsetenv
    // calls below.
    const std::string saved = before ? before : "";
    ::setenv("LP_NUM_THREADS", "3", 1);
    sr::render::capRasterThreads();
    EXPECT_STREQ(std::getenv("LP_NUM_THREADS"), "3");
    ::unsetenv("LP_NUM_THREADS");
    sr::render::capRasterThreads();
    // The expected number comes from the process's affinity mask, not the machine's CPU count, so
    // the check also holds in a container or under taskset.
    cpu_set_t cpus;
    CPU_ZERO(&cpus);
    ASSERT_EQ(sched_getaffinity(0, sizeof(cpus), &cpus), 0);
    ASSERT_NE(std::getenv("LP_NUM_THREADS"), nullptr);
    EXPECT_EQ(std::getenv("LP_NUM_THREADS"), std::to_string(CPU_COUNT(&cpus)));
    if (before) ::setenv("LP_NUM_THREADS", saved.c_str(), 1);
    else ::unsetenv("LP_NUM_THREADS");
}
