/*
 * Runs the mount carousel, its purchases and the way onward to level selection. clickCounter is
 * the shared state: paging moves it, and buying and playing both act on the mount it names. Unlock
 * flags and coins live in the stored preferences and are read again when needed, while the
 * overlays and the play button mirror them on screen.
 */
#include "menus/GunSelection.h"

#include <limits>

#include "menus/Loading.h"
#include "menus/MainScene.h"
#include "menus/MenuSounds.h"
#include "platform/core/Log.h"
#include "platform/settings/PrefsStore.h"
#include "platform/settings/PrefsTransaction.h"
#include "run/SceneNames.h"
#include "run/StoredKeys.h"

namespace sr::game {
namespace {

std::int32_t storedCoins() { return Prefs::get().getInt(keys::kTotalCoins, keys::kTotalCoinsDefault); }

void setActive(const Ref<SceneObject>& o, bool active) {
    if (SceneObject* p = o.get()) p->setActive(active);
}

}  // namespace

// Leading zeros are accepted, so "007" gives 7.
std::optional<std::int32_t> GunSelection::parsePrice(std::string_view text) {
    if (text.empty()) return std::nullopt;
    std::int64_t value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + (c - '0');
        // Checked after every digit, so the 64-bit value cannot overflow however long the text is;
        // "2147483648" is refused at its last digit.
        if (value > std::numeric_limits<std::int32_t>::max()) return std::nullopt;
    }
    return static_cast<std::int32_t>(value);
}

bool GunSelection::isMountUnlocked(int mount) {
    return keys::isSet(Prefs::get().getString(keys::mountUnlockKey(mount), keys::kFlagDefault));
}

// Mount 0 wraps to a huge index, so the one bounds check rejects it as well as mounts past the
// list.
SceneObject* GunSelection::lockOf(int mount) const {
    std::size_t k = static_cast<std::size_t>(mount - 1);
    return k < AllHorseLock.size() ? AllHorseLock[k].get() : nullptr;
}

void GunSelection::onStart() {
    if (ui::Text* t = txt_coins.get()) t->text = std::to_string(storedCoins());
    clickCounter = 1;
    // Stored before the loop below, which therefore hides the first mount's overlay too.
    Prefs::get().setString(keys::mountUnlockKey(1), keys::kTrue);
    // Overlays of locked mounts keep the visibility the scene gives them.
    for (std::size_t k = 0; k < AllHorseLock.size(); ++k)
        if (isMountUnlocked(static_cast<int>(k) + 1)) setActive(AllHorseLock[k], false);
}

void GunSelection::click_farward() { step(+1); }
void GunSelection::click_backward() { step(-1); }

void GunSelection::step(int direction) {
    menu_sounds::tick();  // on every press, also at the ends
    clickCounter += direction;
    // At either end the counter is put back and the view left as it was.
    if (clickCounter > kLastMount) {
        clickCounter = kLastMount;
        return;
    }
    if (clickCounter < 1) {
        clickCounter = 1;
        return;
    }
    showMount(clickCounter);
}

// Hides every model and overlay first, so whichever mount was on show before, just one remains.
void GunSelection::showMount(int mount) {
    for (auto& model : AllHorse3d) setActive(model, false);
    for (auto& overlay : AllHorseLock) setActive(overlay, false);
    std::size_t k = static_cast<std::size_t>(mount - 1);
    if (k < AllHorse3d.size()) setActive(AllHorse3d[k], true);
    SceneObject* overlay = lockOf(mount);
    if (overlay) overlay->setActive(!isMountUnlocked(mount));
    // Follows the overlay rather than the stored flag: a mount with no overlay can be played.
    bool overlayHidden = !overlay || !overlay->activeSelf();
    if (ui::Button* play = btn_play.get()) play->interactable = overlayHidden;
}

void GunSelection::Click_Unlock_Gun(std::string priceText) {
    std::optional<std::int32_t> price = parsePrice(priceText);
    if (!price) return;
    // A balance equal to the price is enough.
    if (storedCoins() < *price) {
        menu_sounds::click();
        setActive(Panel_Popup, true);
        return;
    }
    menu_sounds::unlocked();
    // The mount and its price are one change: a run killed at any moment
    // keeps both or neither.
    PrefsTransaction purchase(Prefs::get());
    purchase.setString(keys::mountUnlockKey(clickCounter), keys::kTrue);
    // With 500 coins and a price of 200, 300 is stored and also shown below.
    const std::int32_t balance = purchase.getInt(keys::kTotalCoins, keys::kTotalCoinsDefault) - *price;
    purchase.setInt(keys::kTotalCoins, balance);
    purchase.commit();
    if (SceneObject* overlay = lockOf(clickCounter)) overlay->setActive(false);
    if (ui::Text* t = txt_coins.get()) t->text = std::to_string(balance);
    if (ui::Button* play = btn_play.get()) play->interactable = true;
}

void GunSelection::Click_OK() {
    menu_sounds::click();
    setActive(Panel_Popup, false);
}

void GunSelection::Click_Play() {
    menu_sounds::click();
    // The choice goes into the shared level record before the scene change; that record must
    // already exist.
    MainScene::levelInfo->HouseNum(clickCounter);
    Loading::GoTo(scenes::kLevelSelection);
    Log::write("MainScene.levelInfo.HouseNum: " + std::to_string(clickCounter));
}

void GunSelection::Click_Back() {
    menu_sounds::click();
    Loading::GoTo(scenes::kMainMenu);
}

}  // namespace sr::game
