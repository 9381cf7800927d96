// "MainScene": the main menu. Title, coin balance, a big Play button, the
// settings window with the music and effects switches (hidden until the
// gear is pressed), the Trophies button with the trophy screen, the links row
// and the privacy-policy panel (hidden until asked for: nothing records that
// it was read).
#include "content/Scenes.h"
#include "content/scenes/MenuWidgets.h"
#include "content/scenes/OptionsContent.h"
#include "content/scenes/TrophyContent.h"
#include "menus/MainScene.h"

namespace sr::content {
namespace {

using namespace menu;
using game::MainScene;

// The literals join into one string, so the space before each closing quote in mid-sentence keeps
// two words apart, and \n\n leaves a blank line between paragraphs.
constexpr const char* kPrivacyText =
    "Savanna Rider keeps only your progress - coins, unlocked levels and mounts - "
    "in a small settings file on this device. Nothing is sent anywhere.\n\n"
    "The advertisements you see are offline simulations built into the game: they "
    "contact no ad network and collect nothing about you. There are no accounts, no "
    "analytics and no tracking.\n\n"
    "Uninstalling the game removes everything it stored.";

// What a click runs is `op`, called on `menu`; the handler string does not select the method, so
// the two must be kept matching by hand. The lambda holds a bare pointer, so `menu` has to outlive
// any click on the button.
void bind(ui::Button* b, const char* handler, MainScene* menu, void (MainScene::*op)()) {
    b->bind(handler, menu, [menu, op] { (menu->*op)(); });
}

// Gear and window share the top-right anchor, so their spacing holds on any screen shape. The
// gear's lower edge is at 470 - 55 = 415 and the window's upper edge at 175 + 230 = 405, which
// leaves 10 units between them.
void buildSettingsWindow(SceneObject& canvas, MainScene* menu) {
    ui::Button* gear = button(canvas, "btn_setting", {860.0f, 470.0f}, {110.0f, 110.0f},
                              {palette::kPanel, "gear", 55.0f, true});
    bind(gear, "Setting", menu, &MainScene::Setting);
    anchorTo(gear->object(), anchors::kTopRight);

    // Taller than the two switches need: the Options button sits under them.
    auto window = image(canvas, "Window_Setting", {690.0f, 175.0f}, {460.0f, 460.0f},
                        {palette::kPanel, "panel", 32.0f, true});
    anchorTo(*window, anchors::kTopRight);  // stays under the gear
    label(*window, "Title", "Settings", {0.0f, 180.0f}, {400.0f, 70.0f}, 52.0f, palette::kGold, true);
    // A label and its switch form a row by sharing y: 80 for music, -40 for sound. Moving one
    // means moving the other.
    label(*window, "MusicLabel", "Music", {-95.0f, 80.0f}, {200.0f, 70.0f}, 44.0f, palette::kCream, false,
          ui::TextAlign::Left);
    label(*window, "SoundLabel", "Sound", {-95.0f, -40.0f}, {200.0f, 70.0f}, 44.0f, palette::kCream, false,
          ui::TextAlign::Left);
    // Opens with the "on" picture, the same name buildMainScene stores in OnMusicSprite; rename
    // both together.
    ui::Button* music = button(*window, "MusicOnOff", {125.0f, 80.0f}, {120.0f, 100.0f},
                               {glm::vec4(1.0f), "music_on", 24.0f});
    bind(music, "MucisOnOff_Click", menu, &MainScene::MucisOnOff_Click);
    ui::Button* effects = button(*window, "EffectOnOff", {125.0f, -40.0f}, {120.0f, 100.0f},
                                 {glm::vec4(1.0f), "sound_on", 24.0f});
    bind(effects, "EffectOnOff_Click", menu, &MainScene::EffectOnOff_Click);
    // Fits between the sound switch, which ends at -90, and the window's edge at -230: the button
    // spans -115 to -205, 25 units clear of both. The call also builds the options overlay if the
    // run has none yet.
    addOptionsButton(*window, {0.0f, -160.0f}, {380.0f, 90.0f});
    window->setActive(false);

    // The menu reaches these through its own fields, so a window or switch rebuilt here must be
    // stored again. For the switches it gets the whole object, not the Button.
    menu->Window_Setting = window;
    menu->MusicOnOff = Ref<SceneObject>(&music->object());
    menu->EffectOnOff = Ref<SceneObject>(&effects->object());
}

// One table row per link keeps the handler's name beside the method it stands for. Centres lie 420
// apart and buttons are 380 wide, so gaps are 40 and the row spans -820 to 820.
void buildLinksRow(SceneObject& canvas, MainScene* menu) {
    struct Link {
        const char* object;
        const char* caption;
        const char* handler;
        void (MainScene::*op)();
        float x;
    };
    const Link links[] = {
        {"btn_privacy", "Privacy Policy", "Click_PrivacyPolicy", &MainScene::Click_PrivacyPolicy, -630.0f},
        {"btn_visit", "Visit", "Click_Visit", &MainScene::Click_Visit, -210.0f},
        {"btn_rateus", "Rate us", "Rateus", &MainScene::Rateus, 210.0f},
        {"btn_moregames", "More games", "MoreGame", &MainScene::MoreGame, 630.0f},
    };
    for (const Link& l : links) {
        ui::Button* b = button(canvas, l.object, {l.x, -430.0f}, {380.0f, 100.0f},
                               {palette::kBrown, "button", 30.0f, true}, l.caption, 42.0f);
        // `l.op` is copied into the click's lambda, so the local table may go away when this
        // function returns.
        bind(b, l.handler, menu, l.op);
        anchorTo(b->object(), anchors::kBottom);
    }
}

void buildPrivacyPanel(SceneObject& canvas, MainScene* menu) {
    // The window is a child of the dimmer, so switching this one object on or off shows or hides
    // the whole panel, and the menu needs no other reference.
    auto panel = modalDimmer(canvas, "Panel_PrivacyPolciy");
    auto window = image(*panel, "window", {0.0f, 0.0f}, {1200.0f, 780.0f},
                        {palette::kPanelLight, "panel", 36.0f, true});
    label(*window, "Title", "Privacy Policy", {0.0f, 305.0f}, {1000.0f, 90.0f}, 64.0f, palette::kInk, true);
    label(*window, "description", kPrivacyText, {0.0f, 20.0f}, {1040.0f, 440.0f}, 38.0f, palette::kInk);
    ui::Button* accept = button(*window, "btn_accept", {0.0f, -290.0f}, {340.0f, 110.0f},
                                {palette::kGreen, "button", 36.0f, true}, "ACCEPT", 52.0f);
    bind(accept, "Click_Accept", menu, &MainScene::Click_Accept);
    panel->setActive(false);
    menu->Panel_PrivacyPolciy = panel;
}

}  // namespace

// The MainScene component is made before any widget because the button bindings and field
// assignments below need its pointer. After that, creation order is drawing order.
void buildMainScene(Scene&) {
    buildManagers();

    auto controller = SceneObject::create("MainScene");
    auto* menu = controller->addComponent<MainScene>();
    menu->OnMusicSprite = "music_on";
    menu->OffMusicSprite = "music_off";
    menu->OnSoundSprite = "sound_on";
    menu->OffSoundSprite = "sound_off";
    menu->AndroidStorePage = "https://play.google.com/store/apps/details?id=com.savannarider.game";
    menu->IosStorePage = "https://apps.apple.com/app/savanna-rider/id0000000000";
    menu->AndroidDeveloperPage = "https://play.google.com/store/apps/developer?id=Savanna+Rider+Studio";
    menu->IosDeveloperPage = "https://apps.apple.com/developer/savanna-rider-studio/id0000000000";
    menu->StudioWebPage = "https://savannarider.example.com/";

    auto ui = canvas("Canvas");
    backdrop(*ui);
    // The balance reads "0" until something writes to this text.
    menu->txt_coins = Ref<ui::Text>(coinBox(*ui));
    label(*ui, "Title", "SAVANNA RIDER", {0.0f, 300.0f}, {1500.0f, 180.0f}, 136.0f, palette::kCream, true)
        ->outline = true;
    label(*ui, "Tagline", "Ride the plains. Track the herds. Make every shot count.", {0.0f, 185.0f},
          {1400.0f, 60.0f}, 40.0f, palette::kInk);
    ui::Button* play = button(*ui, "btn_play", {0.0f, -30.0f}, {460.0f, 160.0f},
                              {palette::kGreen, "button", 44.0f, true}, "PLAY", 92.0f);
    bind(play, "Play", menu, &MainScene::Play);
    buildLinksRow(*ui, menu);
    // Comes after the title and tagline because the open window overlaps their right ends and has
    // to cover them.
    buildSettingsWindow(*ui, menu);
    buildTrophyScreen(*ui);
    buildPrivacyPanel(*ui, menu);  // last: drawn above everything
}

}  // namespace sr::content
