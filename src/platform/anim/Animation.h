#pragma once
// Animation: plays named clips ("Idle", "Walk", "Run", "Death"...) on the
// parts of its object's model: the part objects below it whose names the
// clips' tracks give (a leg swings about its hip, the body falls on its side).
//
// [SECTION] Playing
//   Play(name)           switches to the clip at once (a clip already playing
//                        goes on where it is, it does not restart)
//   CrossFade(name, s)   blends from the current pose into the clip over s seconds
//   Stop()               no clip; the parts keep their last pose
//   clipLength(name)     seconds, 0 for a clip the set does not have
// Clips advance on scaled game time times `speed`, so at time scale 0 the
// world's poses stand still. Disabling the component freezes the pose where
// it is (an animal waiting for the arrow); enabling it goes on from there.
//
// [SECTION] Poses, on demand
//   Advancing a clip is a few float operations per frame; nothing is written
//   to the part transforms until something reads them. A reader asks first:
//     pose()                     this animation's parts
//     Animation::poseAbove(obj)  every animation above obj
//     posePathTo(part)           only `part` and the parts above it (the
//                                horse's saddle, read each frame by its
//                                rider): the rest stay pending for a reader
//                                of the whole pose
//     ModelView::posedParts()    a model's parts (the renderer's partMatrices
//                                asks too, so the window poses what it draws)
//   The pose written is the one the last frame's picture showed: the clips as
//   they stood at the engine's last render phase (Time::framesShown), even
//   when a clip was switched, stopped or disabled since. So a reader in the
//   middle of a frame sees what every reader saw when a render hook posed
//   every model each frame, and a headless hunt (where nothing looks at the
//   legs) pays only for the clocks.
//
// Main thread only.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/anim/AnimationClip.h"
#include "platform/core/Component.h"

namespace sr {

class Animation : public ComponentOf<Animation> {
public:
    // --- editor values -------------------------------------------------------------
    anim::SharedClips clips;           ///< the clip set (shared by copies)
    std::string playOnStart = "Idle";  ///< clip started when the component starts ("" none)
    float speed = 1.0f;                ///< playback rate [Limit: >= 0]

    Animation() = default;
    /// A copy has the clips, settings and playing clip; it binds its own parts.
    Animation(const Animation& other);

    // --- playing -------------------------------------------------------------------------
    /// False (and nothing changes) when the set has no clip of that name.
    bool Play(std::string_view clip);
    bool CrossFade(std::string_view clip, float fadeSeconds);
    void Stop();
    bool isPlaying() const { return clock_.current >= 0; }
    bool isPlaying(std::string_view clip) const;
    /// Name of the clip playing, "" when none.
    const std::string& currentClip() const;
    /// Seconds into the current clip (0 when none).
    float time() const { return clock_.time; }
    /// A clip that does not loop has played to its end.
    bool finished() const;
    float clipLength(std::string_view clip) const;

    // --- poses ---------------------------------------------------------------------------
    /// Writes the pose of the last frame shown to the parts; false when they
    /// already hold it.
    bool pose();
    /// Writes the pose of the last frame shown to `part` and the parts above
    /// it only, the same values `pose()` writes there; the whole pose stays
    /// pending for `pose()`. False when those parts already hold it.
    bool posePathTo(const SceneObject& part);
    /// Poses every enabled animation; returns how many wrote a pose.
    static int poseAll();
    /// Poses the animations on `object` and its ancestors, so its world
    /// transform is the one the last frame showed.
    static void poseAbove(const SceneObject& object);
    /// Parts this animation moves (after its first pose or bind).
    int boundPartCount() const { return static_cast<int>(parts_.size()); }

    void onCreate() override;
    void onEnable() override;
    void onDisable() override;
    void onStart() override;
    void onUpdate() override;

private:
    /// Where the clips stand: the playing one, the one faded out of.
    struct Clock {
        int current = -1;
        float time = 0.0f;
        int previous = -1;
        float previousTime = 0.0f;
        float fadeLength = 0.0f;   // seconds; 0 when not fading
        float fadeTime = 0.0f;
    };
    struct BoundPart {
        Ref<SceneObject> object;
        glm::vec3 restPosition{0.0f};
        glm::quat restRotation{1.0f, 0.0f, 0.0f, 0.0f};
    };
    void bind();
    /// Called before the clock or the enabled state changes, and before a
    /// pose: when a render phase has passed since the last call, the clock as
    /// it stands is what that frame showed.
    void catchUp();
    /// Writes every bound part, or only those `only` flags (one per part).
    void writePose(const Clock& clock, const std::vector<char>* only = nullptr);
    void accumulate(int clip, float time, float weight, const std::vector<char>* only);
    const std::vector<char>& partsOnPathTo(const SceneObject& part);
    static float advance(const anim::Clip& clip, float time, float seconds);

    Clock clock_;
    bool moved_ = true;              // the clock changed since the last frame shown
    bool posing_ = false;            // enabled: the frame's picture poses it
    std::uint64_t caughtUpAt_ = 0;   // Time::framesShown at the last catchUp
    Clock shown_;                    // the clock of the last frame shown, when it moved
    bool shownPending_ = false;      // shown_ not written to the parts yet

    // Bindings belong to one object's parts: never copied.
    const anim::ClipSet* boundTo_ = nullptr;
    std::vector<BoundPart> parts_;
    std::vector<std::vector<int>> trackParts_;   // per clip, per track: index into parts_
    std::vector<glm::quat> poseRotation_;        // scratch, one per part
    std::vector<glm::vec3> poseOffset_;
    std::vector<float> poseWeight_;
    // The parts on the path to one part (flags per bound part), and whether
    // shown_ is written along it.
    const SceneObject* pathTo_ = nullptr;
    std::vector<char> onPath_;
    bool pathWritten_ = false;
};

}  // namespace sr
