// The animal spawner: the level's Target list in order, one copy every
// 0.2 s of game time at a sampled navmesh point near one of the templates
// (never the last), names exact and case-sensitive, markers shown, the
// template put away; empty lists, unknown names and unreachable spawn points.
#include <gtest/gtest.h>

#include <cmath>

#include "NavRange.h"

using namespace sr;
using namespace sr::test;

namespace {

struct Spawner : ::testing::Test, NavRange {
    std::vector<Ref<SceneObject>> templates;
    struct Spawn {
        std::string first;    // name
        double second;        // game time it appeared
        glm::vec3 at;         // where
    };
    std::vector<Spawn> spawned;

    void start(std::vector<std::string> targets) {
        game::MainScene::levelInfo->Target = std::move(targets);
        auto spawner = SceneObject::create("LevelManager");
        spawner->addComponent<game::LevelManager>()->All_Animal = templates;
    }
    void run(double s) {
        for (int i = 0; i < int(s * 60.0 + 0.5); ++i) {
            frames(1);
            auto now = copies();
            for (std::size_t k = spawned.size(); k < now.size(); ++k) spawned.push_back({now[k]->name(), engine.time().time, now[k]->transform().position()});
        }
    }
};

}  // namespace

TEST_F(Spawner, CopiesTheListInOrderAFifthOfASecondApart) {
    templates = {animalTemplate("Tiger", {-10, 0, 0}), animalTemplate("Zebra", {10, 0, 0}), animalTemplate("Gazelle", {0, 0, 10})};
    start({"Tiger", "Zebra", "Tiger"});
    run(1.0);
    ASSERT_EQ(spawned.size(), 3u);
    EXPECT_EQ(spawned[0].first, "Tiger");
    EXPECT_EQ(spawned[1].first, "Zebra");
    EXPECT_EQ(spawned[2].first, "Tiger");
    EXPECT_NEAR(spawned[1].second - spawned[0].second, 0.2, 0.02);
    EXPECT_NEAR(spawned[2].second - spawned[0].second, 0.4, 0.02);
    for (SceneObject* copy : copies()) {
        EXPECT_EQ(copy->tag(), "Enemy");
        EXPECT_TRUE(copy->getComponent<game::WanderingAI>()->Green_Cirle->isLive());
        EXPECT_EQ(copy->getComponent<game::WanderingAI>()->Green_Cirle->parent(), copy);   // its own marker
    }
    for (const Spawn& sp : spawned) {
        glm::vec3 p = sp.at;
        // Near a template that may be a spawn point: the first two, never the last.
        float nearest = std::min(glm::distance(p, glm::vec3(-10, 0, 0)), glm::distance(p, glm::vec3(10, 0, 0)));
        EXPECT_LT(nearest, 0.6f);
    }
    EXPECT_FALSE(templates[0]->activeSelf());   // put away once copied
    EXPECT_FALSE(templates[1]->activeSelf());
}

TEST_F(Spawner, TwoTemplatesMeanEveryCopyStartsAtTheFirst) {
    templates = {animalTemplate("Zebra", {-12, 0, 5}), animalTemplate("Hippo", {14, 0, -6})};
    start({"Hippo", "Zebra", "Hippo", "Hippo"});
    run(1.0);
    ASSERT_EQ(spawned.size(), 4u);
    for (const Spawn& sp : spawned) EXPECT_LT(glm::distance(sp.at, glm::vec3(-12, 0, 5)), 0.6f) << sp.first;
}

TEST_F(Spawner, EmptyListSpawnsNothing) {
    templates = {animalTemplate("Zebra", {0, 0, 0}), animalTemplate("Tiger", {5, 0, 0})};
    start({});
    run(1.0);
    EXPECT_TRUE(copies().empty());
    EXPECT_EQ(engine.runningSequenceCount(), 0u);   // the spawner ended at once
}

TEST_F(Spawner, NameDifferingInCaseSpawnsNothingButStillWaits) {
    templates = {animalTemplate("cheetah", {0, 0, 0}), animalTemplate("Zebra", {5, 0, 0})};
    start({"Cheetah", "Zebra"});
    run(1.0);
    ASSERT_EQ(spawned.size(), 1u);
    EXPECT_EQ(spawned[0].first, "Zebra");
    EXPECT_GE(spawned[0].second, 0.2 - 1e-6);   // the wait after "Cheetah" happened
}

TEST_F(Spawner, UnreachableSpawnPointSkipsTheEntryWithoutWaiting) {
    // The only spawn point lies 60 m off the navmesh, beyond the 40 m search.
    templates = {animalTemplate("Zebra", {0, 0, 95}), animalTemplate("Tiger", {0, 0, 0})};
    start({"Tiger", "Zebra"});
    run(1.0);
    EXPECT_TRUE(copies().empty());
    EXPECT_EQ(engine.runningSequenceCount(), 0u);
}

TEST_F(Spawner, NoTemplatesAtAllIsNotAFault) {
    start({"Zebra", "Tiger"});
    run(0.5);
    EXPECT_TRUE(copies().empty());
}
