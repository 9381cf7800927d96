#pragma once
// AudioListener: the ears of the scene, a component on the object that
// hears (the play camera). Positioned sounds are attenuated by their
// distance from it and panned by where they lie to its left or right.
//
// One listener is heard at a time: the one enabled most recently (a scene
// has one; disabling it hands back to the one before, if still enabled).
// With none, positioned sounds play centred at full level. Main thread only.

#include <glm/glm.hpp>

#include "platform/core/Component.h"

namespace sr {

class AudioListener : public ComponentOf<AudioListener> {
public:
    /// The listener heard now, or null.
    static AudioListener* current();

    glm::vec3 position() const;
    /// The ears' right-hand direction (the object's +X).
    glm::vec3 right() const;

    void onEnable() override;
    void onDisable() override;
};

}  // namespace sr
