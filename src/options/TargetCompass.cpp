/*
 * Turns animal positions into a pip and a range text on a strip centred on the camera's heading.
 * Each update first decides whether the strip shows, then refreshes the animal list if it is old
 * enough, takes the heading and the nearest marked target, and draws. The list, the heading and
 * the fix are fields that the later steps read, so the order matters. The free functions above the
 * class methods hold the angle and distance arithmetic and use no compass state.
 */
#include "options/TargetCompass.h"

#include <algorithm>
#include <cmath>

#include "options/OptionsStore.h"
#include "platform/core/Engine.h"
#include "run/LevelInfo.h"
#include "run/Quarry.h"

namespace sr::game {
namespace {

constexpr float kListEverySeconds = 0.5f;  ///< the herd changes only when the spawner adds to it
constexpr const char* kPointer = "\xE2\x96\xBC";     // ▼
constexpr const char* kPinnedLeft = "\xE2\x97\x80";  // ◀
constexpr const char* kPinnedRight = "\xE2\x96\xB6";  // ▶

void setShown(SceneObject* o, bool shown) {
    if (o && o->activeSelf() != shown) o->setActive(shown);
}

/// Moves a widget along the strip (its centre's x, canvas units from the strip's middle).
void placeAt(SceneObject* o, float x) {
    if (!o) return;
    glm::vec3 at = o->transform().localPosition();
    // An exact compare is enough: an unmoved widget gets the same x again, and then its transform
    // is left alone.
    if (at.x == x) return;
    at.x = x;
    o->transform().setLocalPosition(at);
}

}  // namespace

float bearingDegrees(const glm::vec3& from, const glm::vec3& to) {
    const float dx = to.x - from.x, dz = to.z - from.z;
    if (dx == 0.0f && dz == 0.0f) return 0.0f;
    // The arguments are x then z, so zero lies on +Z and angles grow towards +X. A target straight
    // along -X gives -90, which becomes 270.
    float b = glm::degrees(std::atan2(dx, dz));
    if (b < 0.0f) b += 360.0f;
    // A tiny negative angle plus 360 can round to exactly 360 in a float, which would fall outside
    // the range.
    return b >= 360.0f ? 0.0f : b;
}

float relativeBearing(float bearing, float heading) {
    // The half turn is added before the wrap and taken off after it, so the result is the short
    // way round. Bearing 350 at heading 10 gives 520, wraps to 160 and ends at -20. Straight
    // behind gives -180, not 180.
    float r = std::fmod(bearing - heading + 180.0f, 360.0f);
    if (r < 0.0f) r += 360.0f;
    return r - 180.0f;
}

bool isTargetSpecies(std::string_view species, const std::vector<std::string>& targets) {
    return std::find(targets.begin(), targets.end(), species) != targets.end();
}

namespace {

/// The nearest living, marked candidate that `counts`; the first of equals wins.
template <class Counts>
std::optional<CompassFix> nearestCounted(const glm::vec3& from, const std::vector<CompassCandidate>& candidates,
                                         Counts counts) {
    std::optional<CompassFix> best;
    for (std::size_t i = 0; i < candidates.size(); ++i) {
        const CompassCandidate& c = candidates[i];
        if (!c.marked || c.down || !counts(c)) continue;
        const float d = glm::length(glm::vec2(c.position.x - from.x, c.position.z - from.z));
        // Using >= here is what lets the first of equally distant candidates win.
        if (best && d >= best->distanceMetres) continue;
        best = CompassFix{static_cast<int>(i), 0.0f, d};
    }
    // Only the winner's bearing is shown: taken once, from the same positions.
    if (best) best->bearingDegrees = bearingDegrees(from, candidates[std::size_t(best->index)].position);
    return best;
}

}  // namespace

std::optional<CompassFix> nearestTarget(const glm::vec3& from, const std::vector<CompassCandidate>& candidates,
                                        const std::vector<std::string>& targets) {
    return nearestCounted(from, candidates,
                          [&](const CompassCandidate& c) { return isTargetSpecies(c.species, targets); });
}

std::optional<CompassFix> nearestMarked(const glm::vec3& from, const std::vector<CompassCandidate>& candidates) {
    return nearestCounted(from, candidates, [](const CompassCandidate&) { return true; });
}

void TargetCompass::onStart() {
    setShown(strip.get(), OptionsStore::values().compass);
}

void TargetCompass::onUpdate() {
    SceneObject* camera = playCamera.get();
    const bool on = OptionsStore::values().compass && camera && camera->isLive();
    setShown(strip.get(), on);
    if (!on) return;
    // The listing age runs on unscaled time, and it stands still while the strip is hidden.
    listAnimals(static_cast<float>(Engine::current().time().unscaledDeltaTime));
    locate();
    draw();
}

void TargetCompass::listAnimals(float dt) {
    animalsAge_ += dt;
    // The age starts at a huge value, so the first visible update lists the animals at once.
    if (animalsAge_ < kListEverySeconds) return;
    animals_.clear();
    for (Quarry* q : Engine::current().findAll<Quarry>()) {
        SceneObject* animal = &q->quarryObject();
        // The cast goes from the Quarry face to the component that implements it, whose handle can
        // later tell whether it still exists.
        Component* owner = dynamic_cast<Component*>(q);
        animals_.push_back({Ref<SceneObject>(animal), animal, Ref<Component>(owner), owner, q});
    }
    animalsAge_ = 0.0f;
    // Fresh entries have targetSpecies false. Forgetting the settled targets makes matchSpecies()
    // judge them, unless the level's list is empty too.
    matchedTargets_.clear();
}

void TargetCompass::matchSpecies() {
    const std::vector<std::string>& targets = runLevel().Target;
    // A new list forgets what it was settled for; its animals start as not
    // counting, which is already right when the level hunts nothing.
    if (targets == matchedTargets_) return;
    for (ListedAnimal& a : animals_) {
        // The handle is tested before the raw pointer is read, because the animal may have gone
        // since the listing.
        a.targetSpecies = a.object && isTargetSpecies(a.animal->name(), targets);
    }
    matchedTargets_ = targets;
}

// Needs a set playCamera, which onUpdate() has checked before calling.
void TargetCompass::locate() {
    const glm::vec3 forward = playCamera->transform().forward();
    // A camera looking straight up or down has no heading on the ground, so the last one is kept.
    if (forward.x != 0.0f || forward.z != 0.0f) heading_ = bearingDegrees(glm::vec3(0.0f), forward);
    SceneObject* from = rider.get() ? rider.get() : playCamera.get();
    const glm::vec3 at = from->transform().position();

    matchSpecies();
    std::vector<CompassCandidate>& candidates = candidates_;
    std::vector<SceneObject*>& objects = candidateObjects_;
    candidates.clear();
    objects.clear();
    for (const ListedAnimal& a : animals_) {
        if (!a.targetSpecies || !a.object || !a.animal->isLive()) continue;
        SceneObject* animal = a.animal;
        const bool ownerAlive = a.owner && !a.ownerComponent->pendingDestroy();
        // If the listed component is gone or about to be destroyed but its animal remains, the
        // Quarry is looked up afresh, and an animal without one is skipped.
        Quarry* quarry = ownerAlive ? a.quarry : animal->getComponent<Quarry>();
        if (!quarry) continue;
        // Both lists grow together, because the fix's index into the candidates is used below to
        // pick the object.
        candidates.push_back({animal->name(), animal->transform().position(), quarry->isMarked(), quarry->isDown()});
        objects.push_back(animal);
    }
    fix_ = nearestMarked(at, candidates);
    SceneObject* target = fix_ ? objects[std::size_t(fix_->index)] : nullptr;
    if (target_.get() != target) target_ = Ref<SceneObject>(target);
}

// Linear from degrees to canvas units: with a span of 90 and a half width of 360, 45 degrees right
// lands at 180 and 45 left at -180.
float TargetCompass::stripX(float relative) const { return relative / halfSpanDegrees * halfWidth; }

void TargetCompass::draw() {
    // The points scroll past: each shows while it lies on the strip. Only
    // the compass moves them, so they stay put while the heading does.
    if (heading_ != pointsDrawnFor_) drawPoints();
    pointsDrawnFor_ = heading_;
    drawTarget();
}

void TargetCompass::drawPoints() {
    for (std::size_t i = 0; i < points.size(); ++i) {
        // Point i stands for bearing 45 * i. At heading 60 the third point, east at 90, is 30
        // degrees to the right and lands at x 120 with the default sizes.
        const float relative = relativeBearing(45.0f * static_cast<float>(i), heading_);
        SceneObject* point = points[i].get();
        const bool onStrip = std::abs(relative) <= halfSpanDegrees;
        setShown(point, onStrip);
        if (onStrip) placeAt(point, stripX(relative));
    }
}

void TargetCompass::drawTarget() {
    setShown(pip.get(), fix_.has_value());
    if (ui::Text* range = txt_range.get()) {
        // -1 stands for no target and blanks the text. A distance of 47.6 rounds to 48 and reads
        // "48 m".
        const int metres = fix_ ? static_cast<int>(std::lround(fix_->distanceMetres)) : -1;
        if (metres != shownRange_) {
            range->text = metres < 0 ? std::string() : std::to_string(metres) + " m";
            shownRange_ = metres;
        }
    }
    if (!fix_) return;
    const float relative = relativeBearing(fix_->bearingDegrees, heading_);
    // The limits themselves still count as on the strip. With a span of 90, a relative bearing of
    // -120 pins left and the clamp below puts the pip at the left end, x -360.
    const int pin = relative < -halfSpanDegrees ? -1 : relative > halfSpanDegrees ? 1 : 0;
    placeAt(pip.get(), stripX(std::clamp(relative, -halfSpanDegrees, halfSpanDegrees)));
    if (pin != shownPin_ && txt_pip) {
        txt_pip->text = pin < 0 ? kPinnedLeft : pin > 0 ? kPinnedRight : kPointer;
        shownPin_ = pin;
    }
}

}  // namespace sr::game
