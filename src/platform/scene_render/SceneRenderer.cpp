/*
 * Turns the live scene into one frame of renderer calls. Each draw first adopts the renderer, so
 * that meshes and sprites belong to it, then picks a camera, fills the frame description, and
 * draws the world, the widgets and the overlays in that order between beginFrame and endFrame. The
 * lens's view is kept in camera_ for the near fades and the distance split. Meshes come from the
 * cache, which uploads on first use, and scratch vectors are members refilled by one pass after
 * another, so a pass must finish with them before the next begins.
 */
#include "platform/scene_render/SceneRenderer.h"

#include <algorithm>
#include <chrono>
#include <cmath>

#include "platform/anim/DecalView.h"
#include "platform/anim/ModelView.h"
#include "platform/core/BackgroundPriority.h"
#include "platform/core/Engine.h"
#include "platform/core/ReturnFreedMemory.h"
#include "platform/core/Threads.h"
#include "platform/input/OnScreenJoystick.h"
#include "platform/input/TouchControls.h"
#include "platform/scene_render/DistantCopies.h"
#include "platform/scene_render/Light.h"
#include "platform/ui/Button.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/UiSystem.h"
#include "platform/ui/Widget.h"
#include "platform/window/Display.h"
#include "platform/window/RenderQuality.h"

