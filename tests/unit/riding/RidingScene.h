#pragma once
// A small range for the riding package's tests: flat ground 80 m across, a
// camera, and builders for targets, a gun, a bow with its arrow template.
// Run on the engine's virtual clock (60 frames a second).

#include <memory>
#include <string>

#include "platform/anim/ModelView.h"
#include "platform/core/Engine.h"
#include "platform/physics/Physics.h"
#include "platform/riding/Riding.h"

namespace sr::test {

inline constexpr double kFrame = 1.0 / 60.0;
inline constexpr int kGroundLayer = 8;
inline const glm::quat kIdentity{1.0f, 0.0f, 0.0f, 0.0f};

struct Range {
    Engine engine;
    Ref<SceneObject> ground;

    Range() {
        riding::installWeaponSteps(riding::packageWeaponSteps());
        ground = SceneObject::create("Terrain");
        ground->setLayer(kGroundLayer);
        auto* c = ground->addComponent<Collider>();
        c->shape = physics::ShapeKind::Terrain;
        c->terrain = std::make_shared<HeightField>(HeightField::flat(81, 81, 1.0f, {-40.0f, 0.0f, -40.0f}));
        c->isStatic = true;
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) engine.frame(kFrame);
    }
    void seconds(double s) { frames(int(s * 60.0 + 0.5)); }

    /// A standing target: a root tagged "Enemy" with a box collider of `size` resting on the ground.
    Ref<SceneObject> target(const std::string& name, const glm::vec3& at, const glm::vec3& size = {1.0f, 1.6f, 2.0f}) {
        auto root = SceneObject::create(name);
        root->setTag("Enemy");
        root->transform().setPosition(at);
        auto* c = root->addComponent<Collider>();
        c->size = size;
        c->center = {0.0f, size.y * 0.5f, 0.0f};
        root->addComponent<Stats>();
        root->addComponent<DamageReceiver>();
        return root;
    }

    /// An arrow as the bow copies it: inactive, kinematic until shot, out of every ray's way.
    Ref<SceneObject> arrowTemplate(bool withBody = true) {
        auto a = SceneObject::create("Arrow");
        a->setLayer(physics::kIgnoreRaycastLayer);
        a->setActive(false);
        auto* c = a->addComponent<Collider>();
        c->size = {0.03f, 0.03f, 0.76f};
        if (withBody) {
            auto* b = a->addComponent<RigidBody>();
            b->mass = 0.1f;
            b->isKinematic = true;
            b->useGravity = false;
            b->continuousCollision = true;
        }
        a->addComponent<Arrow>();
        return a;
    }

    struct Shooter {
        Ref<SceneObject> root, camera;
        Aimer* aimer = nullptr;
        Gun* gun = nullptr;
        Bow* bow = nullptr;
    };

    /// A hunter standing at `at` looking along +Z: the camera 4 m behind and
    /// 1.5 m above his hands, gun and bow in hand (both live).
    Shooter shooter(const glm::vec3& at, bool arrowsWithBody = true) {
        Shooter s;
        s.camera = SceneObject::create("Camera");
        s.camera->addComponent<CameraLens>();
        s.camera->transform().setPosition(at + glm::vec3(0.0f, 1.5f, -4.0f));
        s.root = SceneObject::create("Rider");
        s.root->setLayer(physics::kIgnoreRaycastLayer);
        s.root->transform().setPosition(at);
        auto origin = SceneObject::create("AimOrigin", s.root.get());
        origin->transform().setLocalPosition({0.0f, 1.5f, 0.0f});
        s.aimer = s.root->addComponent<Aimer>();
        s.aimer->aimCamera = s.camera;
        s.aimer->aimOrigin = origin;
        s.aimer->aimLayers = physics::kDefaultRaycastLayers;

        auto rifle = SceneObject::create("Rifle", s.root.get());
        rifle->transform().setLocalPosition({0.2f, 1.5f, 0.3f});
        s.gun = rifle->addComponent<Gun>();

        auto tmpl = arrowTemplate(arrowsWithBody);
        auto bowObject = SceneObject::create("Bow", s.root.get());
        bowObject->transform().setLocalPosition({-0.2f, 1.5f, 0.3f});
        s.bow = bowObject->addComponent<Bow>();
        s.bow->arrowTemplate = tmpl;
        frames(1);   // the bow starts and nocks its first arrow
        return s;
    }

    /// Points the camera so its middle ray meets `point`.
    static void aim(Shooter& s, const glm::vec3& point) { s.camera->transform().lookAt(point); }
};

}  // namespace sr::test
