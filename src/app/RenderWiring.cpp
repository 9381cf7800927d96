// What the scene renderer is handed by the app: the ad overlay and banner
// (the ad host is game code the platform cannot reach), the content's
// sprites, and the window's routing of background and cover clicks.
#include "app/RenderWiring.h"

#include "ads/AdsHost.h"
#include "content/art/Horses.h"
#include "content/art/Sprites.h"
#include "platform/core/Engine.h"
#include "platform/render/scene/SceneRenderer.h"
#include "platform/input/SdlInput.h"
#include "platform/window/WindowInput.h"

namespace sr::app {
namespace {

render::NamedSprite sprite(std::string name, const art::Image& img) {
    render::Rgba8Image out;
    out.width = img.w;
    out.height = img.h;
    out.pixels = img.rgba;
    return {std::move(name), std::move(out)};
}

}  // namespace

void wireRendering() {
    render::SceneRenderer& scene = render::SceneRenderer::install();
    scene.adOverlay = []() -> std::optional<render::AdOverlayState> {
        game::AdsHost* host = game::AdsHost::current();
        if (!host || !host->running()) return std::nullopt;
        auto o = host->simulation().overlay();
        if (!o) return std::nullopt;
        return render::AdOverlayState{o->network, o->format, static_cast<float>(o->countdownSeconds), o->title};
    };
    scene.banner = []() -> std::optional<std::string> {
        game::AdsHost* host = game::AdsHost::current();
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

    window::WindowInput::setBackgroundHandler([](bool background) {
        if (game::AdsHost* host = game::AdsHost::current()) host->setInBackground(background);
    });
    window::WindowInput::setPointerCapturedCheck([] { return SdlInput::mouseCaptured(); });
    window::WindowInput::setCoverClick([] {
        if (game::AdsHost* host = game::AdsHost::current(); host && host->running()) host->simulation().closeFromOverlay();
    });
}

}  // namespace sr::app
