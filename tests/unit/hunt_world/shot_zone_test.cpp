// Shot zones read from every species' own model: shots at points taken from
// each model's parts (the head's middle from the side, a foreleg's shin from
// the side, the chest and the rump from below and above) land in the zone
// the part and the chest rule give; a shot follows the parts as they are
// posed, not as they were built; a line through the collider's air still
// names the nearest part.
#include <gtest/gtest.h>

#include <limits>
#include <memory>

#include "content/art/Species.h"
#include "platform/anim/ModelView.h"
#include "platform/core/Engine.h"
#include "run/ShotZone.h"
#include "run/SpeciesTable.h"

using namespace sr;
using game::ShotZone;

namespace {

struct Extent {
    glm::vec3 lo{std::numeric_limits<float>::max()}, hi{std::numeric_limits<float>::lowest()};
    glm::vec3 middle() const { return 0.5f * (lo + hi); }
};

Extent extentOf(const render::MeshData& mesh) {
    Extent e;
    for (const glm::vec3& p : mesh.positions) {
        e.lo = glm::min(e.lo, p);
        e.hi = glm::max(e.hi, p);
    }
    return e;
}

struct AnimalOnStage {
    Ref<SceneObject> root;
    ModelView* view = nullptr;
    std::shared_ptr<const render::Model> model;

    explicit AnimalOnStage(std::string_view species) {
        model = std::make_shared<const render::Model>(*art::buildAnimal(species));
        root = SceneObject::create(std::string(species));
        root->transform().setPosition({5.0f, 1.0f, -3.0f});
        root->transform().setLocalEulerAngles({0.0f, 30.0f, 0.0f});  // not the model's own axes
        view = ModelView::attach(*root, model);
    }
    int part(std::string_view name) const {
        for (std::size_t i = 0; i < model->parts.size(); ++i)
            if (model->parts[i].name == name) return static_cast<int>(i);
        return -1;
    }
    SceneObject& partObject(std::string_view name) const { return *view->parts[std::size_t(part(name))]; }
    /// A point in a part's own space, in the world.
    glm::vec3 world(std::string_view name, glm::vec3 local) const {
        return glm::vec3(partObject(name).transform().localToWorld() * glm::vec4(local, 1.0f));
    }
    /// A direction in the animal's frame, in the world.
    glm::vec3 axis(glm::vec3 local) const { return root->transform().rotation() * local; }
    ShotZone shoot(glm::vec3 at, glm::vec3 localDirection) const {
        return game::resolveShotZone(*root, at, axis(localDirection)).value_or(ShotZone::Body);
    }
};

const char* nameOf(ShotZone z) { return game::zoneName(z).data(); }

}  // namespace

TEST(ShotZones, KnownPointsOnEverySpeciesLandInTheirZones) {
    Engine engine;
    const glm::vec3 fromLeft{1.0f, 0.0f, 0.0f}, up{0.0f, 1.0f, 0.0f}, down{0.0f, -1.0f, 0.0f};
    for (const game::SpeciesRow& row : game::kSpeciesTable) {
        SCOPED_TRACE(std::string(row.name));
        AnimalOnStage a(row.name);
        const Extent body = extentOf(a.model->parts[std::size_t(a.part("body"))].mesh);
        const Extent head = extentOf(a.model->parts[std::size_t(a.part("head"))].mesh);
        const Extent leg = extentOf(a.model->parts[std::size_t(a.part("leg_fl"))].mesh);
        const glm::vec3 half = 0.5f * (body.hi - body.lo);
        struct Case {
            const char* what;
            glm::vec3 at;
            glm::vec3 direction;
            ShotZone zone;
        } cases[] = {
            {"the head's middle from the side", a.world("head", head.middle()), fromLeft, ShotZone::Head},
            {"the left foreleg's shin from the side",
             a.world("leg_fl", {leg.middle().x, leg.lo.y + 0.3f * (leg.hi.y - leg.lo.y), leg.middle().z}), fromLeft,
             ShotZone::Leg},
            {"the chest from below", a.world("body", body.middle() + glm::vec3(0.0f, 0.0f, 0.6f * half.z)), up,
             ShotZone::HeartLungs},
            {"the rump from above", a.world("body", body.middle() - glm::vec3(0.0f, 0.0f, 0.5f * half.z)), down,
             ShotZone::Body},
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(c.what);
            EXPECT_STREQ(nameOf(a.shoot(c.at, c.direction)), nameOf(c.zone));
        }
    }
}

TEST(ShotZones, TheChestRuleAndTheNamesOfTheZones) {
    struct Case {
        glm::vec3 fromMiddle;
        ShotZone zone;
    } cases[] = {
        {{0.0f, -0.2f, 0.5f}, ShotZone::HeartLungs},  // low in the front of the body
        {{0.0f, 0.2f, 0.5f}, ShotZone::Body},         // the back above it
        {{0.0f, -0.2f, 0.1f}, ShotZone::Body},        // low, but behind the chest
        {{0.0f, -0.2f, -0.8f}, ShotZone::Body},       // the belly at the back
    };
    for (const Case& c : cases) EXPECT_EQ(game::bodyZone(c.fromMiddle, 1.0f), c.zone);
    EXPECT_EQ(game::zoneName(ShotZone::HeartLungs), "heart-lungs");
    EXPECT_EQ(game::zoneLabel(ShotZone::HeartLungs), "HEART");
    EXPECT_EQ(game::zoneLabel(ShotZone::Leg), "LEG");
}

TEST(ShotZones, AShotFollowsThePartsAsPosedAndNamesTheNearestPartThroughAir) {
    Engine engine;
    AnimalOnStage zebra("Zebra");
    const Extent head = extentOf(zebra.model->parts[std::size_t(zebra.part("head"))].mesh);
    const glm::vec3 headMiddle = zebra.world("head", head.middle());
    ASSERT_EQ(zebra.shoot(headMiddle, {1.0f, 0.0f, 0.0f}), ShotZone::Head);

    // The head lowered (as a grazing pose would): the same line now passes above it, through air; the part
    // nearest to it is still named, and it is no longer the head's middle that decides.
    SceneObject& neck = zebra.partObject("neck");
    neck.transform().setLocalEulerAngles({80.0f, 0.0f, 0.0f});
    const std::optional<ShotZone> through = game::resolveShotZone(*zebra.root, headMiddle, zebra.axis({1, 0, 0}));
    ASSERT_TRUE(through.has_value());

    // Shot where the head is now, it is the head again.
    const glm::vec3 lowered = zebra.world("head", head.middle());
    ASSERT_GT(glm::distance(lowered, headMiddle), 0.3f);
    EXPECT_EQ(zebra.shoot(lowered, {1.0f, 0.0f, 0.0f}), ShotZone::Head);

    // An object without model parts has no zones to read.
    auto rock = SceneObject::create("Rock");
    EXPECT_FALSE(game::resolveShotZone(*rock, glm::vec3(0.0f), glm::vec3(1.0f, 0.0f, 0.0f)).has_value());
}
