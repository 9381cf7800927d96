// "HourseSelection": the mount carousel. Eight mounts on a showcase, one on
// show at a time, with arrows either side, the coin balance, Play and Back,
// and the "not enough coins" popup.
//
// Beside the carousel, in a layer of its own, the mount on show's traits in
// Hunter mode (gallop, stamina, how far its hooves carry).
//
// Each mount's lock overlay (with the unlock control and its price text) is a
// child of that mount's model, so only the overlay of the mount on show can
// ever be reached: the overlays of the hidden mounts are shown in their own
// right (a locked mount's overlay counts as shown) but are not live.
#include <array>

#include "content/Scenes.h"
#include "content/scenes/MenuWidgets.h"
#include "menus/GunSelection.h"
#include "menus/MountTraitsPanel.h"
#include "run/MountTraits.h"
#include "run/StoredKeys.h"

namespace sr::content {
namespace {

using namespace menu;
using game::GunSelection;

struct Mount {
    const char* name;     ///< the coat, as the horse models name them
    const char* price;    ///< plain decimal coins; mount 1 is free and always open
};

// The carousel order of the horse models (mount 1 = Bay ... mount 8 = Dun).
// Rising prices: a kill earns 10 coins, a level 1 to 6 kills.
constexpr auto kMounts = std::to_array<Mount>({
    {"Bay", "0"},
    {"Black", "100"},
    {"Grey", "150"},
    {"Chestnut", "200"},
    {"Palomino", "300"},
    {"Appaloosa", "400"},
    {"Pinto", "500"},
    {"Dun", "600"},
});
static_assert(kMounts.size() == game::keys::kMountCount, "a coat and a price for every mount");
static_assert([] {
    for (std::size_t k = 0; k < kMounts.size(); ++k)
        if (std::string_view(kMounts[k].name) != game::kMountTraits[k].coat) return false;
    return true;
}(), "the traits follow the carousel's coats");

void bind(ui::Button* b, const char* handler, GunSelection* sel, void (GunSelection::*op)()) {
    b->bind(handler, sel, [sel, op] { (sel->*op)(); });
}

// The overlay of one mount: dimmed card, lock, and the unlock control with its price.
Ref<SceneObject> buildLockOverlay(SceneObject& model, const Mount& mount, GunSelection* sel) {
    auto overlay = fill(model, "lock", {hex(0x1E140C, 0.62f), "panel", 40.0f});
    image(*overlay, "LockIcon", {0.0f, 120.0f}, {150.0f, 150.0f}, {palette::kCream, "lock"});
    label(*overlay, "Hint", "Unlock for", {0.0f, 5.0f}, {500.0f, 60.0f}, 44.0f, palette::kCream);
    ui::Button* unlock = button(*overlay, "btn_unlock", {0.0f, -110.0f}, {380.0f, 120.0f},
                                {palette::kGreen, "button", 44.0f, true});
    image(unlock->object(), "CoinIcon", {-95.0f, 0.0f}, {76.0f, 76.0f}, {glm::vec4(1.0f), "coin"});
    ui::Text* price = label(unlock->object(), "txt_price", mount.price, {45.0f, 0.0f}, {200.0f, 90.0f}, 60.0f,
                            palette::kCream, true, ui::TextAlign::Left);
    // The control passes its own price text, read at the moment of the click.
    unlock->bind("Click_Unlock_Gun", sel, [sel, priceText = Ref<ui::Text>(price)] {
        if (ui::Text* t = priceText.get()) sel->Click_Unlock_Gun(t->text);
    });
    return overlay;
}

void buildMounts(SceneObject& canvas, GunSelection* sel) {
    auto stage = image(canvas, "Showcase", {0.0f, 40.0f}, {1040.0f, 640.0f},
                       {hex(0xFFF4DC, 0.35f), "panel", 48.0f, true});
    for (std::size_t k = 0; k < kMounts.size(); ++k) {
        const Mount& m = kMounts[k];
        // The picture is the mount's own horse model ("horse_1".."horse_8").
        const std::string number = std::to_string(k + 1);
        auto model = image(*stage, "Horse_" + number, {0.0f, 0.0f}, {1000.0f, 600.0f},
                           {glm::vec4(1.0f), "horse_" + number});
        auto overlay = buildLockOverlay(*model, m, sel);
        // Over the lock's dimming (drawn after it) and outlined: it reads on the
        // light card and on a locked one's dark alike.
        label(*model, "Name", m.name, {0.0f, -255.0f}, {600.0f, 70.0f}, 52.0f, palette::kCream, true)->outline = true;
        // The scene opens on mount 1, which is never locked: its overlay starts
        // hidden, so nothing can be bought before the screen has started.
        model->setActive(k == 0);
        overlay->setActive(k != 0);
        sel->AllHorse3d.push_back(model);
        sel->AllHorseLock.push_back(overlay);
    }
}

/// One trait: its name, a bar against the table's scale, its value in words.
std::pair<Ref<ui::Image>, Ref<ui::Text>> traitRow(SceneObject& panel, const char* name, const char* title, float y,
                                                  glm::vec4 barColour) {
    auto row = group(panel, name, {0.0f, y}, {460.0f, 48.0f});
    label(*row, "Title", title, {-155.0f, 0.0f}, {140.0f, 44.0f}, 27.0f, palette::kCream, true, ui::TextAlign::Left);
    auto track = image(*row, "Track", {-15.0f, 0.0f}, {110.0f, 20.0f}, {hex(0x000000, 0.4f), "", 8.0f});
    auto bar = fill(*track, "Fill", {barColour, "", 8.0f});
    auto* fillImage = bar->getComponent<ui::Image>();
    fillImage->fill = ui::ImageFill::Horizontal;
    ui::Text* value = label(*row, "txt_value", "", {140.0f, 0.0f}, {170.0f, 44.0f}, 27.0f, palette::kCream, true,
                            ui::TextAlign::Left);
    return {Ref<ui::Image>(fillImage), Ref<ui::Text>(value)};
}

void buildTraits(SceneObject& canvas, GunSelection* sel) {
    // Lower right, clear of the showcase, the arrows and Play.
    auto panel = image(canvas, "MountTraits", {700.0f, -400.0f}, {480.0f, 230.0f}, {palette::kPanel, "panel", 32.0f, true});
    anchorTo(*panel, anchors::kBottomRight);
    auto* traits = panel->addComponent<game::MountTraitsPanel>();
    traits->selection = Ref<GunSelection>(sel);
    traits->txt_title = Ref<ui::Text>(label(*panel, "txt_title", "", {0.0f, 82.0f}, {380.0f, 50.0f}, 30.0f,
                                            palette::kGold, true));
    std::tie(traits->gallopFill, traits->txt_gallop) = traitRow(*panel, "Gallop", "Gallop", 28.0f, palette::kGreen);
    std::tie(traits->staminaFill, traits->txt_stamina) = traitRow(*panel, "Stamina", "Stamina", -22.0f, palette::kGold);
    std::tie(traits->noiseFill, traits->txt_noise) = traitRow(*panel, "Noise", "Hooves", -72.0f, palette::kOrange);
}

void buildPopup(SceneObject& canvas, GunSelection* sel) {
    auto popup = modalDimmer(canvas, "Panel_Popup");
    auto window = image(*popup, "window", {0.0f, 0.0f}, {860.0f, 460.0f}, {palette::kPanelLight, "panel", 36.0f, true});
    label(*window, "Title", "Not enough coins", {0.0f, 140.0f}, {760.0f, 80.0f}, 60.0f, palette::kInk, true);
    label(*window, "description", "Every animal you hunt earns 10 coins.\nCome back when you have saved enough!",
          {0.0f, 20.0f}, {760.0f, 140.0f}, 38.0f, palette::kInk);
    ui::Button* ok = button(*window, "btn_ok", {0.0f, -150.0f}, {280.0f, 100.0f},
                            {palette::kGreen, "button", 36.0f, true}, "OK", 52.0f);
    bind(ok, "Click_OK", sel, &GunSelection::Click_OK);
    popup->setActive(false);
    sel->Panel_Popup = popup;
}

}  // namespace

void buildMountSelection(Scene&) {
    buildManagers();

    auto controller = SceneObject::create("GunSelection");
    auto* sel = controller->addComponent<GunSelection>();

    auto ui = canvas("Canvas");
    backdrop(*ui);
    sel->txt_coins = Ref<ui::Text>(coinBox(*ui));
    label(*ui, "Title", "Choose your mount", {0.0f, 440.0f}, {1100.0f, 110.0f}, 80.0f, palette::kCream, true)
        ->outline = true;
    buildMounts(*ui, sel);

    ui::Button* prev = button(*ui, "btn_previous", {-650.0f, 40.0f}, {150.0f, 150.0f},
                              {palette::kOrange, "circle", 0.0f, true});
    image(prev->object(), "Icon", {0.0f, 0.0f}, {80.0f, 80.0f}, {palette::kCream, "arrow_left"});
    bind(prev, "click_backward", sel, &GunSelection::click_backward);
    ui::Button* next = button(*ui, "btn_next", {650.0f, 40.0f}, {150.0f, 150.0f},
                              {palette::kOrange, "circle", 0.0f, true});
    image(next->object(), "Icon", {0.0f, 0.0f}, {80.0f, 80.0f}, {palette::kCream, "arrow"});
    bind(next, "click_farward", sel, &GunSelection::click_farward);

    ui::Button* play = button(*ui, "btn_play", {0.0f, -400.0f}, {420.0f, 140.0f},
                              {palette::kGreen, "button", 44.0f, true}, "PLAY", 80.0f);
    bind(play, "Click_Play", sel, &GunSelection::Click_Play);
    sel->btn_play = Ref<ui::Button>(play);
    ui::Button* back = button(*ui, "btn_back", {-760.0f, -430.0f}, {280.0f, 100.0f},
                              {palette::kBrown, "button", 30.0f, true}, "BACK", 48.0f);
    anchorTo(back->object(), anchors::kBottomLeft);
    bind(back, "Click_Back", sel, &GunSelection::Click_Back);

    buildTraits(*ui, sel);
    buildPopup(*ui, sel);  // last: drawn above everything
}

}  // namespace sr::content
