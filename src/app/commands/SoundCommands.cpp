// `sounds`: the clips started since the last call, with their source and
// whether they could be heard (source enabled, volume above 0); a sound
// placed in the world also says where and how it reached the listener.
#include <memory>

#include "app/Game.h"
#include "app/commands/Commands.h"
#include "platform/audio/AudioService.h"
#include "platform/console/Console.h"

namespace sr::app {
namespace {

// The run's audio output, when start-up has not installed one already: the
// recorder headless, the sound card in a window. It must exist before the
// first scene is built, because the music starts as soon as its source wakes.
std::unique_ptr<AudioService> g_ownedService;

void ensureAudioService(Game& game) {
    if (AudioService::current()) return;
    g_ownedService = std::make_unique<AudioService>(game.options().headless ? AudioOutput::Recorder : AudioOutput::Mixer);
    g_ownedService->attachTo(game.engine());
    // Closed before the scenes are torn down; their sources then find no device.
    game.engine().addHook(FramePhase::Shutdown, [] { g_ownedService.reset(); });
}

}  // namespace

void registerSoundCommands(Game& game) {
    ensureAudioService(game);
    console::Console::instance().add(
        "sounds", "sounds", "clips started since the last call, with their source and audibility",
        [](const console::Args& a) {
            if (!a.empty()) return console::Reply::failure("usage: sounds");
            AudioService* service = AudioService::current();
            if (!service) return console::Reply::success(console::Json::array());
            // The same shape the audio layer writes: clip, source, audible, and
            // for a sound placed in the world its position, pan and gain.
            return console::Reply::success(startedSoundsJson(service->takeStartedSounds()));
        });
}

}  // namespace sr::app
