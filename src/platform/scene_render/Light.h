#pragma once
// Scene components the renderer reads besides the anim views (ModelView,
// MeshView, InstancedView, CameraLens):
//
//   Light         the sun: shines along its object's +Z (so an object
//                 pitched down 24° and turned to face north-east lights the
//                 map from the south-west), with colour, intensity, shadows
//                 and the hemisphere ambient
//   BulletStreak  the slow-motion round: the renderer draws the bright trail
//                 behind its object (and, unless the object shows its own
//                 mesh, the built-in round)
//   BloodBurst    a spray of blood that starts when its object goes live,
//                 leaving along the object's +Z, and runs on game time (slow
//                 motion slows it too)

#include <cstdint>

#include <glm/glm.hpp>

#include "platform/core/Component.h"
#include "platform/render/BloodSpray.h"

namespace sr::render {

class Light : public ComponentOf<Light> {
public:
    glm::vec3 color{1.0f, 0.74f, 0.47f};     ///< linear
    float intensity = 2.2f;
    bool shadows = true;
    float shadowRangeMetres = 60.0f;         ///< half size of the shadowed square (smaller = crisper)
    glm::vec3 ambientSky{0.26f, 0.34f, 0.52f};
    glm::vec3 ambientGround{0.30f, 0.21f, 0.11f};

    /// Unit vector from the scene toward the sun (against the object's +Z).
    glm::vec3 directionToSun() const;
};

class BulletStreak : public ComponentOf<BulletStreak> {
public:
    float streakLengthMetres = 2.5f;
    float scale = 1.0f;          ///< of the built-in round and its streak's width
    bool drawRound = true;       ///< false when the object carries its own bullet mesh
};

class BloodBurst : public ComponentOf<BloodBurst> {
public:
    int droplets = 48;
    float speedMetresPerSecond = 3.2f;
    float spreadDegrees = 38.0f;
    float groundHeight = -1e9f;  ///< metres; the drops stop there (set it from the terrain)

    void onEnable() override;
    void onUpdate() override;
    const BloodSpray& spray() const { return spray_; }

private:
    BloodSpray spray_;
    static std::uint32_t nextSeed_;
};

}  // namespace sr::render
