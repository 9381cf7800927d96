#pragma once
// Animation clips: keyframed poses of a model's named parts.
//
// A clip ("Idle", "Walk", "Run", "Death"...) has a length in seconds, loops
// or holds its last frame, and one track per part it moves. A track's keys
// are rotations and position offsets relative to the part's rest pose (its
// local pose when the Animation bound it), at increasing times within the
// clip. Sampling is linear between keys (rotations normalised-lerped), so
// keys a sixteenth of a cycle apart read as smooth motion.
//
// Clip sets are immutable once built and shared by every copy of a model
// (a spawned animal shares its template's clips).

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace sr::anim {

struct Key {
    float time = 0.0f;                            ///< seconds from the clip's start
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};   ///< applied after the rest rotation
    glm::vec3 offset{0.0f};                       ///< metres, added to the rest position (parent space)
};

struct Track {
    std::string part;        ///< name of the part object it moves
    std::vector<Key> keys;   ///< increasing times [Limit: at least one]

    /// The pose at `time` seconds (clamped to the first and last key).
    void sample(float time, glm::quat* rotation, glm::vec3* offset) const;
};

struct Clip {
    std::string name;
    float length = 1.0f;     ///< seconds [Limit: > 0]
    bool loop = true;        ///< false: holds the last frame once played through
    std::vector<Track> tracks;
};

struct ClipSet {
    std::vector<Clip> clips;

    /// Index of the clip with this exact name, or -1.
    int indexOf(std::string_view name) const;
    const Clip* find(std::string_view name) const;
};

using SharedClips = std::shared_ptr<const ClipSet>;

}  // namespace sr::anim
