// The engine model: lifecycle order, deferred destroy and scene load,
// kept-across-scenes single instances, clone remapping, events, sequences.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Event.h"
#include "platform/core/Random.h"

using namespace sr;

namespace {

// One log shared by every Recorder, so the order of calls across different objects can be compared
// as a single list.
std::vector<std::string> g_calls;

struct Recorder : ComponentOf<Recorder> {
    std::string id;
    explicit Recorder(std::string i = "") : id(std::move(i)) {}
    void onCreate() override { g_calls.push_back(id + ".create"); }
    void onEnable() override { g_calls.push_back(id + ".enable"); }
    void onStart() override { g_calls.push_back(id + ".start"); }
    void onUpdate() override { g_calls.push_back(id + ".update"); }
    void onDisable() override { g_calls.push_back(id + ".disable"); }
    void onDestroy() override { g_calls.push_back(id + ".destroy"); }
};

constexpr double kFrame = 1.0 / 60.0;

// gtest builds a new fixture, and so a new Engine, for each test. The log is a global that
// outlives them, which is why SetUp has to empty it.
struct EngineTest : ::testing::Test {
    Engine engine;
    void SetUp() override { g_calls.clear(); }
};

TEST_F(EngineTest, SceneLoadCreatesEveryComponentBeforeAnyStarts) {
    engine.registerScene("A", [](Scene&) {
        SceneObject::create("a")->addComponent<Recorder>("a");
        SceneObject::create("b")->addComponent<Recorder>("b");
        auto hidden = SceneObject::create("hidden");
        hidden->addComponent<Recorder>("h");
        // Switched off while the scene is still being built, before the creation pass that follows
        // the builder. That pass skips h, so neither the load nor the first frame logs it.
        hidden->setActive(false);
    });
    engine.loadSceneNow("A");
    // Create and enable come as a pair for each component, not as all creates followed by all
    // enables.
    EXPECT_EQ(g_calls, (std::vector<std::string>{"a.create", "a.enable", "b.create", "b.enable"}));
    engine.frame(kFrame);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"a.create", "a.enable", "b.create", "b.enable",
                                                 "a.start", "b.start", "a.update", "b.update"}));
    g_calls.clear();
    // The calls happen inside setActive, without a frame. There is no h.start yet, since starting
    // is left to a frame.
    engine.scene().findRoot("hidden")->setActive(true);  // first live: created now
    EXPECT_EQ(g_calls, (std::vector<std::string>{"h.create", "h.enable"}));
}

struct Destroyer : ComponentOf<Destroyer> {
    Ref<SceneObject> victim;
    void onUpdate() override { SceneObject::destroy(victim.get()); }
};

TEST_F(EngineTest, DestroyDuringUpdateStopsCallsAtOnceAndFreesAtFrameEnd) {
    auto killer = SceneObject::create("killer");
    auto victim = SceneObject::create("victim");
    // The killer is made first, so its update comes before the victim's. With the order swapped,
    // the log would also hold a v.update.
    killer->addComponent<Destroyer>()->victim = victim;
    victim->addComponent<Recorder>("v");
    engine.frame(kFrame);
    // Destroyer updates first and destroys the victim: no update for it after that.
    EXPECT_EQ(g_calls, (std::vector<std::string>{"v.create", "v.enable", "v.start", "v.disable", "v.destroy"}));
    // The test still holds its Ref, yet it reads null: a Ref does not keep a destroyed object
    // alive past the end of the frame.
    EXPECT_FALSE(victim);
}

struct Loader : ComponentOf<Loader> {
    bool ranAfter = false;
    void Go() {
        // Only notes the request. An immediate load would tear down scene A, and this component
        // with it, while Go is still running and about to write to its own member. The name logged
        // below is therefore still "A".
        Engine::current().loadScene("B");
        ranAfter = true;  // the rest of the handler still runs
        g_calls.push_back(Engine::current().scene().name());
    }
};

TEST_F(EngineTest, SceneLoadRequestedMidHandlerTakesEffectAfterIt) {
    engine.registerScene("A", [](Scene&) { SceneObject::create("l")->addComponent<Loader>(); });
    engine.registerScene("B", [](Scene&) {});
    engine.loadSceneNow("A");
    auto* loader = engine.findAll<Loader>()[0];
    loader->Go();
    EXPECT_EQ(g_calls, std::vector<std::string>{"A"});
    EXPECT_EQ(engine.scene().name(), "A");
    // Carries out the pending load without running a frame. The loader belonged to scene A, so its
    // pointer must not be used after this.
    engine.flushDeferred();
    EXPECT_EQ(engine.scene().name(), "B");
}

struct Single : ComponentOf<Single> {
    static inline Single* instance = nullptr;
    void onCreate() override {
        if (!instance) instance = this;
        else SceneObject::destroy(&object());
        object().keepAcrossScenes();
    }
    void onDestroy() override {
        // A later copy is destroyed while the first one lives on. Without this check, the copy's
        // teardown would clear the pointer to the winner.
        if (instance == this) instance = nullptr;
    }
};

