#pragma once
// GroundSigns: what the animals leave on the ground in Hunter mode, one
// component for the whole hunt. In Classic it does nothing at all: it adds,
// ages and draws no mark (those of a Hunter stretch of the hunt wait unseen,
// and the console counts none).
//
// In Hunter mode, every frame (after the animals have moved), for every
// live animal on the AnimalWound roster:
//
//   tracks   a footprint each kTrackStrideMetres it goes, left and right in
//            turn, sized by the animal (a hoof for the grazers, a pad for
//            the rest); each lasts kTrackSeconds, fading over its last third
//   wounds   a body-hit animal falls after
//            AnimalWound::kBodyFallSeconds of game time (the hunt controller
//            kills and tallies it: Gameplay::WoundedAnimalFell)
//   blood    a wounded animal leaves a blood mark each
//            AnimalWound::kBloodSpacingMetres, lasting kBloodSeconds, and
//            counts the metres (AnimalWound::trailMetres)
//
// Marks are kept in two rings of fixed size (kMaxTracks, kMaxBloodMarks):
// when one is full the oldest mark goes. They become ground decals (one
// batched pass, platform/render/GroundDecals.h) only when a frame is drawn,
// and only those within kDrawMetres of the rider. Main thread only.

#include <cstdint>
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/Component.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/HeightField.h"
#include "platform/render/GroundDecals.h"

namespace sr::game {

class AnimalWound;

/// One mark on the ground.
struct GroundMark {
    glm::vec3 at{0.0f};                 ///< on the ground, world metres
    glm::vec3 normal{0.0f, 1.0f, 0.0f};
    glm::vec2 heading{0.0f, 1.0f};      ///< where the animal went (x, z; unit)
    float lengthMetres = 0.2f;
    double bornSeconds = 0.0;           ///< on the signs' own clock (Hunter game time)
    std::uint8_t shape = 0;             ///< render::GroundDecal::shape
};

/// A fixed number of marks, oldest overwritten first.
class MarkRing {
public:
    explicit MarkRing(std::size_t capacity) : capacity_(capacity) {}
    void add(const GroundMark& mark);
    void clear();
    /// Marks younger than `lifeSeconds` at `now`.
    std::size_t live(double now, float lifeSeconds) const;
    std::size_t capacity() const { return capacity_; }
    template <class F>
    void forEach(F&& f) const {
        for (const GroundMark& m : marks_) f(m);
    }

private:
    std::vector<GroundMark> marks_;
    std::size_t capacity_;
    std::size_t next_ = 0;
};

class GroundSigns : public ComponentOf<GroundSigns> {
public:
    static constexpr float kTrackStrideMetres = 1.4f;
    static constexpr float kTrackSeconds = 75.0f;
    static constexpr float kBloodSeconds = 100.0f;
    static constexpr std::size_t kMaxTracks = 2048;
    static constexpr std::size_t kMaxBloodMarks = 768;
    static constexpr float kDrawMetres = 110.0f;

    // --- editor values --------------------------------------------------------------------
    std::shared_ptr<const HeightField> ground;   ///< the terrain the marks lie on
    Ref<SceneObject> Player;                     ///< the rider: marks are drawn round him

    // --- read-outs (console, tests) ---------------------------------------------------------
    /// Marks lying now (0 in Classic, where none are seen).
    std::size_t tracks() const;
    std::size_t bloodMarks() const;
    /// This frame's decals, as the renderer gets them (empty in Classic).
    void decals(std::vector<render::GroundDecal>& out) const;

    void onStart() override;
    void onAfterUpdate() override;

private:
    void walk(AnimalWound& animal, float dt);
    void leaveTrack(AnimalWound& animal, const glm::vec2& from, const glm::vec2& to);
    void bleed(AnimalWound& animal, const glm::vec2& here);
    GroundMark markAt(const glm::vec2& where, const glm::vec2& heading) const;

    MarkRing tracks_{kMaxTracks};
    MarkRing blood_{kMaxBloodMarks};
    double clock_ = 0.0;   // game seconds of Hunter-mode frames
    std::vector<Ref<SceneObject>> fallen_;   // body-hit animals whose time came this frame
};

}  // namespace sr::game
