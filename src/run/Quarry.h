#pragma once
// Quarry: what the screens outside the hunt may know of a hunted animal:
// that it is one, its scene object, whether it is down and whether its green
// marker shows (the level's targets carry it). The wandering rules (hunt/)
// implement it; the options layer's aim assist and compass read it.

namespace sr {
class SceneObject;
}

namespace sr::game {

class Quarry {
public:
    virtual ~Quarry() = default;
    virtual SceneObject& quarryObject() = 0;
    virtual bool isDown() const = 0;
    /// The green target marker shows under it (an animal without one never counts).
    virtual bool isMarked() const { return false; }
};

}  // namespace sr::game
