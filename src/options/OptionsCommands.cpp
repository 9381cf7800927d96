// The options layer's wiring and its console commands (see OptionsInit.h).
//
// Console: `options get KEY`, `options set KEY VALUE`, `options list`,
// `options reset`; `scope on|off` holds the aim (scope zoom) as the right
// button or the left trigger would.
#include <memory>

#include "options/ApplyOptions.h"
#include "options/Captions.h"
#include "options/HighlightCue.h"
#include "options/HuntComfort.h"
#include "options/OptionsInit.h"
#include "options/OptionsScreen.h"
#include "options/OptionsStore.h"
#include "options/TargetCompass.h"
#include "platform/anim/ModelView.h"
#include "platform/audio/SoundSource.h"
#include "platform/console/Console.h"
#include "platform/console/Reply.h"
#include "platform/console/Registry.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/scene_render/SceneRenderer.h"
#include "platform/ui/Widget.h"
#include "platform/window/InputBindings.h"
#include "platform/window/Display.h"
#include "platform/window/InputFilter.h"
#include "platform/window/RenderQuality.h"
#include "platform/window/WindowInput.h"

namespace sr::game {
namespace {

using console::Args;
using console::Json;
using console::Reply;
using game::GameOptions;
using game::OptionsStore;

void applyGraphics(render::SceneRenderer& sceneRenderer, const GameOptions& o) {
    const window::RenderQuality quality = game::renderQualityOf(o.graphicsPreset);
    window::setRenderQuality(quality);
    sceneRenderer.atmosphere.shadow.mapSize = quality.shadowMapSize;
    sceneRenderer.atmosphere.shadow.softEdgeMetres = quality.shadowSoftEdgeMetres;
}

/// The window's own switches, applied when they change and once the window is open.
class WindowSwitches {
public:
    explicit WindowSwitches(OptionsWindow window) : window_(window), flagWins_(window.fullscreenFlag) {}
    void apply(const GameOptions& o) {
        window::Display& display = window_.display;
        if (window_.headless || !display.isOpen()) return;  // an offscreen screenshot display stays as it is
        const bool fullscreen = o.fullscreen || flagWins_;  // --fullscreen wins until the player switches
        if (!applied_ || fullscreen != fullscreen_) display.setFullscreen(fullscreen);
        if (!applied_ || o.vsync != vsync_) display.setVsync(o.vsync);
        fullscreen_ = fullscreen;
        vsync_ = o.vsync;
        applied_ = true;
    }
    bool applied() const { return applied_; }
    /// F11 or Alt+Enter: the other of what the window is now, kept as the option.
    void toggle(OptionsStore& store) {
        if (window_.headless || !window_.display.isOpen()) return;
        const bool wanted = !window_.display.fullscreen();
        flagWins_ = false;  // the player's own choice from now on
        if (store.options().fullscreen == wanted) apply(store.options());  // already the option (--fullscreen)
        else store.set("graphics.fullscreen", game::OptionJson(wanted));
    }

private:
    OptionsWindow window_;
    bool flagWins_ = false;
    // Until this is true the two values below are placeholders and say nothing about the display.
    bool applied_ = false;
    bool fullscreen_ = false;
    bool vsync_ = true;
};


// A change the disk refused is never answered as done: it holds for this
// run and is saved at the next chance (any later change, a retry now and
// then, the quit), but a restart now would lose it.
Reply savedOr(const OptionsStore& store, Reply done) {
    if (!store.unsaved()) return done;
    return Reply::failure("not saved: " + console::printable(store.unsavedCause(), 200) +
                          "; the change holds for this run but is not on disk");
}

Reply optionsCommand(OptionsStore* store, const Args& a) {
    const char* usage = "usage: options get KEY | set KEY VALUE | list | reset";
    if (a.empty()) return Reply::failure(usage);
    const std::string& sub = a[0];
    if (sub == "get") {
        if (a.size() != 2) return Reply::failure("usage: options get KEY");
        auto value = store->get(a[1]);
        if (!value) return Reply::failure("unknown option '" + console::printable(a[1]) + "'");
        return Reply::success(Json(*value));
    }
    if (sub == "set") {
        if (a.size() != 3) return Reply::failure("usage: options set KEY VALUE");
        if (auto err = store->setText(a[1], a[2])) return Reply::failure(console::printable(*err));
        return savedOr(*store, Reply::success(Json(*store->get(a[1]))));
    }
    if (sub == "list") {
        if (a.size() != 1) return Reply::failure("usage: options list");
        Json all = Json::object();
        for (const game::OptionSpec* s : game::optionSpecsInFileOrder()) all[s->key] = Json(*store->get(s->key));
        return Reply::success(all);
    }
    if (sub == "reset") {
        if (a.size() != 1) return Reply::failure("usage: options reset");
        store->replace(GameOptions());
        return savedOr(*store, Reply::success(nullptr));
    }
    return Reply::failure("unknown options command '" + console::printable(sub) + "'");
}

// The strings are the names the console knows these by, so renaming a C++ member need not change
// them. Plain fields are registered by member pointer, and values that need a call or a null check
// go through a lambda.
void registerMembers(console::Registry& r) {
    r.member<game::OptionsScreen>("OptionsScreen", "Panel_Options", &game::OptionsScreen::Panel_Options);
    r.member<game::OptionsScreen>("OptionsScreen", "pages", &game::OptionsScreen::pages);
    r.member<game::OptionsScreen>("OptionsScreen", "values", &game::OptionsScreen::values);
    r.member<game::OptionsScreen>("OptionsScreen", "txt_prompt", &game::OptionsScreen::txt_prompt);
    r.member<game::OptionsScreen>("OptionsScreen", "page", &game::OptionsScreen::page);
    r.member<game::OptionsScreen>("OptionsScreen", "capturing", &game::OptionsScreen::capturing);
    // Registering the button handlers themselves means the console opens and closes the screen by
    // the same path as a click, including the end of a running capture.
    r.operation<game::OptionsScreen>("OptionsScreen", "Click_Options", &game::OptionsScreen::Click_Options);
    r.operation<game::OptionsScreen>("OptionsScreen", "Click_OptionsBack", &game::OptionsScreen::Click_OptionsBack);
    r.member<game::Captions>("Captions", "box", &game::Captions::box);
    r.member<game::Captions>("Captions", "txt_captions", &game::Captions::txt_captions);
    r.member<game::HuntComfort>("HuntComfort", "playCamera", &game::HuntComfort::playCamera);
    r.member<game::HuntComfort>("HuntComfort", "reticle", &game::HuntComfort::reticle);
    r.member<game::HuntComfort>("HuntComfort", "txt_shotFeedback", &game::HuntComfort::txt_shotFeedback);
    r.computed<game::HuntComfort>("HuntComfort", "zoom",
                                  [](game::HuntComfort& c) { return console::toValue(c.zoom()); });
    r.computed<game::HuntComfort>("HuntComfort", "reticleSize", [](game::HuntComfort& c) {
        // The reticle reference may be empty and its object may lack a Widget; either case reads
        // as null.
        SceneObject* reticle = c.reticle.get();
        auto* w = reticle ? reticle->getComponent<ui::Widget>() : nullptr;
        return w ? console::toValue(w->size) : console::Value::of(nullptr);
    });
    r.computed<game::HuntComfort>("HuntComfort", "lastShotRegion",
                                  [](game::HuntComfort& c) { return console::toValue(c.lastShotRegion()); });
    // A camera's field of view, so the play and kill cameras can be told apart.
    r.addFacetProvider([](SceneObject& o, Component*, Json& out) {
        // An object without a lens gets no "fov" entry at all, not a null one.
        if (auto* lens = o.getComponent<CameraLens>()) out["fov"] = console::floatJson(lens->fovYDegrees);
    });
    const char* compass = "TargetCompass";
    r.member<game::TargetCompass>(compass, "strip", &game::TargetCompass::strip);
    r.member<game::TargetCompass>(compass, "pip", &game::TargetCompass::pip);
    r.member<game::TargetCompass>(compass, "txt_pip", &game::TargetCompass::txt_pip);
    r.member<game::TargetCompass>(compass, "txt_range", &game::TargetCompass::txt_range);
    r.computed<game::TargetCompass>(compass, "heading",
                                    [](game::TargetCompass& c) { return console::toValue(c.headingDegrees()); });
    r.computed<game::TargetCompass>(compass, "target", [](game::TargetCompass& c) {
        return console::toValue(c.target());
    });
    r.computed<game::TargetCompass>(compass, "bearing", [](game::TargetCompass& c) {
        // Null keeps "no target" apart from a real bearing of 0; distance below does the same.
        return c.hasTarget() ? console::toValue(c.targetBearing()) : console::Value::of(nullptr);
    });
    r.computed<game::TargetCompass>(compass, "distance", [](game::TargetCompass& c) {
        return c.hasTarget() ? console::toValue(c.targetDistance()) : console::Value::of(nullptr);
    });
    r.member<game::HighlightCue>("HighlightCue", "cue", &game::HighlightCue::cue);
    r.computed<game::HighlightCue>("HighlightCue", "card", [](game::HighlightCue& c) {
        return console::toValue(c.cuedCard());
    });
}

}  // namespace

// Only builds the path, without creating or checking anything. `dataDir` has no effect unless the
// run is headless.
std::filesystem::path optionsFileFor(bool headless, const std::filesystem::path& dataDir) {
    if (headless) return dataDir / kOptionsFileName;
    return defaultOptionsDir() / kOptionsFileName;
}

void initOptions(OptionsStore& options, Engine& engine, render::SceneRenderer& sceneRenderer, OptionsWindow window,
                 console::Console& c, console::Registry& registry) {
    auto windowSwitches = std::make_shared<WindowSwitches>(window);
    // The volume sliders: every voice's gain is the source's own volume times the mix.
    SoundSource::setBusGain([](std::string_view source) { return game::busGain(OptionsStore::values(), source); });
    auto applyAll = [windowSwitches, &sceneRenderer](const GameOptions& o) {
        game::HuntRules::mode = o.gameMode;
        SoundSource::refreshBusGains();
        game::applyBindings(o);
        game::applyTouchControls(o);
        applyGraphics(sceneRenderer, o);
        windowSwitches->apply(o);
    };
    applyAll(options.options());
    options.addListener(applyAll);
    // The window opens after start-up: its switches apply at its first frame.
    engine.addHook(FramePhase::Input, [windowSwitches, &options] {
        if (!windowSwitches->applied()) windowSwitches->apply(options.options());
    });
    // Through the run's store: a key pressed once this run's game has gone does nothing.
    window::WindowInput::setFullscreenToggle([windowSwitches, store = &options] {
        if (OptionsStore::current() == store) windowSwitches->toggle(*store);
    });
    registerMembers(registry);

    c.add("options", "options get KEY | set KEY VALUE | list | reset",
          "the player's options (their own file, never the progress store)",
          [store = &options](const Args& a) { return optionsCommand(store, a); });
    c.add("scope", "scope on|off", "hold or let go of aim (scope zoom), as the right button or left trigger",
          [](const Args& a) {
              if (a.size() != 1 || (a[0] != "on" && a[0] != "off")) return Reply::failure("usage: scope on|off");
              window::InputFilter::setAiming(a[0] == "on");
              return Reply::success(a[0] == "on");
          });
}

}  // namespace sr::game
