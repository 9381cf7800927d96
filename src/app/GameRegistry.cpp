// What the console reaches in the game's classes: members for `get`,
// operations for `call`, editor values for `--set`. Registered here, not in
// the game classes.
#include "app/Game.h"
#include "app/registry/Registries.h"
#include "menus/Loading.h"
#include "menus/MainScene.h"
#include "platform/console/Registry.h"
#include "run/EventManager.h"
#include "run/LevelInfo.h"

namespace sr::app {

using console::Value;
using console::toValue;

// Builds the record afresh on each call from the getters and the public fields, so a script sees
// the level as it stands at that moment. The string keys are what scripts spell out, independent
// of the C++ names.
Value levelInfoValue(const game::LevelInfo& l) {
    return Value::record({
        {"LevelNum", toValue(l.LevelNum())},
        {"HouseNum", toValue(l.HouseNum())},
        {"EnvironmentNum", toValue(l.environmentNumForInspection())},
        {"Time", toValue(l.Time())},
        {"ObjectiveSummery", toValue(l.ObjectiveSummery())},
        {"KillCounter", toValue(l.KillCounter())},
        {"Target", toValue(l.Target)},
        {"MaxLevel", toValue(l.MaxLevel())},
        {"total_bullet", toValue(l.total_bullet)},
    });
}

// The register helpers called at the end take no argument, so the registry is not handed on to
// them.
void registerGameMembers() {
    auto& r = console::Registry::instance();
    // The lambda dereferences levelInfo when it runs, not here, so registering needs no level yet;
    // it must point to one by the time the value is read.
    r.staticValue("MainScene.levelInfo", [] { return levelInfoValue(*game::MainScene::levelInfo); });
    r.staticValue("Loading.SceneName", [] { return toValue(game::Loading::SceneName); });
    r.component<game::MainScene>("MainScene");
    r.component<game::Loading>("Loading");
    r.component<game::EventManager>("EventManager");
    registerMenusMembers();
    registerHuntMembers();
    registerSoundMembers();
    registerAdsMembers();
    registerGameplayMembers();
}

}  // namespace sr::app
