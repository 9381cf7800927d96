#pragma once
// TargetCompass: the hunt's compass strip, an assist on by default
// (`hud.compass`). The strip under the top bar scrolls with the play
// camera's heading (N, NE, E … every 45°, a half circle across), and a pip
// on it points at the nearest living target, with its range in metres
// below. A target is an animal that counts for the level: its species is
// one of the level's targets and its green marker shows. A target behind
// the player pins the pip to the strip's end it is nearer to, as an arrow.
//
// Bearings are compass degrees on the ground: 0 is north (+Z), 90 east
// (+X), clockwise seen from above. Ranges are metres along the ground.
//
// It reads the animals through the run's Quarry face (listed twice a
// second), changes nothing in the hunt, and is hidden with the option off
// and whenever the play camera is not on (the kill cameras). Texts are only
// rewritten when what they say changes.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/Component.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Graphic.h"
#include "run/Quarry.h"

namespace sr::game {

/// Compass bearing from `from` to `to` on the ground, degrees in [0, 360).
float bearingDegrees(const glm::vec3& from, const glm::vec3& to);
/// `bearing` seen from a heading, degrees in [-180, 180): negative is to the left.
float relativeBearing(float bearingDegrees, float headingDegrees);

/// An animal as the compass weighs it.
struct CompassCandidate {
    std::string_view species;
    glm::vec3 position{0.0f};
    bool marked = false;
    bool down = false;
};

struct CompassFix {
    int index = -1;                ///< into the candidates
    float bearingDegrees = 0.0f;
    float distanceMetres = 0.0f;   ///< along the ground
};

/// Whether animals of `species` count for a level hunting `targets`.
bool isTargetSpecies(std::string_view species, const std::vector<std::string>& targets);
/// The nearest living, marked candidate of one of the `targets` species, or nullopt.
std::optional<CompassFix> nearestTarget(const glm::vec3& from, const std::vector<CompassCandidate>& candidates,
                                        const std::vector<std::string>& targets);
/// The same for candidates already known to be of the level's species.
std::optional<CompassFix> nearestMarked(const glm::vec3& from, const std::vector<CompassCandidate>& candidates);

class TargetCompass : public ComponentOf<TargetCompass> {
public:
    // --- editor values (content) -----------------------------------------------------
    Ref<SceneObject> playCamera;           ///< the heading
    Ref<SceneObject> rider;                ///< where the bearings are taken from
    Ref<SceneObject> strip;                ///< the whole strip, shown with the option
    std::vector<Ref<SceneObject>> points;  ///< the eight compass points, N first, clockwise
    Ref<SceneObject> pip;                  ///< the target's pip, moved along the strip
    Ref<ui::Text> txt_pip;                 ///< its glyph: a pointer, or an arrow when pinned
    Ref<ui::Text> txt_range;               ///< "48 m"
    float halfWidth = 360.0f;              ///< canvas units from the strip's middle to its end
    float halfSpanDegrees = 90.0f;         ///< the bearings shown either side of the heading

    // --- state (console, tests) -----------------------------------------------------------
    bool hasTarget() const { return fix_.has_value(); }
    float headingDegrees() const { return heading_; }
    float targetBearing() const { return fix_ ? fix_->bearingDegrees : 0.0f; }
    float targetDistance() const { return fix_ ? fix_->distanceMetres : 0.0f; }
    SceneObject* target() const { return target_.get(); }

    void onStart() override;
    void onUpdate() override;

private:
    void listAnimals(float dt);
    void locate();
    void draw();
    void drawPoints();
    void drawTarget();
    float stripX(float relative) const;

    void matchSpecies();

    // An animal and its Quarry, found once per listing: looking the
    // component up again each frame (a dynamic_cast over all of the
    // animal's components) cost more than the rest of the compass. Whether
    // its species counts is settled then too: an animal is named after its
    // species when it is spawned, so only a change of the level's targets
    // asks again.
    // The handles only say whether the object and the component are still
    // there (a look at the count, where reading through a handle takes and
    // drops a share of it); the pointers beside them are read then.
    struct ListedAnimal {
        Ref<SceneObject> object;
        SceneObject* animal = nullptr;   ///< what `object` names, while it is set
        Ref<Component> owner;            ///< the component that is the Quarry
        Component* ownerComponent = nullptr;
        Quarry* quarry = nullptr;        ///< the same component, seen as the Quarry
        bool targetSpecies = false;
    };
    std::vector<ListedAnimal> animals_;
    std::vector<std::string> matchedTargets_;     ///< the level's targets `targetSpecies` was settled for
    std::vector<CompassCandidate> candidates_;     ///< this frame's, kept to reuse their room
    std::vector<SceneObject*> candidateObjects_;   ///< the object of each candidate
    float animalsAge_ = 1e9f;
    std::optional<CompassFix> fix_;
    Ref<SceneObject> target_;
    float heading_ = 0.0f;
    float pointsDrawnFor_ = -1.0f;  ///< the heading the compass points were placed for (none yet)
    int shownRange_ = -1;
    int shownPin_ = 2;  ///< -1 left, 0 on the strip, +1 right; 2 before the first draw
};

}  // namespace sr::game