namespace sr::render {

namespace {

// Sprite names that mean "a plain rounded shape": drawn from a signed
// distance (crisp at any size, with corners and shadow), not a picture.
bool isPlainShape(const std::string& sprite) { return sprite.empty() || sprite == "panel" || sprite == "button"; }

UiRect toUi(const ui::Rect& r) { return {r.min, r.max}; }

// The intersection of every masking ancestor's rect, if any masks.
std::optional<UiRect> clipOf(const ui::Widget& widget) {
    // No value means nothing masks, which differs from an empty rect, where everything is cut
    // away. The walk starts at the parent, so a widget's own mask cuts its descendants but not
    // itself. Masks spanning x 0..100 and 60..200 leave 60..100.
    std::optional<UiRect> clip;
    for (const ui::Widget* w = widget.parentWidget(); w; w = w->parentWidget()) {
        if (!w->mask) continue;
        const UiRect r = toUi(w->rect());
        clip = clip ? clip->intersect(r) : r;
    }
    return clip;
}

// The order of the tests is the priority: a disabled button looks disabled even while pressed, and
// a pressed one hides its hover.
ButtonState stateOf(const ui::Button& button) {
    if (!button.interactable) return ButtonState::Disabled;
    if (button.pressed) return ButtonState::Pressed;
    if (button.hovered) return ButtonState::Hover;
    return ButtonState::Normal;
}

// Center leaves the switch and shares the final return, so a value outside the enum is centred
// too.
HAlign alignOf(ui::TextAlign a) {
    switch (a) {
        case ui::TextAlign::Left: return HAlign::Left;
        case ui::TextAlign::Right: return HAlign::Right;
        case ui::TextAlign::Center: break;
    }
    return HAlign::Center;
}

/// The touch controls' objects while they are off screen (TouchControls.h):
/// their widgets and every widget beneath them are not drawn.
std::vector<const SceneObject*> hiddenTouchControls(Engine& engine) {
    // An empty list means nothing is hidden, which isWithin answers without walking up the
    // parents.
    std::vector<const SceneObject*> hidden;
    if (input::TouchControls::shown()) return hidden;
    for (OnScreenJoystick* stick : engine.findAll<OnScreenJoystick>()) hidden.push_back(&stick->object());
    return hidden;
}

// The walk begins with the object itself, so a root counts as within its own tree.
bool isWithin(const SceneObject& object, const std::vector<const SceneObject*>& roots) {
    if (roots.empty()) return false;
    for (const SceneObject* o = &object; o; o = o->parent())
        if (std::find(roots.begin(), roots.end(), o) != roots.end()) return true;
    return false;
}

// Hover brightens but stops at 1 per channel: 0.5 becomes 0.56, while 0.95 would reach 1.064 and
// is held at 1. Disabled also thins the alpha, so 0.8 becomes 0.44.
glm::vec4 tintFor(ButtonState state, glm::vec4 color) {
    switch (state) {
        case ButtonState::Hover: return {glm::min(glm::vec3(color) * 1.12f, glm::vec3(1.0f)), color.a};
        case ButtonState::Pressed: return {glm::vec3(color) * 0.80f, color.a};
        case ButtonState::Disabled: return {glm::vec3(color) * 0.6f, color.a * 0.55f};
        case ButtonState::Normal: break;
    }
    return color;
}

}  // namespace

SceneRenderer& SceneRenderer::instance() {
    static SceneRenderer renderer;
    return renderer;
}

SceneRenderer& SceneRenderer::install() {
    SceneRenderer& renderer = instance();
    window::Display::setSceneDrawer(
        [](Renderer& r, Engine& engine, glm::ivec2 framebuffer) { instance().draw(r, engine, framebuffer); });
    return renderer;
}

// This only queues the pictures; adopt registers them on the next draw. It can therefore be called
// before a renderer exists, and sprites_ keeps them for a later renderer.
void SceneRenderer::addSprites(std::vector<NamedSprite> sprites) {
    for (NamedSprite& s : sprites) sprites_.push_back(std::move(s));
}

void SceneRenderer::addSpritesMadeLater(std::vector<std::string> names, std::function<std::vector<NamedSprite>()> make) {
    // The empty future marks work not yet started; collectLateSprites launches it at the next
    // draw.
    late_.push_back({std::move(names), std::move(make), {}});
}

namespace {

// Whether a live widget of this frame shows one of `names`.
bool shownNow(const std::vector<std::string>& names) {
    // A matching sprite name is enough: a widget that is transparent or wholly clipped still
    // counts as showing it.
    for (ui::Widget* widget : ui::UiSystem::drawOrder()) {
        const ui::Image* image = widget->object().getComponent<ui::Image>();
        if (image && std::find(names.begin(), names.end(), image->sprite) != names.end()) return true;
    }
    return false;
}

}  // namespace

void SceneRenderer::collectLateSprites() {
    std::erase_if(late_, [this](LateSprites& late) {
        // An invalid future means the job has not been launched for this entry. The job gets a
        // copy of make, because the entry itself must keep one to run again for another renderer.
        if (!late.made.valid())
            late.made = std::async(kWorkerLaunch, [make = late.make] {
                runBehindForeground();  // the frames being drawn meanwhile come first
                std::vector<NamedSprite> sprites = make();
                // The drawing's big scratch buffers were freed, but this
                // worker's malloc arena would keep them resident: hand them back.
                returnFreedMemory();
                return sprites;
            });
        // A wait of zero seconds only polls, so the frame does not stall here.
        const bool done = late.made.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
        // An unfinished job that no widget needs is left for a later frame. If a widget shows one
        // of its names, control falls through to get(), which blocks until the pictures are ready,
        // so the widget is not drawn without its picture.
        if (!done && !shownNow(late.names)) return false;
        // Straight into the atlas, whose texture keeps them: no copy is held
        // here (the horse pictures are 2 MB); a new renderer has them made again.
        for (const NamedSprite& sprite : late.made.get()) renderer_->registerSprite(sprite.name, sprite.image);
        // The entry is parked with a fresh, empty future, so moving it back to late_ in adopt is
        // all it takes to launch the job again.
        madeLate_.push_back({std::move(late.names), std::move(late.make), {}});
        return true;
    });
}

void SceneRenderer::adopt(Renderer& renderer) {
    if (renderer_ != &renderer) {
        // A new display (headless screenshots open one late): its meshes and sprites start empty.
        renderer_ = &renderer;
        // The cached handles belong to the previous renderer, so they are forgotten rather than
        // destroyed through the new one.
        cache_.reset();
        staticBatches_.reset();
        cameraStack_.clear();
        spritesRegistered_ = 0;
        // Entries still in late_ stay there untouched: their jobs produce plain images, which will
        // be registered with whichever renderer is current when they finish.
        for (LateSprites& made : madeLate_) late_.push_back(std::move(made));
        madeLate_.clear();
    }
    // The counter goes on from the last draw: with 10 registered and 2 added since, only indices
    // 10 and 11 are sent. After a renderer change it starts at 0 and sends them all.
    for (; spritesRegistered_ < sprites_.size(); ++spritesRegistered_)
        renderer.registerSprite(sprites_[spritesRegistered_].name, sprites_[spritesRegistered_].image);
    if (!late_.empty()) collectLateSprites();
}

CameraLens* SceneRenderer::activeCamera(Engine& engine) {
    // Dead or disabled lenses go first, so the back of the stack is usable. When the top lens goes
    // away, the one seen before it takes over again.
    std::erase_if(cameraStack_, [](const Ref<CameraLens>& lens) { return !lens.alive() || !lens->isActiveAndEnabled(); });
    for (CameraLens* lens : engine.findAll<CameraLens>()) {
        // Only lenses not yet on the stack are pushed, so the order is that of first sight and the
        // newest one wins. Pushing them all each frame would lose that order.
        const bool known = std::any_of(cameraStack_.begin(), cameraStack_.end(),
                                       [lens](const Ref<CameraLens>& r) { return r.get() == lens; });
        if (!known) cameraStack_.push_back(Ref<CameraLens>(lens));
    }
    return cameraStack_.empty() ? nullptr : cameraStack_.back().get();
}

void SceneRenderer::draw(Renderer& renderer, Engine& engine, glm::ivec2 framebuffer) {
    // This must come before any drawing: the cached handles and registered sprites used below have
    // to belong to this renderer.
    adopt(renderer);
    stats_ = {};
    // The frame is a copy, so what the lens, the sun or a menu changes below does not leak into
    // the atmosphere of the next frame.
    FrameDesc frame = atmosphere;
    frame.timeSeconds = static_cast<float>(engine.time().unscaledTime);
    frame.renderScale = window::renderQuality().renderScale;
    frame.nearestUpscale = window::renderQuality().nearestUpscale;
    CameraLens* lens = activeCamera(engine);
    if (lens) {
        // A framebuffer of zero height keeps the last aspect instead of dividing by zero; 1920 by
        // 1080 gives about 1.78.
        lens->aspect = framebuffer.y > 0 ? static_cast<float>(framebuffer.x) / static_cast<float>(framebuffer.y) : lens->aspect;
        frame.camera = lens->view();
        camera_ = frame.camera;
        stats_.camera = true;
        const std::vector<Light*> lights = engine.findAll<Light>();
        if (!lights.empty()) {
            // One light is used, the last one found. With no light in the scene, the sun, shadow
            // and ambient values of atmosphere stand.
            const Light& sun = *lights.back();
            frame.sun.directionToSun = sun.directionToSun();
            frame.sun.color = sun.color;
            frame.sun.intensity = sun.intensity;
            frame.shadow.enabled = sun.shadows;
            frame.shadow.rangeMetres = sun.shadowRangeMetres;
            frame.ambient.sky = sun.ambientSky;
            frame.ambient.ground = sun.ambientGround;
        }
    } else {
        frame.drawSky = false;  // a menu: its UI paints the whole screen
        frame.shadow.enabled = false;
    }
    renderer.beginFrame(frame);
    if (lens) drawWorld(renderer, engine, *lens);
    drawUi(renderer);
    drawOverlays(renderer);
    renderer.endFrame();
    // Geometry of destroyed scenes goes back to the driver now and then, not every frame.
    if (++frames_ % 120 == 0) cache_.sweep(renderer);
}

void SceneRenderer::measureNearFades(Renderer& renderer, const std::vector<ModelView*>& views, const CameraLens& lens) {
    // The list holds only views that are less than fully opaque, so an empty list lets drawWorld
    // skip the parent walks altogether.
    nearFades_.clear();
    if (!lens.fadesNearViews) return;
    for (ModelView* view : views) {
        if (!view->model || view->nearFade.fromMetres <= 0.0f) continue;
        const MeshBounds bounds = renderer.meshBounds(cache_.model(renderer, view->model));
        const glm::mat4 world = view->transform().localToWorld();
        // The bounding sphere is carried into the world before measuring. Its radius grows by the
        // largest axis scale so that it still encloses an unevenly scaled model: radius 1.5 under
        // scales 1, 2, 1 counts as 3.
        const float opacity = nearFadeOpacity(view->nearFade, camera_.position, glm::vec3(world * glm::vec4(bounds.centre, 1.0f)),
                                              bounds.radius * maxAxisScale(world));
        if (opacity < 1.0f) nearFades_.emplace_back(&view->object(), opacity);
    }
}

float SceneRenderer::nearFadeOf(const SceneObject& object) const {
    // The nearest faded object up the chain decides, starting with the object itself. A model
    // parented to a faded one thus fades with it, even if it has no fade of its own.
    for (const SceneObject* o = &object; o; o = o->parent())
        for (const auto& [faded, opacity] : nearFades_)
            if (faded == o) return opacity;
    return 1.0f;
}

void SceneRenderer::drawWorld(Renderer& renderer, Engine& engine, const CameraLens& lens) {
    const std::vector<ModelView*> models = engine.findAll<ModelView>();
    measureNearFades(renderer, models, lens);
    for (ModelView* view : models) {
        if (!view->model) continue;
        const MeshHandle mesh = cache_.model(renderer, view->model);
        // Working on a copy keeps the fade out of the view's own options; otherwise the opacity
        // would stay lowered after the camera moves away. The smaller of the two opacities wins,
        // so a fade never makes a translucent view more solid.
        DrawOptions options = view->options;
        if (!nearFades_.empty()) options.opacity = std::min(options.opacity, nearFadeOf(view->object()));
        if (view->parts.empty()) {
            renderer.drawMesh(mesh, view->transform().localToWorld(), view->tint, options);
        } else {
            // scratch_ is refilled for each view and used at once by the next call.
            view->partMatrices(scratch_);
            renderer.drawModel(mesh, scratch_, view->tint, options);
        }
        ++stats_.models;
    }
    // Static meshes are gathered between begin and draw, so they reach the renderer after the
    // meshes drawn singly in the loop. Water is kept out of the batches because it has its own
    // draw call.
    staticBatches_.begin();
    for (MeshView* view : engine.findAll<MeshView>()) {
        if (!view->mesh) continue;
        ++stats_.meshes;
        if (view->options.staticBatch && !view->options.water) {
            staticBatches_.add(view->options, {view->mesh, view->transform().localToWorld(), view->tint});
            continue;
        }
        const MeshHandle mesh = cache_.mesh(renderer, view->mesh, view->objectName());
        if (view->options.water) renderer.drawWaterMesh(mesh, view->transform().localToWorld());
        else renderer.drawMesh(mesh, view->transform().localToWorld(), view->tint, view->options);
    }
    staticBatches_.draw(renderer);
    for (InstancedView* view : engine.findAll<InstancedView>()) {
        if (!view->mesh || !view->placements) continue;
        const MeshHandle mesh = cache_.mesh(renderer, view->mesh, view->objectName());
        ++stats_.instanced;
        if (!view->distantMesh) {
            renderer.drawInstanced(mesh, *view->placements, view->tint, view->options);
            continue;
        }
        // From here scratch_ holds the near copies; the model loop is done with it.
        splitCopiesByDistance(*view->placements, camera_, view->distantFromMetres, scratch_, farCopies_);
        renderer.drawInstanced(mesh, scratch_, view->tint, view->options);
        // The distant mesh is looked up, and so uploaded, only once some copy is far enough to
        // need it.
        if (!farCopies_.empty()) {
            const MeshHandle distant = cache_.mesh(renderer, view->distantMesh, view->objectName() + " (distant)");
            renderer.drawInstanced(distant, farCopies_, view->tint, view->options);
        }
    }
    for (BulletStreak* bullet : engine.findAll<BulletStreak>()) {
        const glm::vec3 at = bullet->transform().position(), along = bullet->transform().forward();
        if (bullet->drawRound) {
            renderer.drawBullet({.position = at, .direction = along, .streakLengthMetres = bullet->streakLengthMetres,
                                 .scale = bullet->scale});
        } else {
            // The tail lies one streak length behind the head: a round at z = 10 flying along +Z
            // with a 2.5 m streak has its tail at z = 7.5.
            renderer.drawStreak({.tail = at - along * bullet->streakLengthMetres, .head = at,
                                 .widthMetres = 0.012f * bullet->scale});
        }
    }
    for (BloodBurst* blood : engine.findAll<BloodBurst>())
        if (blood->spray().alive()) renderer.drawParticles(blood->spray().particles());
    // All views append to one list, which is then drawn with a single call.
    decals_.clear();
    for (DecalView* view : engine.findAll<DecalView>())
        if (view->fill) view->fill(decals_);
    if (!decals_.empty()) renderer.drawGroundDecals(decals_);
}

void SceneRenderer::drawUi(Renderer& renderer) {
    UiDrawList& ui = renderer.ui();
    // Draw on the canvas the widgets were laid out on (the same as the
    // framebuffer's unless the window and the drawable disagree in shape).
    ui.setCanvas(ui::Canvas::canvasSize());
    const std::vector<const SceneObject*> hidden = hiddenTouchControls(Engine::current());
    for (ui::Widget* widget : ui::UiSystem::drawOrder()) {
        SceneObject& object = widget->object();
        if (isWithin(object, hidden)) continue;
        const ui::Image* image = object.getComponent<ui::Image>();
        const ui::Text* text = object.getComponent<ui::Text>();
        const ui::Button* button = object.getComponent<ui::Button>();
        if (!image && !text) continue;
        const UiRect rect = toUi(widget->rect());
        const std::optional<UiRect> clip = clipOf(*widget);
        // A widget wholly outside its masks is skipped before it is counted or pushes a clip.
        if (clip && clip->intersect(rect).empty()) continue;
        // The matching popClip is at the end of the loop body. Any early exit added between the
        // two must pop as well, or the clip would carry over to later widgets.
        if (clip) ui.pushClip(*clip);
        ++stats_.widgets;

        // A fully transparent image draws neither a face nor a focus ring, but the widget's text
        // is still drawn.
        if (image && image->color.a > 0.0f) {
            const bool plain = isPlainShape(image->sprite);
            const ButtonState state = button ? stateOf(*button) : ButtonState::Normal;
            if (button && plain) {
                // A button's face: raised, with its state's look; its caption is a child Text.
                ui.button(rect, {.color = image->color, .cornerRadius = image->cornerRadius, .shadow = true}, state, "", {});
            } else if (plain && image->fill == ui::ImageFill::None) {
                ui.panel(rect, {.color = image->color, .cornerRadius = image->cornerRadius, .shadow = image->shadow});
            } else {
                // Pictures come here, and so do plain shapes with a partial fill, such as a bar,
                // which pass an empty sprite name. The tint is applied by hand because ui.image,
                // unlike ui.button, is given no state.
                ImageStyle style{.sprite = plain ? std::string_view{} : std::string_view{image->sprite},
                                 .color = button ? tintFor(state, image->color) : image->color,
                                 .fill = image->fill == ui::ImageFill::Horizontal ? FillMethod::Horizontal : FillMethod::None,
                                 .fillAmount = image->fillAmount,
                                 .cornerRadius = image->cornerRadius};
                // A pressed picture button sinks a little.
                const UiRect shown = state == ButtonState::Pressed ? UiRect::fromCentre(rect.centre(), rect.size() * 0.95f) : rect;
                // The shadow comes from a transparent panel of the full rect, drawn first so that
                // it lies beneath the image and keeps its size whatever the fill amount.
                if (image->shadow && plain)
                    ui.panel(rect, {.color = {0, 0, 0, 0}, .cornerRadius = image->cornerRadius, .shadow = true});
                ui.image(shown, style);
            }
            // The ring sits 6 units outside the face, and its corner radius grows by the same 6 so
            // that the two curves stay parallel: radius 12 gives a ring of 18.
            if (button && button->focused && button->interactable)
                ui.panel(rect.inset(-6.0f), {.color = {0, 0, 0, 0}, .cornerRadius = image->cornerRadius + 6.0f,
                                             .borderWidth = 4.0f, .borderColor = {1.0f, 0.86f, 0.35f, 0.95f}});
        }
        if (text && !text->text.empty()) {
            TextStyle style{.size = text->fontSize, .color = text->color, .bold = text->bold, .align = alignOf(text->align),
                            .wrap = text->wrap, .outline = text->outline};
            // Captions of disabled buttons fade with their face.
            const ui::Button* owner = button ? button : object.getComponentInParent<ui::Button>();
            // The factor matches the alpha factor in tintFor, so caption and picture fade alike.
            // The owner may be this object's button or one further up.
            if (owner && !owner->interactable) style.color.a *= 0.55f;
            ui.text(text->text, rect, style);
        }
        if (clip) ui.popClip();
    }
}

void SceneRenderer::drawOverlays(Renderer& renderer) {
    UiDrawList& ui = renderer.ui();
    // Both hooks are optional, and each may also return nothing for a frame. As they run after
    // drawUi, what they add comes after the widgets in the same draw list.
    if (banner) {
        if (std::optional<std::string> network = banner()) ui.banner({.network = *network});
    }
    if (adOverlay) {
        if (std::optional<AdOverlayState> ad = adOverlay())
            ui.adOverlay({.network = ad->network, .format = ad->format, .secondsLeft = ad->secondsLeft,
                          .title = ad->title});
    }
}

}  // namespace sr::render
