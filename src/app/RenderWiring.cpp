// What the scene renderer is handed by the app: the ad overlay and banner
// (the ad host is game code the platform cannot reach), the content's
// sprites, and the window's routing of background and cover clicks.
#include "app/RenderWiring.h"

#include "ads/AdsHost.h"
#include "content/art/Horses.h"
#include "content/art/Sprites.h"
#include "platform/core/Engine.h"
#include "platform/scene_render/SceneRenderer.h"
#include "platform/input/SdlInput.h"
#include "platform/window/WindowInput.h"

namespace sr::app {
namespace {

render::NamedSprite sprite(std::string name, const art::Image& img) {
    render::Rgba8Image out;
    out.width = img.width;
    out.height = img.height;
    out.pixels = img.pixels;
    return {std::move(name), std::move(out)};
}

}  // namespace

render::SceneRenderer& wireRendering(const std::shared_ptr<game::AdsHost>& ads) {
    render::SceneRenderer& scene = render::SceneRenderer::install();
    // The renderer and the window's handlers outlive a Game: they hold the host weakly.
    std::weak_ptr<game::AdsHost> weak = ads;
    scene.adOverlay = [weak]() -> std::optional<render::AdOverlayState> {
        auto host = weak.lock();
        if (!host || !host->running()) return std::nullopt;
        auto o = host->simulation().overlay();
        if (!o) return std::nullopt;
        return render::AdOverlayState{o->network, o->format, static_cast<float>(o->countdownSeconds), o->title};
    };
    scene.banner = [weak]() -> std::optional<std::string> {
        auto host = weak.lock();
        if (!host || !host->running()) return std::nullopt;
        if (!host->simulation().bannerRect(1920.0f, 1080.0f)) return std::nullopt;
        return std::string("primary");
    };
    // The horse pictures are drawn in software (about 100 ms): on a worker
    // thread from the first draw of a display, so the first frame does not
    // wait for them and a headless run without screenshots never pays.
    std::vector<std::string> horses;
    for (int n = 1; n <= static_cast<int>(art::kHorseCoats.size()); ++n) horses.push_back("horse_" + std::to_string(n));
    scene.addSpritesMadeLater(horses, [horses] {
        std::vector<render::NamedSprite> sprites;
        for (std::size_t i = 0; i < horses.size(); ++i)
            sprites.push_back(sprite(horses[i], art::horseThumbnail(art::kHorseCoats[i], 256)));
        return sprites;
    });

    window::WindowInput::setBackgroundHandler([weak](bool background) {
        if (auto host = weak.lock()) host->setInBackground(background);
    });
    window::WindowInput::setPointerCapturedCheck([] { return SdlInput::mouseCaptured(); });
    window::WindowInput::setCoverClick([weak] {
        if (auto host = weak.lock(); host && host->running()) host->simulation().closeFromOverlay();
    });
    return scene;
}

}  // namespace sr::app
