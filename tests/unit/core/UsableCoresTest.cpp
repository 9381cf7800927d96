// The cores a pool may use are the process's CPU affinity (taskset), not the
// machine's: pinned to one core, a pool gets one thread.
#include <gtest/gtest.h>

#include <sched.h>

#include "platform/core/UsableCores.h"

TEST(UsableCores, FollowsTheCpuAffinity) {
    cpu_set_t all;
    ASSERT_EQ(sched_getaffinity(0, sizeof(all), &all), 0);
    EXPECT_EQ(sr::usableCores(), CPU_COUNT(&all));

    int first = 0;
    while (!CPU_ISSET(first, &all)) ++first;
    cpu_set_t one;
    CPU_ZERO(&one);
    CPU_SET(first, &one);
    ASSERT_EQ(sched_setaffinity(0, sizeof(one), &one), 0);
    EXPECT_EQ(sr::usableCores(), 1);
    ASSERT_EQ(sched_setaffinity(0, sizeof(all), &all), 0);
}
