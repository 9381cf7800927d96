// The order of one frame, recorded: input, the executor queue, onStart, each
// physics step, onUpdate, sequences, tweens, onAfterUpdate, deferred
// destroys, the scene load, render. Moving any phase changes the log.
#include "frame_probe.h"

using namespace sr;
using namespace frame_probe;

namespace {

struct DestroyNote : ComponentOf<DestroyNote> {
    void onDestroy() override { record("victim.destroy"); }
};

void buildSavanna(Scene&) {
    record("scene-load");
    SceneObject::create("rider")->addComponent<Probe>("rec", /*ticking=*/true);
    // Made after the rider: a scene load tears roots down in creation order,
    // so the victim's destroy only comes first if deferred destroys run first.
    SceneObject::create("victim")->addComponent<DestroyNote>();
}

TEST_F(RecordedFrames, EveryPhaseRunsInItsPlaceFrameAfterFrame) {
    engine.registerScene("Savanna", buildSavanna);
    engine.loadSceneNow("Savanna");
    EXPECT_EQ(frameLog().entries, (Entries{"scene-load", "rec.create", "rec.enable"}));

    const std::vector<Entries> frames = {
        {"input", "executor", "rec.start", "rec.physics", "rec.physics", "rec.update",
         "rec.sequence", "rec.tween", "rec.afterUpdate", "render"},
        {"input", "executor", "rec.physics", "rec.physics", "rec.update",
         "rec.sequence", "rec.tween", "rec.afterUpdate", "render"},
        // The update destroys the victim and asks for the scene again.
        {"input", "executor", "rec.physics", "rec.physics", "rec.update",
         "rec.sequence", "rec.tween", "rec.afterUpdate",
         "victim.destroy", "rec.disable", "rec.destroy",
         "scene-load", "rec.create", "rec.enable", "render"},
        // The new scene's rider: started before its first step; its sequence
        // and tween, begun at the load, advance from this frame on.
        {"input", "executor", "rec.start", "rec.physics", "rec.physics", "rec.update",
         "rec.sequence", "rec.tween", "rec.afterUpdate", "render"},
    };
    for (std::size_t i = 0; i < frames.size(); ++i) {
        if (i == 2) {
            frameLog().armAt("rec.update", [this] {
                SceneObject::destroy(engine.scene().findRoot("victim"));
                engine.loadScene("Savanna");
            });
        }
        EXPECT_EQ(frame(), frames[i]) << "frame " << i + 1;
    }
}

}  // namespace
