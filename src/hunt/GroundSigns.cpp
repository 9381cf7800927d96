/*
 * Lays footprints and blood marks in Hunter mode and hands them out as ground decals. Each frame
 * onAfterUpdate advances the component's own clock and walks the AnimalWound roster, where
 * distance since the last mark decides whether leaveTrack or bleed adds one to its ring. Marks are
 * stamped with that clock and stay stored after they expire; live and decals judge their age on
 * reading. Falls are collected during the walk and passed to Gameplay once it is over. onStart
 * connects decals to the DecalView on the same object.
 */
#include "hunt/GroundSigns.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "hunt/AnimalWound.h"
#include "hunt/Gameplay.h"
#include "hunt/WanderingAI.h"
#include "platform/anim/DecalView.h"
#include "platform/core/Engine.h"
#include "platform/nav/NavAgent.h"
#include "run/HuntRules.h"

namespace sr::game {
namespace {

// Height is dropped, so strides and spacings are measured flat. The result's y is world z.
glm::vec2 ground2(const glm::vec3& p) { return {p.x, p.z}; }

/// The grazers leave cloven hooves; the cats, the dogs, the apes and the giants pads.
bool hoofed(std::string_view species) {
    return species == "Zebra" || species == "Buffalo" || species == "Giraffe" || species == "Gazelle";
}

/// Full for the first two thirds of its life, then fading to nothing.
float fadeOf(double ageSeconds, float lifeSeconds) {
    // For a 75 s track: at 50 s this gives 1, at 60 s 3 * (1 - 0.8) = 0.6, at 75 s 0.
    const float t = static_cast<float>(ageSeconds) / lifeSeconds;
    return std::clamp(3.0f * (1.0f - t), 0.0f, 1.0f);
}

constexpr glm::vec3 kTrackColor{0.55f, 0.45f, 0.36f};   // pressed earth: the ground, darker and browner
constexpr float kTrackOpacity = 0.8f;
constexpr glm::vec3 kBloodColor{0.42f, 0.03f, 0.02f};
constexpr float kBloodOpacity = 0.9f;

}  // namespace

// [SECTION] MarkRing ----------------------------------------------------------------------

void MarkRing::add(const GroundMark& mark) {
    if (marks_.size() < capacity_) {
        if (marks_.capacity() == 0) marks_.reserve(capacity_);   // once: no allocation a frame
        marks_.push_back(mark);
        return;
    }
    // `next_` stays 0 while the ring fills, so the first overwrite hits the oldest mark, at index
    // 0. Capacity must be at least 1.
    marks_[next_] = mark;
    next_ = (next_ + 1) % capacity_;
}

void MarkRing::clear() {
    marks_.clear();
    next_ = 0;
}

std::size_t MarkRing::live(double now, float lifeSeconds) const {
    return static_cast<std::size_t>(
        std::count_if(marks_.begin(), marks_.end(), [&](const GroundMark& m) { return now - m.bornSeconds < lifeSeconds; }));
}

// [SECTION] GroundSigns -------------------------------------------------------------------

std::size_t GroundSigns::tracks() const { return HuntRules::hunter() ? tracks_.live(clock_, kTrackSeconds) : 0; }

std::size_t GroundSigns::bloodMarks() const {
    return HuntRules::hunter() ? blood_.live(clock_, kBloodSeconds) : 0;
}

void GroundSigns::onStart() {
    // The callback holds a Ref and tests it at each call, since the view may call after this
    // component is gone.
    if (DecalView* view = object().getComponent<DecalView>())
        view->fill = [self = Ref<GroundSigns>(this)](std::vector<render::GroundDecal>& out) {
            if (GroundSigns* signs = self.get()) signs->decals(out);
        };
}

void GroundSigns::onAfterUpdate() {
    if (!HuntRules::hunter()) return;  // Classic: nothing added, aged or drawn
    const float dt = Engine::current().time().deltaTime;
    clock_ += dt;
    fallen_.clear();
    for (AnimalWound* animal : AnimalWound::roster())
        if (!animal->pendingDestroy()) walk(*animal, dt);
    if (fallen_.empty()) return;
    // Outside the roster walk: a fall stops the animal, which may take it off the roster.
    for (Gameplay* hunt : Engine::current().findAll<Gameplay>())
        for (const Ref<SceneObject>& animal : fallen_)
            if (SceneObject* a = animal.get()) hunt->WoundedAnimalFell(*a);
}

void GroundSigns::walk(AnimalWound& animal, float dt) {
    WanderingAI* wander = animal.wandering();
    if (!wander || wander->isAnimalDead) return;
    const glm::vec2 here = ground2(animal.transform().position());
    // The first sight of an animal only sets the starting point; otherwise its first step would be
    // measured from a place it never stood.
    if (!animal.printed) {
        animal.printed = true;
        animal.lastPrint = here;
    }
    const glm::vec2 step = here - animal.lastPrint;
    // Compares squares (1.4 m gives 1.96) to spare a root. At most one print a frame: a 5 m jump
    // leaves one, not three.
    if (glm::dot(step, step) >= kTrackStrideMetres * kTrackStrideMetres) {
        leaveTrack(animal, animal.lastPrint, here);
        animal.lastPrint = here;
    }
    if (!animal.wounded()) return;
    bleed(animal, here);
    // Frozen for an arrow (or stopped by the hunt): the arrow, not the wound, decides.
    if (animal.wound == Wound::Body && wander->isActiveAndEnabled()) {
        animal.secondsToFall -= dt;
        // Listed once: WoundedAnimalFell marks the animal dead, and walk then skips it.
        if (animal.secondsToFall <= 0.0f) fallen_.emplace_back(&animal.object());
    }
}

// `where.y` is world z. Without terrain the mark lies at height 0 with the default upward normal.
GroundMark GroundSigns::markAt(const glm::vec2& where, const glm::vec2& heading) const {
    GroundMark m;
    const HeightField* g = ground.get();
    m.at = glm::vec3(where.x, g ? g->heightAt(where.x, where.y) : 0.0f, where.y);
    if (g) m.normal = g->normalAt(where.x, where.y);
    m.heading = heading;
    m.bornSeconds = clock_;
    return m;
}

void GroundSigns::leaveTrack(AnimalWound& animal, const glm::vec2& from, const glm::vec2& to) {
    // Safe from a zero length because walk calls this only after a full stride.
    const glm::vec2 along = glm::normalize(to - from);
    const glm::vec2 side(along.y, -along.x);
    const NavAgent* agent = animal.wandering() ? animal.wandering()->agent.get() : nullptr;
    // Radius sets offset and length: 0.5 puts prints 0.175 m to either side, 0.45 m long. Length
    // reaches its 0.8 m cap near radius 1.67.
    const float radius = agent ? agent->radius : 0.5f;
    const float offset = (animal.leftFoot ? -0.35f : 0.35f) * radius;
    animal.leftFoot = !animal.leftFoot;
    GroundMark m = markAt(to + side * offset, along);
    // Larger than life, a little: a print must read from the saddle 20 m off.
    m.lengthMetres = std::clamp(0.3f + 0.3f * radius, 0.3f, 0.8f);
    m.shape = hoofed(animal.object().name()) ? 1 : 0;
    tracks_.add(m);
}

void GroundSigns::bleed(AnimalWound& animal, const glm::vec2& here) {
    const glm::vec2 step = here - animal.lastBlood;
    const float metres = glm::length(step);
    // Also keeps the division below from a zero length. `trailMetres` grows only when a mark is
    // laid, so it leaves out the stretch since the last one.
    if (metres < AnimalWound::kBloodSpacingMetres) return;
    animal.trailMetres += metres;
    animal.lastBlood = here;
    GroundMark m = markAt(here, step / metres);
    m.lengthMetres = 0.5f;
    blood_.add(m);
}

void GroundSigns::decals(std::vector<render::GroundDecal>& out) const {
    if (!HuntRules::hunter()) return;
    SceneObject* player = Player.get();
    const glm::vec2 centre = player ? ground2(player->transform().position()) : glm::vec2(0.0f);
    // With no rider the reach is so large that distance culls nothing.
    const float reach2 = player ? kDrawMetres * kDrawMetres : 1e30f;
    auto add = [&](const GroundMark& m, float life, const glm::vec3& color, float opacity, float widthShare) {
        const float fade = fadeOf(clock_ - m.bornSeconds, life);
        const glm::vec2 d = ground2(m.at) - centre;
        if (fade <= 0.0f || glm::dot(d, d) > reach2) return;
        render::GroundDecal decal;
        decal.centre = m.at;
        decal.normal = m.normal;
        decal.forward = glm::vec3(m.heading.x, 0.0f, m.heading.y);
        decal.lengthMetres = m.lengthMetres;
        decal.widthMetres = m.lengthMetres * widthShare;
        decal.color = color;
        decal.opacity = opacity * fade;
        decal.shape = m.shape;
        out.push_back(decal);
    };
    tracks_.forEach([&](const GroundMark& m) { add(m, kTrackSeconds, kTrackColor, kTrackOpacity, 0.8f); });
    blood_.forEach([&](const GroundMark& m) { add(m, kBloodSeconds, kBloodColor, kBloodOpacity, 0.75f); });
}

}  // namespace sr::game
