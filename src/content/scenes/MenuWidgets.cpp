/*
 * Assembles menu screens out of scene objects. A builder creates a child under the given parent,
 * gives it a ui::Widget for size and position, then adds the image, text or button it needs;
 * canvas() instead makes a parentless root. Containers come back as object references to build
 * inside, while label() and button() return the component so the caller can adjust or bind it.
 * Siblings created later draw on top, so call order matters.
 */
#include "content/scenes/MenuWidgets.h"

namespace sr::content::menu {

namespace {

ui::Widget* addWidget(SceneObject& o, glm::vec2 position, glm::vec2 size) {
    auto* w = o.addComponent<ui::Widget>();
    w->size = size;
    o.transform().setLocalPosition({position, 0.0f});
    return w;
}

void addImage(SceneObject& o, const Look& look) {
    auto* img = o.addComponent<ui::Image>();
    img->color = look.color;
    img->sprite = look.sprite;
    img->cornerRadius = look.cornerRadius;
    img->shadow = look.shadow;
}

}  // namespace

Ref<SceneObject> canvas(const std::string& name, int sortOrder) {
    auto c = SceneObject::create(name);
    c->addComponent<ui::Canvas>()->sortOrder = sortOrder;
    return c;
}

Ref<SceneObject> group(SceneObject& parent, const std::string& name, glm::vec2 position, glm::vec2 size) {
    auto o = SceneObject::create(name, &parent);
    addWidget(*o, position, size);
    return o;
}

Ref<SceneObject> fill(SceneObject& parent, const std::string& name, const Look& look, glm::vec4 insets) {
    auto o = SceneObject::create(name, &parent);
    // Size and position stay zero because stretching takes the area from the parent. Insets of 6
    // inside a 1200 by 56 bar leave 1188 by 44.
    ui::Widget* w = addWidget(*o, {0.0f, 0.0f}, {0.0f, 0.0f});
    w->stretch = true;
    w->insets = insets;
    addImage(*o, look);
    return o;
}

Ref<SceneObject> image(SceneObject& parent, const std::string& name, glm::vec2 position, glm::vec2 size,
                       const Look& look) {
    auto o = SceneObject::create(name, &parent);
    addWidget(*o, position, size);
    addImage(*o, look);
    return o;
}

ui::Text* label(SceneObject& parent, const std::string& name, const std::string& text, glm::vec2 position,
                glm::vec2 size, float fontSize, glm::vec4 color, bool bold, ui::TextAlign align) {
    auto o = SceneObject::create(name, &parent);
    addWidget(*o, position, size);
    auto* t = o->addComponent<ui::Text>();
    t->text = text;
    t->fontSize = fontSize;
    t->color = color;
    t->bold = bold;
    t->align = align;
    return t;
}

ui::Button* button(SceneObject& parent, const std::string& name, glm::vec2 position, glm::vec2 size,
                   const Look& look, const std::string& caption, float fontSize) {
    auto o = SceneObject::create(name, &parent);
    // Turned on here so the button's own area receives clicks; group(), image() and label() leave
    // the flag as the widget has it.
    addWidget(*o, position, size)->raycastTarget = true;
    addImage(*o, look);
    auto* b = o->addComponent<ui::Button>();
    // The caption box is as large as the button, so the text centres on it. Without a caption no
    // child is made, leaving room for an icon.
    if (!caption.empty()) label(*o, "Caption", caption, {0.0f, 0.0f}, size, fontSize, palette::kCream, true);
    return b;
}

Ref<SceneObject> modalDimmer(SceneObject& parent, const std::string& name) {
    auto o = fill(parent, name, {palette::kDim});
    o->getComponent<ui::Widget>()->raycastTarget = true;  // swallows clicks meant for what it covers
    return o;
}

SceneObject& anchorTo(SceneObject& o, glm::vec2 anchor) {
    // Sets only the anchor, leaving the position as it was; an object with no widget, such as a
    // canvas root, is left unchanged.
    if (auto* w = o.getComponent<ui::Widget>()) w->anchor = anchor;
    return o;
}

// Call it before adding other widgets, or it covers them. The grass reaches from -540, the
// canvas's lower edge, to -260; 21:9 at 1080 high is 2520 wide, within its 2600.
void backdrop(SceneObject& canvas) {
    fill(canvas, "Backdrop", {palette::kSkyTop, "sky"});
    // A band of savanna grass along the bottom of the screen, wide enough for 21:9.
    anchorTo(*image(canvas, "Grassland", {0.0f, -400.0f}, {2600.0f, 280.0f}, {hex(0xC9A14A), "grass_band"}),
             anchors::kBottom);
}

ui::Text* coinBox(SceneObject& canvas) {
    auto box = image(canvas, "CoinBox", {-740.0f, 470.0f}, {360.0f, 100.0f},
                     {palette::kPanel, "panel", 48.0f, true});
    anchorTo(*box, anchors::kTopLeft);
    image(*box, "CoinIcon", {-125.0f, 0.0f}, {76.0f, 76.0f}, {glm::vec4(1.0f), "coin"});
    // The text box starts at -75, 12 units right of the coin's edge at -87; left alignment makes
    // longer balances grow away from the coin.
    return label(*box, "txt_coins", "0", {35.0f, 0.0f}, {220.0f, 84.0f}, 56.0f, palette::kGold, true,
                 ui::TextAlign::Left);
}

}  // namespace sr::content::menu
