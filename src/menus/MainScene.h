#pragma once
// MainScene: the main menu ("MainScene"), the game's home screen.
//
// It shows the coin balance, leads into a hunt (Play → mount selection),
// holds the settings window with the music and effects switches, shows the
// privacy-policy panel and links out to the store and the studio's page.
// The switches store nothing: they are the enabled flags of the sound
// manager's two sources, so their pictures are read back from the sources
// each time the menu starts.
//
// When the settings store cannot write (a read-only data dir, a full disk
// that refused a change, or in a browser a save that failed and is tried
// again) it adds a line under the coin box saying that progress cannot be
// saved; the line goes once everything is on disk again.
//
// It also owns the one level record of the run (`levelInfo`) and fixes its
// last level (41) every time the menu starts; level progress relies on it.

#include <string>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Graphic.h"
#include "run/LevelInfo.h"

namespace sr::game {

class MainScene : public ComponentOf<MainScene> {
public:
    static inline LevelInfo* const levelInfo = &runLevel();  // the run's one record

    // --- editor values ------------------------------------------------------------
    Ref<SceneObject> Window_Setting;       ///< the settings window
    Ref<SceneObject> MusicOnOff;           ///< music switch; its image shows the state
    Ref<SceneObject> EffectOnOff;          ///< effects switch; its image shows the state
    std::string OnMusicSprite;             ///< pictures (sprite names) of the switches
    std::string OffMusicSprite;
    std::string OnSoundSprite;
    std::string OffSoundSprite;
    Ref<SceneObject> Panel_PrivacyPolciy;  ///< the privacy-policy panel
    Ref<ui::Text> txt_coins;               ///< the coin balance

    // Link targets (settings of the component, opened with the device's URL opener).
    std::string AndroidStorePage;       ///< this game on the Android store
    std::string IosStorePage;           ///< this game on the iOS store
    std::string AndroidDeveloperPage;   ///< the studio's page on the Android store
    std::string IosDeveloperPage;       ///< the studio's page on the iOS store
    std::string StudioWebPage;          ///< the studio's web page

    // --- controls (each starts with the click) ----------------------------------------
    void Play();
    void Setting();
    void MucisOnOff_Click();
    void EffectOnOff_Click();
    void Click_PrivacyPolicy();
    void Click_Accept();
    void Click_Visit();
    void Rateus();
    void MoreGame();

    void onStart() override;
    void onUpdate() override;  // the not-saved line follows the store (a disk that fills, or frees up)

    /// The line under the coin box (a child of txt_coins) when progress cannot be saved.
    static constexpr const char* kProgressNotSavedName = "txt_progress_not_saved";
    static constexpr const char* kProgressNotSavedText =
        "Progress cannot be saved: this run's changes end when you quit.";

private:
    void showProgressNotSavedLine();
    void refreshProgressNotSavedLine();

    bool progressLineMade_ = false;  // the not-saved line was shown once this visit
    void showMusicState();
    void showEffectsState();
};

}  // namespace sr::game
