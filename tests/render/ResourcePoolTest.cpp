#include <gtest/gtest.h>

#include "platform/render/Handle.h"

using namespace sr::render;

namespace {
using Pool = ResourcePool<int, MeshTag>;
}

TEST(ResourcePool, StaleHandleIsDetectedAfterSlotReuse) {
    Pool pool;
    MeshHandle first = pool.add(1);
    pool.remove(first);
    MeshHandle second = pool.add(2);  // reuses the slot
    EXPECT_EQ(pool.state(first), ResourceState::Invalid);
    EXPECT_EQ(pool.get(first), nullptr);
    ASSERT_NE(pool.get(second), nullptr);
    EXPECT_EQ(*pool.get(second), 2);
    EXPECT_FALSE(first == second);
}

TEST(ResourcePool, FailureIsAStateWithItsMessage) {
    Pool pool;
    MeshHandle h = pool.add(7);
    pool.fail(h, "index 9 out of range");
    EXPECT_EQ(pool.state(h), ResourceState::Failed);
    EXPECT_EQ(pool.get(h), nullptr);     // never handed out for drawing
    EXPECT_NE(pool.getAny(h), nullptr);  // but reachable for cleanup
    EXPECT_EQ(pool.error(h), "index 9 out of range");
    // A later resource in the same slot starts Valid, without the old message.
    pool.remove(h);
    MeshHandle next = pool.add(8);
    EXPECT_EQ(pool.state(next), ResourceState::Valid);
    EXPECT_EQ(pool.error(next), "");
}

TEST(ResourcePool, NullAndForgedHandlesAreInvalid) {
    Pool pool;
    pool.add(1);
    EXPECT_EQ(pool.state(MeshHandle{}), ResourceState::Invalid);
    EXPECT_EQ(pool.state(MeshHandle{4, 1}), ResourceState::Invalid);       // slot 4 never made
    EXPECT_EQ(pool.state(MeshHandle{0, 0x7FFF}), ResourceState::Invalid);  // wrong generation
}

TEST(ResourcePool, ClearInvalidatesEveryHandleAndIdsNeverRepeatSoon) {
    Pool pool;
    MeshHandle a = pool.add(1), b = pool.add(2);
    pool.clear();
    EXPECT_EQ(pool.state(a), ResourceState::Invalid);
    EXPECT_EQ(pool.state(b), ResourceState::Invalid);
    EXPECT_EQ(pool.liveCount(), 0u);
    // Many reuses of one slot: the generation keeps stale handles stale and ids non-null.
    MeshHandle old = pool.add(3);
    for (int i = 0; i < 70000; ++i) {
        MeshHandle h = pool.add(i);
        ASSERT_FALSE(h.isNull());
        pool.remove(h);
    }
    EXPECT_EQ(pool.state(old), ResourceState::Valid);
}
