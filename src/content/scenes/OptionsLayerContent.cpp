// The per-scene pieces of the options layer: the Options buttons, the hunt's
// comfort piece (field of view, scope zoom, look, steering, grass, shot
// feedback) and the level selection's colour-blind cue.
#include "content/scenes/MenuWidgets.h"
#include "content/scenes/OptionsContent.h"
#include "hunt/Gameplay.h"
#include "menus/LevelSelection.h"
#include "options/HighlightCue.h"
#include "options/HuntComfort.h"
#include "options/OptionsScreen.h"
#include "options/TargetCue.h"
#include "hunt/WanderingAI.h"
#include "platform/anim/ModelView.h"
#include "platform/physics/Collider.h"
#include "platform/core/Engine.h"

namespace sr::content {
namespace {

using namespace menu;

template <class T>
T* inScene() {
    auto all = Engine::current().findAll<T>(true);
    for (T* c : all)
        if (!c->object().keptAcrossScenes() && !c->pendingDestroy()) return c;
    return nullptr;
}

SceneObject* findNamed(SceneObject& root, std::string_view name) {
    if (root.name() == name) return &root;
    for (auto& child : root.children())
        if (SceneObject* found = findNamed(*child, name)) return found;
    return nullptr;
}

/// The grass clumps: the hunt world's "Grass" object, a scene root.
SceneObject* grassOf() {
    for (auto& root : Engine::current().targetScene().roots())
        if (root->name() == "Grass") return root.get();
    return nullptr;
}

}  // namespace

ui::Button* addOptionsButton(SceneObject& parent, glm::vec2 position, glm::vec2 size) {
    // The one screen of the run, built with the first button that opens it; it outlives the button's scene.
    game::OptionsScreen* screen = &buildOptionsOverlay();
    ui::Button* b = button(parent, "btn_options", position, size, {palette::kBrown, "button", 30.0f, true}, "OPTIONS",
                           size.y * 0.45f);
    b->bind("Click_Options", screen, [screen] { screen->Click_Options(); });
    return b;
}

void buildHuntComfort(game::Gameplay& gameplay) {
    auto root = SceneObject::create("HuntComfort");
    auto* comfort = root->addComponent<game::HuntComfort>();
    comfort->playCamera = gameplay.FreeCamera;
    comfort->rider = gameplay.Rider;
    if (SceneObject* reticles = gameplay.Reticles.get()) {
        SceneObject* picture = reticles->findChild("Reticle");
        comfort->reticle = Ref<SceneObject>(picture ? picture : reticles);
    }
    comfort->grass = Ref<SceneObject>(grassOf());
    comfort->gunZoom = 2.0f;
    comfort->bowZoom = 1.4f;
    comfort->zoomEaseSeconds = 0.12f;
    comfort->assistConeDegrees = 5.0f;
    comfort->assistSlowest = 0.45f;
    comfort->steeringLookaheadSeconds = 1.2f;
    comfort->shotFeedbackSeconds = 2.5f;

    // The label sits just above the reticle, in the HUD: the hunt's panels cover it.
    SceneObject* reticles = gameplay.Reticles.get();
    Ref<SceneObject> holder = reticles ? Ref<SceneObject>(reticles) : canvas("ComfortCanvas");
    ui::Text* label = menu::label(*holder, "txt_shotFeedback", "", {0.0f, 150.0f}, {600.0f, 90.0f}, 64.0f,
                                  palette::kGold, true);
    label->outline = true;
    comfort->txt_shotFeedback = Ref<ui::Text>(label);
}

void buildTargetCues() {
    static const std::shared_ptr<const render::MeshData> pointer = game::TargetCue::pointerMesh(1.4f, 1.6f);  // big enough to read across the plain
    // The templates as well: a spawned copy takes its template's cue with its ring.
    for (game::WanderingAI* animal : Engine::current().findAll<game::WanderingAI>(true)) {
        SceneObject* ring = animal->Green_Cirle.get();
        if (!ring || ring->findChild("ColourCue")) continue;
        float top = 1.5f;
        if (auto* c = animal->object().getComponent<Collider>()) top = c->center.y + 0.5f * c->size.y;
        auto cue = SceneObject::create("ColourCue", ring);
        cue->setLayer(ring->layer());
        const glm::vec3 ringScale = ring->transform().localScale();
        cue->transform().setLocalPosition({0.0f, top + 1.0f, 0.0f});
        cue->transform().setLocalScale({1.0f / std::max(ringScale.x, 1e-3f), 1.0f, 1.0f / std::max(ringScale.z, 1e-3f)});
        auto* view = cue->addComponent<MeshView>();
        view->mesh = pointer;
        view->options.castShadow = false;
        view->options.doubleSided = true;
        view->setEnabled(false);
        cue->addComponent<game::TargetCue>()->view = Ref<MeshView>(view);
    }
}

void buildHighlightCue(game::LevelSelection& screen) {
    auto root = SceneObject::create("HighlightCue");
    auto* cue = root->addComponent<game::HighlightCue>();
    cue->cards = screen.allLevels;
    // A bold frame and a star: a shape that reads without colour.
    auto marker = group(*root, "cue", {0.0f, 0.0f}, {260.0f, 340.0f});
    const glm::vec4 ink = palette::kInk;
    image(*marker, "FrameTop", {0.0f, 164.0f}, {272.0f, 16.0f}, {ink});
    image(*marker, "FrameBottom", {0.0f, -164.0f}, {272.0f, 16.0f}, {ink});
    image(*marker, "FrameLeft", {-128.0f, 0.0f}, {16.0f, 344.0f}, {ink});
    image(*marker, "FrameRight", {128.0f, 0.0f}, {16.0f, 344.0f}, {ink});
    label(*marker, "Star", "\xE2\x98\x85", {0.0f, -105.0f}, {120.0f, 110.0f}, 96.0f, ink, true);
    marker->setActive(false);
    cue->cue = marker;
    cue->highlight = {66.0f / 255.0f, 245.0f / 255.0f, 54.0f / 255.0f, 1.0f};
}

void buildOptionsLayer() {
    buildOptionsOverlay();
    if (game::Gameplay* hunt = inScene<game::Gameplay>()) {
        buildHuntComfort(*hunt);
        buildTargetCues();
    }
    if (game::LevelSelection* levels = inScene<game::LevelSelection>()) buildHighlightCue(*levels);
}

}  // namespace sr::content
