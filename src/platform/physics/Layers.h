#pragma once
// Layers: the names of the 32 collision layers. The first six are built in
// ("Default", "TransparentFX", "Ignore Raycast", "", "Water", "UI"); content
// names the others (e.g. "Animal", "Terrain") at start-up. Main thread only.

#include <initializer_list>
#include <string>
#include <string_view>

#include "platform/physics/PhysicsTypes.h"

namespace sr::physics {

class Layers {
public:
    /// Name of a layer, "" when unnamed or out of range.
    static const std::string& name(int layer);
    /// Names a user layer (6..31); built-in layers keep their names. False when refused.
    static bool setName(int layer, std::string name);
    /// Layer with this exact name, or -1.
    static int nameToLayer(std::string_view name);
    /// Mask of the named layers; unknown names add nothing.
    static LayerMask mask(std::initializer_list<std::string_view> names);
    /// Forgets user layer names (tests).
    static void resetUserNames();
};

}  // namespace sr::physics
