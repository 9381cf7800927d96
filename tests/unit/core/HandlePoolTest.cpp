// The generation-checked handle pool behind meshes, colliders, bodies and agents.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/core/HandlePool.h"

using namespace sr;

namespace {
using Pool = HandlePool<std::string, struct ThingTag>;
using ThingHandle = Handle<struct ThingTag>;

// Hands back the handle the pool wrote through the out-pointer. It uses EXPECT because gtest's
// ASSERT macros only work in functions returning void, so a refused add is reported but the test
// carries on.
ThingHandle added(Pool& pool, std::string value) {
    ThingHandle h;
    EXPECT_EQ(pool.add(std::move(value), &h), PoolStatus::Ok);
    return h;
}
}  // namespace

TEST(HandlePool, ARemovedObjectsHandleIsStaleEvenOnceItsSlotIsReused) {
    Pool pool;
    const ThingHandle first = added(pool, "zebra");
    ASSERT_EQ(pool.remove(first), PoolStatus::Ok);
    EXPECT_EQ(pool.get(first), nullptr);
    EXPECT_EQ(pool.remove(first), PoolStatus::InvalidHandle) << "removing twice";

    const ThingHandle second = added(pool, "gazelle");
    // The pool was empty again after the remove, so this add lands on the same index. Only the
    // generation now tells the two handles apart; without it, first would reach the gazelle.
    EXPECT_EQ(second.index, first.index) << "the freed slot is reused";
    EXPECT_NE(second.generation, first.generation) << "reuse bumps the generation";
    EXPECT_FALSE(pool.contains(first));
    ASSERT_NE(pool.get(second), nullptr);
    EXPECT_EQ(*pool.get(second), "gazelle");
    EXPECT_EQ(pool.handleAt(first.index), second);
}

TEST(HandlePool, NullNeverMadeAndForgedHandlesReachNothing) {
    Pool pool;
    const ThingHandle h = added(pool, "rhino");
    // In turn: the default null handle, the live slot with generation 0, the live slot one
    // generation ahead, and index 7 in a pool that has made a single object.
    for (ThingHandle bad : {ThingHandle{}, ThingHandle{h.index, 0}, ThingHandle{h.index, h.generation + 1},
                            ThingHandle{7, 1}}) {
        EXPECT_FALSE(pool.contains(bad)) << bad.index << "/" << bad.generation;
        EXPECT_EQ(pool.remove(bad), PoolStatus::InvalidHandle);
    }
    EXPECT_TRUE(ThingHandle{}.isNull());
    EXPECT_TRUE(h.valid());
    EXPECT_EQ(pool.size(), 1u);
}

TEST(HandlePool, CapacityIsALimitOnLiveObjectsNotOnAddsOverTime) {
    Pool pool(2);
    const ThingHandle a = added(pool, "a");
    added(pool, "b");
    EXPECT_TRUE(pool.full());
    // Starts as a non-null value, so the isNull check proves that the failed add overwrote it.
    ThingHandle none{3, 3};
    EXPECT_EQ(pool.add("c", &none), PoolStatus::Full);
    EXPECT_TRUE(none.isNull()) << "a failed add hands out the null handle";
    pool.remove(a);
    EXPECT_FALSE(pool.full());
    // Each round goes from one live object to two and back, so 1000 adds never pass the capacity
    // of 2.
    for (int i = 0; i < 1000; ++i) {   // churn through the freed slot
        ThingHandle h;
        ASSERT_EQ(pool.add("x", &h), PoolStatus::Ok);
        ASSERT_EQ(pool.remove(h), PoolStatus::Ok);
    }
    EXPECT_EQ(pool.add("c", nullptr), PoolStatus::Ok);
    EXPECT_EQ(pool.size(), 2u);
    pool.setCapacity(3);
    EXPECT_EQ(pool.add("d", nullptr), PoolStatus::Ok) << "a raised capacity lets the pool grow";
}

TEST(HandlePool, RemoveAndClearResetTheObjectAndStaleEveryHandle) {
    // The object is reset at once (what it owns is released then, not at reuse).
    HandlePool<std::shared_ptr<int>, struct OwnerTag> pool;
    auto owned = std::make_shared<int>(5);
    Handle<struct OwnerTag> a, b;
    pool.add(owned, &a);
    pool.add(owned, &b);
    // One count is the test's own pointer, two are the pool's copies. The remove brings it to 2
    // and the clear to 1, with no later add needed.
    EXPECT_EQ(owned.use_count(), 3);
    pool.remove(a);
    EXPECT_EQ(owned.use_count(), 2);
    pool.clear();
    EXPECT_EQ(owned.use_count(), 1);
    EXPECT_FALSE(pool.contains(a));
    EXPECT_FALSE(pool.contains(b));
    EXPECT_EQ(pool.size(), 0u);
    int visited = 0;
    pool.forEach([&](const std::shared_ptr<int>&) { ++visited; });
    EXPECT_EQ(visited, 0);
}
