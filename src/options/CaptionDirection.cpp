/*
 * Turns a sound's position into words and puts them inside its caption's brackets. directedCaption
 * decides whether the sound gets a direction at all, soundDirectionWords works out side and
 * distance on the ground plane, and captionWithDirection joins the two. An empty direction means
 * "say nothing" and leaves the caption as it was.
 */
#include "options/CaptionDirection.h"

#include <cmath>

#include "platform/audio/AudioListener.h"
#include "run/HuntRules.h"

namespace sr::game {

std::string soundDirectionWords(const glm::vec3& ears, const glm::vec3& right, const glm::vec3& at) {
    const glm::vec2 d(at.x - ears.x, at.z - ears.z);
    const float metres = glm::length(d);
    glm::vec2 r(right.x, right.z);
    // Too near, or with the right hand pointing almost straight up or down, no side can be told;
    // this also keeps normalize from dividing by zero.
    if (metres < 1.0f || glm::length(r) < 1e-4f) return {};
    r = glm::normalize(r);
    const glm::vec2 ahead(-r.y, r.x);   // Y up, +Z forward: the right hand turned a quarter left
    // 0 is dead ahead, positive is to the right. A sound 30 m ahead and 30 m right gives 45
    // degrees, still "ahead", and at about 42 m gets no distance word.
    const float degrees = glm::degrees(std::atan2(glm::dot(d, r), glm::dot(d, ahead)));
    const char* side = std::abs(degrees) <= 45.0f    ? "ahead"
                       : std::abs(degrees) >= 135.0f ? "behind"
                       : degrees > 0.0f              ? "right"
                                                     : "left";
    if (metres < kCaptionCloseMetres) return std::string("close ") + side;
    if (metres > kCaptionFarMetres) return std::string("far ") + side;
    return side;
}

std::string captionWithDirection(std::string_view caption, const std::string& direction) {
    if (direction.empty() || caption.size() < 2 || caption.back() != ']') return std::string(caption);
    return std::string(caption.substr(0, caption.size() - 1)) + ", " + direction + "]";
}

std::string directedCaption(std::string_view caption, const StartedSound& sound) {
    const AudioListener* ears = HuntRules::hunter() && sound.placed ? AudioListener::current() : nullptr;
    if (!ears) return std::string(caption);
    const auto& p = sound.placed->position;
    return captionWithDirection(caption, soundDirectionWords(ears->position(), ears->right(), {p[0], p[1], p[2]}));
}

}  // namespace sr::game
