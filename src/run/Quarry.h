#pragma once
// Quarry: what the screens outside the hunt may know of a hunted animal:
// that it is one, its scene object, and whether it is down. The wandering
// rules (hunt/) implement it; the options layer's aim assist reads it.

namespace sr {
class SceneObject;
}

namespace sr::game {

class Quarry {
public:
    virtual ~Quarry() = default;
    virtual SceneObject& quarryObject() = 0;
    virtual bool isDown() const = 0;
};

}  // namespace sr::game
