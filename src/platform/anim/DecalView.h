#pragma once
// DecalView: marks a scene object lays on the ground (footprints, blood),
// handed to the renderer's ground-decal pass. The marks are asked for only
// when a frame is drawn: `fill` appends this frame's decals, so a run that
// never draws never builds them.

#include <functional>
#include <vector>

#include "platform/core/Component.h"
#include "platform/render/GroundDecals.h"

namespace sr {

class DecalView : public ComponentOf<DecalView> {
public:
    /// Appends the decals to draw this frame (called on the main thread, once per drawn frame).
    std::function<void(std::vector<render::GroundDecal>&)> fill;
};

}  // namespace sr
