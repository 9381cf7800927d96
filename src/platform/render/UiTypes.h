#pragma once
// The vocabulary of UI drawing. Rects are in canvas units on the 1920×1080
// reference canvas, origin bottom-left, y up (the UI model's convention);
// the canvas is scaled to the window by the smaller of the two axis ratios.
// UI colours are display RGBA (sRGB, straight alpha) as a designer picks
// them; they are not tone-mapped like the 3D scene's light.

#include <string_view>

#include <glm/glm.hpp>

namespace sr::render {

struct UiRect {
    glm::vec2 min{0.0f};  ///< canvas units
    glm::vec2 max{0.0f};

    static UiRect fromCentre(glm::vec2 centre, glm::vec2 size) { return {centre - size * 0.5f, centre + size * 0.5f}; }
    glm::vec2 size() const { return max - min; }
    glm::vec2 centre() const { return (min + max) * 0.5f; }
    bool empty() const { return max.x <= min.x || max.y <= min.y; }
    UiRect inset(float units) const { return {min + units, max - units}; }
    UiRect intersect(const UiRect& o) const { return {glm::max(min, o.min), glm::min(max, o.max)}; }
};

enum class HAlign { Left, Center, Right };
enum class VAlign { Top, Middle, Bottom };

struct TextStyle {
    float size = 40.0f;                      ///< font size, canvas units (≈ pixels at 1080p)
    glm::vec4 color{1.0f};
    bool bold = false;
    HAlign align = HAlign::Center;
    VAlign vertical = VAlign::Middle;
    bool wrap = true;                        ///< break lines at spaces to fit the rect's width
    float lineSpacing = 1.0f;                ///< multiple of the font's line height
    bool outline = false;                    ///< a dark rim that keeps HUD text readable over the 3D view
    glm::vec4 outlineColor{0.0f, 0.0f, 0.0f, 0.85f};
    float outlineWidth = 2.5f;               ///< canvas units
};

struct PanelStyle {
    glm::vec4 color{1.0f};
    glm::vec4 bottomColor{-1.0f};            ///< vertical gradient to this colour; r < 0 = plain
    float cornerRadius = 0.0f;               ///< canvas units
    bool shadow = false;
    float shadowBlur = 16.0f;                ///< canvas units
    glm::vec2 shadowOffset{0.0f, -6.0f};     ///< canvas units (y up: negative drops it below)
    glm::vec4 shadowColor{0.0f, 0.0f, 0.0f, 0.35f};
    float borderWidth = 0.0f;                ///< canvas units; 0 = none
    glm::vec4 borderColor{1.0f, 1.0f, 1.0f, 0.5f};
};

enum class FillMethod { None, Horizontal };

struct ImageStyle {
    std::string_view sprite{};               ///< a sprite name; empty = plain colour (rounded by cornerRadius)
    glm::vec4 color{1.0f};                   ///< multiplies the sprite
    FillMethod fill = FillMethod::None;
    float fillAmount = 1.0f;                 ///< 0..1 of the width shown from the left (Horizontal)
    float cornerRadius = 0.0f;               ///< plain colour only
    bool preserveAspect = false;             ///< fit the sprite inside the rect, centred
};

enum class ButtonState { Normal, Hover, Pressed, Disabled };

struct ButtonStyle {
    glm::vec4 color{0.96f, 0.64f, 0.20f, 1.0f};
    float cornerRadius = 22.0f;
    bool shadow = true;
    std::string_view sprite{};               ///< drawn over the face (an icon), if any
};

/// The full-screen stand-in for an interstitial or rewarded ad.
struct AdOverlayDesc {
    std::string_view network{};              ///< "primary", "secondary"
    std::string_view format{};               ///< "interstitial", "rewarded", "app open"
    float secondsLeft = 0.0f;                ///< countdown; ≤ 0 shows that it may be closed
    std::string_view title{"Ad \xE2\x80\x94 tap to close"};  ///< the close hint of the platform
};

/// The 300×250 banner at the top of the screen.
struct BannerDesc {
    std::string_view network{};
    std::string_view label = "Banner ad";
};

}  // namespace sr::render
