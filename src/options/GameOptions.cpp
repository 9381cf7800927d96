#include "options/GameOptions.h"

namespace sr::game {

Bindings standardBindings() {
    Bindings b;
    for (int i = 0; i < window::kGameActionCount; ++i) {
        const window::ActionInfo& info = window::actionInfo(static_cast<window::GameAction>(i));
        b[i] = {info.standardKey, info.standardPad};
    }
    return b;
}

float busGain(const GameOptions& options, std::string_view sourceName) {
    // With master at 0.5 and music at 0.4, the "music" source gets 0.2; a source of any other name
    // follows the effects volume.
    return options.masterVolume * (sourceName == "music" ? options.musicVolume : options.effectsVolume);
}

window::RenderQuality renderQualityOf(GraphicsPreset preset) {
    switch (preset) {
        // Low's 512-texel map is soft enough with one tap everywhere. Its
        // stretch takes the nearest texel: blending cost as much as a layer of
        // the world on two software cores, and ate most of what the smaller
        // view saved. At 0.6 the world is about a third of the window's pixels.
        case GraphicsPreset::Low:
            return {.shadowMapSize = 512,
                    .grassDensity = 0.35f,
                    .renderScale = 0.6f,
                    .shadowSoftEdgeMetres = 0.0f,
                    .nearestUpscale = true};
        case GraphicsPreset::Medium: return {.shadowMapSize = 1024, .grassDensity = 0.65f, .renderScale = 0.85f};
        case GraphicsPreset::High: break;
    }
    return {};  // the look the game was tuned for
}

const char* presetName(GraphicsPreset preset) {
    switch (preset) {
        case GraphicsPreset::Low: return "low";
        case GraphicsPreset::Medium: return "medium";
        case GraphicsPreset::High: break;
    }
    return "high";
}

}  // namespace sr::game
