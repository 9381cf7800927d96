#pragma once
// Building blocks of the menu screens: canvases, panels, labels and buttons
// laid out on the 1920×1080 canvas (canvas units; a widget's position is its
// centre's offset from its parent's centre, the screen's centre at the top).
// One warm savanna palette for every screen.

#include <string>
#include <utility>

#include <glm/glm.hpp>

#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Widget.h"

namespace sr::content::menu {

/// An sRGB colour from 0xRRGGBB, with alpha 0..1.
constexpr glm::vec4 hex(unsigned rgb, float alpha = 1.0f) {
    return {static_cast<float>((rgb >> 16) & 0xFF) / 255.0f, static_cast<float>((rgb >> 8) & 0xFF) / 255.0f,
            static_cast<float>(rgb & 0xFF) / 255.0f, alpha};
}

namespace palette {
inline constexpr glm::vec4 kSkyTop = hex(0xF6B35B);
inline constexpr glm::vec4 kSand = hex(0xF3D9A4);
inline constexpr glm::vec4 kPanel = hex(0x3B2A1E, 0.92f);
inline constexpr glm::vec4 kPanelLight = hex(0xFFF4DC);
inline constexpr glm::vec4 kInk = hex(0x3B2A1E);
inline constexpr glm::vec4 kCream = hex(0xFFF8E8);
inline constexpr glm::vec4 kGold = hex(0xFFC83D);
inline constexpr glm::vec4 kGreen = hex(0x5BAA2E);
inline constexpr glm::vec4 kOrange = hex(0xE8772E);
inline constexpr glm::vec4 kBrown = hex(0x8C5A2B);
inline constexpr glm::vec4 kDim = hex(0x000000, 0.6f);
}  // namespace palette

struct Look {
    Look(glm::vec4 color, std::string sprite = "", float cornerRadius = 0.0f, bool shadow = false)
        : color(color), sprite(std::move(sprite)), cornerRadius(cornerRadius), shadow(shadow) {}
    glm::vec4 color;
    std::string sprite;        ///< "" = plain colour panel
    float cornerRadius;        ///< canvas units
    bool shadow;               ///< soft drop shadow
};

/// Where a widget placed on a canvas stays when the screen is not 16:9
/// (ui::Widget::anchor): its edge or corner of the screen.
namespace anchors {
inline constexpr glm::vec2 kTopLeft{0.0f, 1.0f}, kTop{0.5f, 1.0f}, kTopRight{1.0f, 1.0f};
inline constexpr glm::vec2 kBottomLeft{0.0f, 0.0f}, kBottom{0.5f, 0.0f}, kBottomRight{1.0f, 0.0f};
}  // namespace anchors
/// Keeps `o` (placed on a canvas) at that edge or corner of any screen; returns it.
SceneObject& anchorTo(SceneObject& o, glm::vec2 anchor);

/// A canvas root (sortOrder: higher draws on top).
Ref<SceneObject> canvas(const std::string& name, int sortOrder = 0);
/// A plain widget (a group) at `position`, `size` canvas units.
Ref<SceneObject> group(SceneObject& parent, const std::string& name, glm::vec2 position, glm::vec2 size);
/// A widget filling its parent (insets: left, bottom, right, top).
Ref<SceneObject> fill(SceneObject& parent, const std::string& name, const Look& look, glm::vec4 insets = glm::vec4(0.0f));
/// An image or panel.
Ref<SceneObject> image(SceneObject& parent, const std::string& name, glm::vec2 position, glm::vec2 size, const Look& look);
/// A text.
ui::Text* label(SceneObject& parent, const std::string& name, const std::string& text, glm::vec2 position,
                glm::vec2 size, float fontSize, glm::vec4 color = palette::kCream, bool bold = false,
                ui::TextAlign align = ui::TextAlign::Center);
/// A clickable button with an optional caption child "Caption"; the caller binds it.
ui::Button* button(SceneObject& parent, const std::string& name, glm::vec2 position, glm::vec2 size,
                   const Look& look, const std::string& caption = "", float fontSize = 48.0f);
/// A full-screen blocker that dims what lies beneath and takes its clicks (modal panels).
Ref<SceneObject> modalDimmer(SceneObject& parent, const std::string& name);

/// Screen furniture shared by the menus: the backdrop and the coin balance
/// box at the top left; returns the balance text.
void backdrop(SceneObject& canvas);
ui::Text* coinBox(SceneObject& canvas);

}  // namespace sr::content::menu
