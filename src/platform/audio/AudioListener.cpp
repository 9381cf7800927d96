/*
 * Keeps the enabled listeners in a list whose last entry is current, and reads position and
 * direction from the transform at every call.
 */
#include "platform/audio/AudioListener.h"

#include <algorithm>
#include <vector>

#include "platform/core/SceneObject.h"

namespace sr {

namespace {
// Enabled listeners, oldest first: the last one is heard.
std::vector<AudioListener*> g_listeners;
}  // namespace

AudioListener* AudioListener::current() { return g_listeners.empty() ? nullptr : g_listeners.back(); }

glm::vec3 AudioListener::position() const { return transform().position(); }

glm::vec3 AudioListener::right() const { return transform().right(); }

void AudioListener::onEnable() {
    // Enabling again moves the listener to the back instead of listing it twice.
    std::erase(g_listeners, this);
    g_listeners.push_back(this);
}

void AudioListener::onDisable() { std::erase(g_listeners, this); }

}  // namespace sr
