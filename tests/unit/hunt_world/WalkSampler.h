#pragma once
// Watches a full level's herds as a player would: the real hunt world (map,
// navmesh, one copy of every species), the rider waiting at his start, every
// animal looked at once a second of game time. A "Walk-second" is a look at
// which the animal plays "Walk"; it is a standing one when the animal got
// less than 0.1 m (over the ground) from where the previous look found it.
// Headless, on the virtual clock at 60 frames a second.

#include <algorithm>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "content/Scenes.h"
#include "content/scenes/HuntScene.h"
#include "run/LevelCatalogue.h"
#include "hunt/WanderingAI.h"
#include "menus/MainScene.h"
#include "platform/anim/Animation.h"
#include "platform/core/Engine.h"
#include "platform/core/Random.h"
#include "platform/input/Input.h"

namespace sr::test {

struct WalkFigures {
    int walkSeconds = 0;
    int standingWalkSeconds = 0;
    int longestStandingWalk = 0;      ///< most standing Walk-seconds in a row, any animal
    std::string longestStander;       ///< the animal that stood that long

    double standingShare() const { return walkSeconds ? double(standingWalkSeconds) / walkSeconds : 0.0; }
};

inline WalkFigures sampleWalking(std::uint64_t seed, int seconds) {
    constexpr double kFrame = 1.0 / 60.0;
    constexpr float kStandingMetres = 0.1f;
    std::vector<std::string> savedTargets = game::MainScene::levelInfo->Target;
    game::MainScene::levelInfo->Target.assign(game::kAllSpecies.begin(), game::kAllSpecies.end());
    WalkFigures out;
    {
        Engine engine;
        Random::seed(seed);
        Input::reset();
        Input::install(engine);
        engine.registerScene("GamePlay", [](Scene&) {
            content::buildEventHub();
            content::HuntWorld world = content::buildHuntWorld();
            world.horses[0]->setActive(true);   // what the hunt controller does for mount 1
        });
        engine.loadSceneNow("GamePlay");
        struct Seen {
            glm::vec2 at;
            int standing = 0;
        };
        std::map<const SceneObject*, Seen> seen;
        for (int s = 0; s < seconds; ++s) {
            for (int f = 0; f < 60; ++f) engine.frame(kFrame);
            for (game::WanderingAI* w : engine.findAll<game::WanderingAI>(true)) {
                const SceneObject& animal = w->object();
                if (!animal.isLive()) continue;
                const glm::vec3 p = animal.transform().position();
                const glm::vec2 here(p.x, p.z);
                auto it = seen.find(&animal);
                if (it == seen.end()) {
                    seen.emplace(&animal, Seen{here});
                    continue;
                }
                Seen& last = it->second;
                const auto* anim = animal.getComponent<Animation>();
                const bool walking = anim && anim->currentClip() == "Walk";
                const bool standing = walking && glm::distance(here, last.at) < kStandingMetres;
                out.walkSeconds += walking;
                out.standingWalkSeconds += standing;
                last.standing = standing ? last.standing + 1 : 0;
                if (last.standing > out.longestStandingWalk) {
                    out.longestStandingWalk = last.standing;
                    out.longestStander = animal.name();
                }
                last.at = here;
            }
        }
        Input::reset();
    }
    game::MainScene::levelInfo->Target = savedTargets;
    return out;
}

}  // namespace sr::test
