#pragma once
// GunSelection: the mount selection screen ("HourseSelection"). Despite the
// word in its name (and in `Click_Unlock_Gun` and the "IS_GUN_" keys), all it
// selects and unlocks are the eight mounts (horses).
//
// The player pages through the mounts one at a time (no wrap-around), buys a
// locked one with coins, and rides the one on show into level selection. A
// mount is locked while its lock overlay is on show; the overlay holds the
// unlock control and its price text, so only the mount on show can be
// bought. Prices are content: the whole number in each overlay's price text.
// Every visit starts at mount 1, which the screen always stores as unlocked.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Graphic.h"
#include "run/StoredKeys.h"

namespace sr::game {

class GunSelection : public ComponentOf<GunSelection> {
public:
    static constexpr int kLastMount = keys::kMountCount;   ///< the carousel's end (not the lists' length)

    // --- editor values ------------------------------------------------------------
    std::vector<Ref<SceneObject>> AllHorse3d;    ///< entry k shows mount k + 1
    Ref<ui::Button> btn_play;                    ///< enabled only while the mount on show is unlocked
    Ref<SceneObject> Panel_Popup;                ///< "not enough coins"
    std::vector<Ref<SceneObject>> AllHorseLock;  ///< lock overlay of each mount, same order
    Ref<ui::Text> txt_coins;                     ///< the coin balance

    void onStart() override;

    // --- controls ----------------------------------------------------------------------
    void click_farward();
    void click_backward();
    /// Buys the mount on show for the price its control passes. A price that is
    /// not plain decimal digits fitting 32 bits stops at once: no sound, no change.
    void Click_Unlock_Gun(std::string priceText);
    void Click_OK();
    void Click_Play();
    void Click_Back();

    /// The mount on show, 1..8 (for the console; the game keeps it private).
    int shownMount() const { return clickCounter; }

    /// The price as a whole number: plain decimal digits within 32 bits, else nullopt.
    static std::optional<std::int32_t> parsePrice(std::string_view text);
    /// Mount n's stored unlock flag equals "TRUE".
    static bool isMountUnlocked(int mount);

private:
    /// One step of the carousel: +1 or −1.
    void step(int direction);
    void showMount(int mount);
    SceneObject* lockOf(int mount) const;

    int clickCounter = 1;
};

}  // namespace sr::game
