#pragma once
// CaptionDirection: where a captioned sound came from, in words, for Hunter
// mode's captions. A sound placed in the world is placed for the ears (the
// scene's AudioListener): "[An elephant trumpets, far left]", "[A hyena
// whoops, behind]", "[Arrow strikes, close ahead]". Ahead and behind lie
// within 45° of the view's line, left and right between; close is within
// kCloseMetres, far beyond kFarMetres. Classic's captions never get one.

#include <string>
#include <string_view>

#include <glm/glm.hpp>

#include "platform/audio/AudioDevice.h"

namespace sr::game {

inline constexpr float kCaptionCloseMetres = 25.0f;
inline constexpr float kCaptionFarMetres = 80.0f;

/// Where a sound at `at` lies for ears at `ears` whose right hand points
/// along `right`: "far left", "ahead", "close behind"; "" on the ears' spot.
std::string soundDirectionWords(const glm::vec3& ears, const glm::vec3& right, const glm::vec3& at);
/// `caption` ("[A lion roars]") with `direction` added inside its brackets.
std::string captionWithDirection(std::string_view caption, const std::string& direction);
/// The caption of a started sound as the game mode words it: in Hunter mode
/// a sound placed in the world says where the current ears heard it from;
/// anything else reads as `caption` itself.
std::string directedCaption(std::string_view caption, const StartedSound& sound);

}  // namespace sr::game
