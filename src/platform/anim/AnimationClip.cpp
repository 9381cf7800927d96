#include "platform/anim/AnimationClip.h"

namespace sr::anim {

void Track::sample(float time, glm::quat* rotation, glm::vec3* offset) const {
    if (keys.empty()) {
        *rotation = glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
        *offset = glm::vec3(0.0f);
        return;
    }
    if (time <= keys.front().time || keys.size() == 1) {
        *rotation = keys.front().rotation;
        *offset = keys.front().offset;
        return;
    }
    if (time >= keys.back().time) {
        *rotation = keys.back().rotation;
        *offset = keys.back().offset;
        return;
    }
    // Tracks hold a handful to a few dozen keys: a forward scan beats a search.
    std::size_t i = 1;
    while (keys[i].time < time) ++i;
    const Key& a = keys[i - 1];
    const Key& b = keys[i];
    float span = b.time - a.time;
    float u = span > 0.0f ? (time - a.time) / span : 1.0f;
    // Shortest way round: keys of one track are close together.
    glm::quat to = glm::dot(a.rotation, b.rotation) < 0.0f ? -b.rotation : b.rotation;
    *rotation = glm::normalize(a.rotation * (1.0f - u) + to * u);
    *offset = a.offset + (b.offset - a.offset) * u;
}

int ClipSet::indexOf(std::string_view name) const {
    for (std::size_t i = 0; i < clips.size(); ++i)
        if (clips[i].name == name) return static_cast<int>(i);
    return -1;
}

const Clip* ClipSet::find(std::string_view name) const {
    int i = indexOf(name);
    return i < 0 ? nullptr : &clips[static_cast<std::size_t>(i)];
}

}  // namespace sr::anim
