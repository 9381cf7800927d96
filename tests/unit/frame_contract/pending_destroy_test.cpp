// An object destroyed mid-frame: from that moment it is not alive, gets no
// call (no later physics step, update, sequence or tween; its event
// listeners are skipped), and is torn down at the end of the frame, after
// onAfterUpdate and before render. Its Refs read null once it is freed.
#include <algorithm>

#include "frame_probe.h"
#include "platform/core/Event.h"

using namespace sr;
using namespace frame_probe;

namespace {

bool contains(const Entries& entries, const std::string& entry) {
    return std::find(entries.begin(), entries.end(), entry) != entries.end();
}

bool mentions(const Entries& entries, const std::string& id) {
    return std::any_of(entries.begin(), entries.end(),
                       [&](const std::string& e) { return e.rfind(id + ".", 0) == 0; });
}

struct SeenAtDestroy {
    bool victimAlive = true, calfAlive = true, probeAlive = true;
    bool victimSet = false, victimLive = true;
};

TEST_F(RecordedFrames, DestroyedObjectIsSkippedAtOnceAndFreedAtFrameEnd) {
    Event<int> shot;
    SceneObject::create("hunter")->addComponent<Probe>("hunter");
    auto victim = SceneObject::create("zebra");
    Ref<Probe> victimProbe(victim->addComponent<Probe>("zebra", /*ticking=*/true));
    auto calf = SceneObject::create("calf", victim.get());
    calf->addComponent<Probe>("calf");
    auto* bystander = SceneObject::create("giraffe")->addComponent<Probe>("giraffe");
    shot.addListener(victimProbe.get(), [](int) { record("zebra.hit"); });
    shot.addListener(calf.get(), [](int) { record("calf.hit"); });  // an object as owner
    shot.addListener(bystander, [](int) { record("giraffe.hit"); });

    Entries first = frame();
    ASSERT_TRUE(contains(first, "zebra.sequence") && contains(first, "zebra.tween"));

    SeenAtDestroy seen;
    frameLog().armAt("hunter.physics", [&] {
        SceneObject::destroy(victim.get());
        shot.raise(1);
        seen = {victim.alive(), calf.alive(), victimProbe.alive(), bool(victim), victim->isLive()};
    });
    EXPECT_EQ(frame(), (Entries{"input", "executor",
                                "hunter.physics", "giraffe.hit", "giraffe.physics",
                                "hunter.physics", "giraffe.physics",
                                "hunter.update", "giraffe.update",
                                "hunter.afterUpdate", "giraffe.afterUpdate",
                                "zebra.disable", "zebra.destroy", "calf.disable", "calf.destroy",
                                "render"}));
    EXPECT_FALSE(seen.victimAlive);
    EXPECT_FALSE(seen.calfAlive);
    EXPECT_FALSE(seen.probeAlive);
    EXPECT_FALSE(seen.victimLive);
    EXPECT_TRUE(seen.victimSet) << "a Ref reads its object until the frame's end";

    EXPECT_TRUE(victim == nullptr && calf == nullptr && victimProbe == nullptr);
    Entries later = frame();
    EXPECT_FALSE(mentions(later, "zebra") || mentions(later, "calf"));
    frameLog().entries.clear();
    shot.raise(1);
    EXPECT_EQ(frameLog().entries, Entries{"giraffe.hit"});
}

}  // namespace