TEST_F(EngineTest, KeptSingleInstanceFirstWinsLaterCopyDestroysItself) {
    // The pointer is static and is not reset by building a new Engine, so the test sets its own
    // starting point.
    Single::instance = nullptr;
    engine.registerScene("A", [](Scene&) { SceneObject::create("hub")->addComponent<Single>(); });
    engine.loadSceneNow("A");
    Single* first = Single::instance;
    ASSERT_NE(first, nullptr);
    // Each load builds another hub, whose onCreate finds the instance taken and destroys its own
    // object. That destroy is deferred, so a frame is run to free the copy before the next load.
    for (int i = 0; i < 3; ++i) {
        engine.loadSceneNow("A");
        engine.frame(kFrame);
    }
    EXPECT_EQ(Single::instance, first);
    EXPECT_EQ(engine.findAll<Single>().size(), 1u);
}

struct Marker : ComponentOf<Marker> {
    Ref<SceneObject> circle;
    // Shows the Ref to the visitor by reference, which lets cloning point it at the copied child.
    // A new Ref member that should follow its copy has to be passed here too.
    void visitRefs(RefVisitor& v) override { v(circle); }
};

TEST_F(EngineTest, CloneRemapsReferencesIntoTheCopy) {
    auto tmpl = SceneObject::create("Zebra");
    auto circle = SceneObject::create("circle", tmpl.get());
    tmpl->addComponent<Marker>()->circle = circle;
    // The template is inactive and the copy takes that over, as the activeSelf check below
    // expects; whoever clones it has to switch the copy on.
    tmpl->setActive(false);
    auto copy = SceneObject::clone(*tmpl, {1, 0, 2}, glm::quat(1, 0, 0, 0));
    ASSERT_TRUE(copy);
    auto* m = copy->getComponent<Marker>();
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->circle.get(), copy->findChild("circle"));
    EXPECT_NE(m->circle.get(), circle.get());
    EXPECT_FALSE(copy->activeSelf());
    EXPECT_EQ(copy->transform().position(), glm::vec3(1, 0, 2));
}

struct Listener : ComponentOf<Listener> {
    int hits = 0;
    void OnHit(int n) { hits += n; }
};

TEST_F(EngineTest, EventSkipsDestroyedOwnersAndPrunesThem) {
    Event<int> ev;
    std::vector<Ref<SceneObject>> objs;
    for (int i = 0; i < 4; ++i) {
        auto o = SceneObject::create("l");
        ev.addListener(o->addComponent<Listener>(), &Listener::OnHit);
        objs.push_back(o);
    }
    // No frame runs between these destroys and the raise, so the three owners are still in memory
    // and only marked for destruction.
    for (int i = 0; i < 3; ++i) SceneObject::destroy(objs[i].get());
    auto* live = objs[3]->getComponent<Listener>();
    ev.raise(1);  // pending destruction already skips
    EXPECT_EQ(live->hits, 1);
    engine.frame(kFrame);
    auto o = SceneObject::create("late");
    ev.addListener(o->addComponent<Listener>(), &Listener::OnHit);  // prunes dead entries
    // Four entries were added and three owners have been freed. Adding the late one drops those
    // three, leaving 4 - 3 + 1 = 2.
    EXPECT_EQ(ev.listenerCount(), 2u);
}

struct Waiter : ComponentOf<Waiter> {
    std::vector<std::string> log;
    Sequence Game() {
        log.push_back("game-start");
        co_await waitSeconds(1.0f);
        log.push_back("game-done");
    }
    Sequence Real() {
        co_await waitRealtime(1.0f);
        log.push_back("real-done");
    }
};

TEST_F(EngineTest, SequencesFreezeAtTimeScaleZeroButRealtimeWaitsRun) {
    auto o = SceneObject::create("w");
    auto* w = o->addComponent<Waiter>();
    w->startSequence(w->Game());
    w->startSequence(w->Real());
    // No frame has run yet: startSequence runs the body at once, up to its first co_await.
    EXPECT_EQ(w->log, std::vector<std::string>{"game-start"});
    engine.time().timeScale = 0.0f;
    // 120 frames of 1/60 s make 2 s of real time, enough for the 1 s realtime wait, while the
    // scaled clock gains nothing.
    for (int i = 0; i < 120; ++i) engine.frame(kFrame);
    EXPECT_EQ(w->log, (std::vector<std::string>{"game-start", "real-done"}));
    engine.time().timeScale = 1.0f;
    // 60 frames make the full second; the extra one leaves room for rounding in the summed frame
    // times.
    for (int i = 0; i < 61; ++i) engine.frame(kFrame);
    EXPECT_EQ(w->log, (std::vector<std::string>{"game-start", "real-done", "game-done"}));
}

TEST_F(EngineTest, DeactivationAndDestructionEndSequences) {
    auto o = SceneObject::create("w");
    auto* w = o->addComponent<Waiter>();
    w->startSequence(w->Game());
    // Deactivating ends a sequence for good rather than pausing it, so after the object is
    // switched on again the test has to start a new one.
    o->setActive(false);
    EXPECT_EQ(engine.runningSequenceCount(), 0u);
    o->setActive(true);
    w->startSequence(w->Game());
    SceneObject::destroy(o.get());
    for (int i = 0; i < 120; ++i) engine.frame(kFrame);
    EXPECT_EQ(engine.runningSequenceCount(), 0u);
}

