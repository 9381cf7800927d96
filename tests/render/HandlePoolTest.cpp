/*
 * Checks how a pool of handles keeps old handles from reaching new contents. A handle carries a
 * slot and a generation, so removing an entry or clearing the pool makes the handles given out
 * earlier read as Invalid, even once their slot is filled again. Failed entries sit between the
 * two: they keep their value and message but are withheld from get().
 */
#include <gtest/gtest.h>

#include "platform/render/Handle.h"

using namespace sr::render;

namespace {
using Pool = HandlePool<int, MeshTag>;
}

TEST(HandlePool, StaleHandleIsDetectedAfterSlotReuse) {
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

TEST(HandlePool, FailureIsAStateWithItsMessage) {
    Pool pool;
    MeshHandle h = pool.add(7);
    pool.fail(h, "index 9 out of range");
    EXPECT_EQ(pool.state(h), ResourceState::Failed);
    EXPECT_EQ(pool.get(h), nullptr);     // never handed out for drawing
    EXPECT_NE(pool.getAny(h), nullptr);  // but reachable for cleanup
    EXPECT_EQ(pool.error(h), "index 9 out of range");
}

TEST(HandlePool, NullAndForgedHandlesAreInvalid) {
    Pool pool;
    pool.add(1);
    EXPECT_EQ(pool.state(MeshHandle{}), ResourceState::Invalid);
    EXPECT_EQ(pool.state(MeshHandle{0x00010005u}), ResourceState::Invalid);  // slot 4 never made
    EXPECT_EQ(pool.state(MeshHandle{0x7FFF0001u}), ResourceState::Invalid);  // wrong generation
}

TEST(HandlePool, ClearInvalidatesEveryHandleAndIdsNeverRepeatSoon) {
    Pool pool;
    MeshHandle a = pool.add(1), b = pool.add(2);
    pool.clear();
    EXPECT_EQ(pool.state(a), ResourceState::Invalid);
    EXPECT_EQ(pool.state(b), ResourceState::Invalid);
    EXPECT_EQ(pool.liveCount(), 0u);
    // Many reuses of one slot: the generation keeps stale handles stale and ids non-zero.
    MeshHandle old = pool.add(3);
    // 70000 rounds exceed the 65536 values that 16 bits can hold, so a generation kept in the
    // handle's upper half wraps on the way; neither the wrap nor the reuse may yield a null handle
    // or disturb old.
    for (int i = 0; i < 70000; ++i) {
        MeshHandle h = pool.add(i);
        ASSERT_FALSE(h.isNull());
        pool.remove(h);
    }
    EXPECT_EQ(pool.state(old), ResourceState::Valid);
}
