// "LoadingScene": the title, a tip of the game mode in use and the progress
// bar that fills in 5 real seconds. The top of the screen stays clear for
// the banner.
#include "content/Scenes.h"
#include "content/scenes/HuntScene.h"
#include "content/scenes/LoadingTips.h"
#include "content/scenes/MenuWidgets.h"
#include "menus/Loading.h"
#include "run/SceneHandOff.h"
#include "run/SceneNames.h"

namespace sr::content {

using namespace menu;

void buildLoadingScene(Scene&) {
    buildManagers();
    if (game::SceneHandOff::SceneName == game::scenes::kHunt) prepareHuntWorld();  // made while the bar fills

    auto controller = SceneObject::create("Loading");
    auto* loading = controller->addComponent<game::Loading>();

    auto ui = canvas("Canvas");
    backdrop(*ui);
    label(*ui, "Title", "SAVANNA RIDER", {0.0f, 40.0f}, {1400.0f, 160.0f}, 120.0f, palette::kCream, true)
        ->outline = true;
    const std::vector<std::string>& tips = loadingTips(hunterModeChosen());
    ui::Text* tip = label(*ui, "Tip", tips.front(), {0.0f, -110.0f}, {1500.0f, 60.0f}, 40.0f, palette::kInk);
    loading->txt_tip = Ref<ui::Text>(tip);
    loading->tips = tips;

    auto bar = image(*ui, "ProgressBar", {0.0f, -260.0f}, {1200.0f, 56.0f}, {palette::kPanel, "panel", 28.0f, true});
    auto fillObject = fill(*bar, "progressFill", {palette::kGold, "panel", 22.0f}, {6.0f, 6.0f, 6.0f, 6.0f});
    auto* fillImage = fillObject->getComponent<ui::Image>();
    fillImage->fill = ui::ImageFill::Horizontal;
    fillImage->fillAmount = 0.0f;  // an empty bar: the 0-to-1 tween fills it
    label(*ui, "Loading", "Loading...", {0.0f, -330.0f}, {600.0f, 60.0f}, 44.0f, palette::kCream, true);
    loading->progressFill = Ref<ui::Image>(fillImage);
}

}  // namespace sr::content
