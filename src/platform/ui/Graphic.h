#pragma once
// Text and Image: the visible facets of a widget.

#include <string>

#include <glm/glm.hpp>

#include "platform/core/Component.h"

namespace sr::ui {

enum class TextAlign { Left, Center, Right };

class Text : public ComponentOf<Text> {
public:
    std::string text;
    float fontSize = 40.0f;           ///< canvas units
    glm::vec4 color{1.0f};
    TextAlign align = TextAlign::Center;
    bool bold = false;
    bool outline = false;             ///< dark outline for HUD text over the 3D view
    bool wrap = true;
};

enum class ImageFill { None, Horizontal };

class Image : public ComponentOf<Image> {
public:
    std::string sprite;               ///< sprite name ("" = plain colour panel)
    glm::vec4 color{1.0f};
    float fillAmount = 1.0f;          ///< 0..1, with `fill` Horizontal (the loading bar)
    ImageFill fill = ImageFill::None;
    float cornerRadius = 0.0f;        ///< rounded panel corners, canvas units
    bool shadow = false;              ///< soft drop shadow
};

}  // namespace sr::ui
