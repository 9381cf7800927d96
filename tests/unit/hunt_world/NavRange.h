#pragma once
// A small savanna for the spawner's and the animals' tests: flat ground
// 64 m across with its navmesh, a player, and animal templates carrying
// what a hunt animal carries (agent, clips, wandering, marker). Virtual
// clock, 60 frames a second.

#include <memory>
#include <string>
#include <vector>

#include "hunt/LevelManager.h"
#include "hunt/WanderingAI.h"
#include "menus/MainScene.h"
#include "platform/anim/Animation.h"
#include "platform/anim/ProceduralClips.h"
#include "platform/core/Engine.h"
#include "platform/core/Random.h"
#include "platform/nav/Navigation.h"
#include "platform/physics/Physics.h"
#include "run/LevelInfo.h"

namespace sr::test {

inline constexpr double kFrame = 1.0 / 60.0;

struct NavRange {
    Engine engine;
    Ref<SceneObject> player;
    std::vector<std::string> savedTargets = game::MainScene::levelInfo->Target;

    NavRange() {
        Random::seed(7);
        NavSystem::clearMeshCache();
        auto ground = SceneObject::create("Terrain");
        auto hf = std::make_shared<HeightField>(HeightField::flat(65, 65, 1.0f, {-32.0f, 0.0f, -32.0f}));
        auto* c = ground->addComponent<Collider>();
        c->shape = physics::ShapeKind::Terrain;
        c->terrain = hf;
        c->isStatic = true;
        auto* surface = ground->addComponent<NavMeshSurface>();
        surface->terrain = hf;
        surface->settings.tileSizeCells = 32;
        player = SceneObject::create("Rider");
        player->transform().setPosition({0.0f, 1.7f, -30.0f});
    }
    ~NavRange() {
        game::MainScene::levelInfo->Target = savedTargets;
        NavSystem::clearMeshCache();
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) engine.frame(kFrame);
    }
    void seconds(double s) { frames(int(s * 60.0 + 0.5)); }

    /// An inactive animal template, as the hunt scene holds one per species.
    Ref<SceneObject> animalTemplate(const std::string& name, const glm::vec3& at) {
        auto root = SceneObject::create(name);
        root->setTag("Enemy");
        root->transform().setPosition(at);
        root->setActive(false);
        auto* anim = root->addComponent<Animation>();
        anim->clips = anim::quadrupedClips({}, {"body"});
        auto* agent = root->addComponent<NavAgent>();
        agent->speed = 1.0f;
        agent->stoppingDistance = 0.3f;
        agent->acceleration = 8.0f;
        auto marker = SceneObject::create("Green_Cirle", root.get());
        marker->setActive(false);
        auto* wander = root->addComponent<game::WanderingAI>();
        wander->wanderRadius = 6.0f;
        wander->Player = player;
        wander->Green_Cirle = marker;
        return root;
    }

    /// Live copies of the animal templates (the templates stay inactive).
    std::vector<SceneObject*> copies() const {
        std::vector<SceneObject*> out;
        for (auto* w : engine.findAll<game::WanderingAI>(true))
            if (w->object().isLive()) out.push_back(&w->object());
        return out;
    }
};

}  // namespace sr::test