TEST_F(EngineTest, FrameDeltaIsClampedAndPausedTimeStandsStill) {
    // A frame of 5 s is counted as 0.1 s, so a long stall cannot make the game leap ahead.
    engine.frame(5.0);
    EXPECT_FLOAT_EQ(engine.time().unscaledDeltaTime, 0.1f);
    double t = engine.time().unscaledTime;
    // Unlike a time scale of 0, which leaves realtime waits running, an app pause stops the
    // unscaled clock as well.
    engine.setAppPaused(true);
    for (int i = 0; i < 10; ++i) engine.frame(kFrame);
    EXPECT_DOUBLE_EQ(engine.time().unscaledTime, t);
    engine.setAppPaused(false);
}

TEST(RandomTest, IntegerRangeIsHalfOpenAndDegenerateGivesMin) {
    Random::seed(7);
    EXPECT_EQ(Random::range(5, 5), 5);
    // With the maximum below the minimum there is nothing to draw from, and the minimum comes
    // back.
    EXPECT_EQ(Random::range(5, 2), 5);
    for (int i = 0; i < 1000; ++i) {
        int v = Random::range(0, 3);
        EXPECT_TRUE(v >= 0 && v < 3);
        // The float range may return its upper end, while the integer range above leaves it out
        // and gives 0, 1 or 2.
        float f = Random::range(1.0f, 2.0f);
        EXPECT_TRUE(f >= 1.0f && f <= 2.0f);
        EXPECT_LE(glm::length(Random::insideUnitSphere()), 1.0f);
    }
}

}  // namespace

// findAll keeps its answer per type between calls: it must follow every
// component that joins, leaves, is disabled or is being destroyed, and hand
// back a second base's own address.
struct Prey {
    virtual ~Prey() = default;
    int legs = 4;
};
// Prey is the second base, so it sits at a different address from the Grazer itself. A Prey
// pointer has to be adjusted by a real cast, not just relabelled.
struct Grazer : ComponentOf<Grazer>, Prey {};

TEST_F(EngineTest, FindAllFollowsComponentsComingAndGoing) {
    engine.registerScene("A", [](Scene&) {});
    engine.loadSceneNow("A");
    auto a = SceneObject::create("a");
    Grazer* first = a->addComponent<Grazer>();
    EXPECT_EQ(engine.findAll<Prey>(), (std::vector<Prey*>{static_cast<Prey*>(first)}));
    // Asked while no Recorder exists, so that an empty answer is already on record when one joins
    // below.
    EXPECT_TRUE(engine.findAll<Recorder>().empty());

    auto b = SceneObject::create("b");
    Grazer* second = b->addComponent<Grazer>();
    b->addComponent<Recorder>("r");
    EXPECT_EQ(engine.findAll<Prey>(), (std::vector<Prey*>{first, second}));
    EXPECT_EQ(engine.findAll<Grazer>(), (std::vector<Grazer*>{first, second}));
    EXPECT_EQ(engine.findAll<Recorder>().size(), 1u);

    first->setEnabled(false);
    EXPECT_EQ(engine.findAll<Prey>(), (std::vector<Prey*>{second}));
    // Passing true brings the disabled component back into the answer; the default leaves it out.
    EXPECT_EQ(engine.findAll<Prey>(true).size(), 2u);
    first->setEnabled(true);

    SceneObject::destroy(b.get());   // gone from the answers at once, freed at the frame's end
    EXPECT_EQ(engine.findAll<Prey>(), (std::vector<Prey*>{first}));
    b.reset();
    engine.frame(kFrame);
    // Even with disabled components included, nothing of b is left once the frame has freed it.
    EXPECT_EQ(engine.findAll<Prey>(true), (std::vector<Prey*>{first}));
    EXPECT_TRUE(engine.findAll<Recorder>(true).empty());
    Grazer* third = SceneObject::create("c")->addComponent<Grazer>();
    EXPECT_EQ(engine.findAll<Prey>(), (std::vector<Prey*>{first, third}));
    // Reads a member through the returned pointer, which gives 4 only if it really points at the
    // Prey part.
    EXPECT_EQ(engine.findAll<Prey>().back()->legs, 4);
}

// Per-frame calls go in the order components were attached, whenever each
// one started: one on an object switched on later still comes first.
TEST_F(EngineTest, ComponentsStartedLaterKeepTheirAttachOrder) {
    engine.registerScene("A", [](Scene&) {});
    engine.loadSceneNow("A");
    auto early = SceneObject::create("early");
    // Switched off before its component is attached, so early comes first in attach order but is
    // not created until it is activated.
    early->setActive(false);
    early->addComponent<Recorder>("early");
    SceneObject::create("late")->addComponent<Recorder>("late");
    engine.frame(kFrame);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"late.create", "late.enable", "late.start", "late.update"}));
    g_calls.clear();
    early->setActive(true);
    engine.frame(kFrame);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"early.create", "early.enable", "early.start", "early.update",
                                                 "late.update"}));
}
