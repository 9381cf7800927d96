// `sounds`: the clips started since the last call, with their source and
// whether they could be heard (source enabled, volume above 0); a sound
// placed in the world also says where and how it reached the listener.
#include "platform/audio/AudioService.h"
#include "platform/console/Console.h"
#include "platform/console/Reply.h"
#include "sound/SoundInit.h"

namespace sr::game {

void registerSoundCommands(AudioService& audio, console::Console& console) {
    console.add("sounds", "sounds", "clips started since the last call, with their source and audibility",
                [&audio](const console::Args& a) {
                    if (!a.empty()) return console::Reply::failure("usage: sounds");
                    // The same shape the audio layer writes: clip, source, audible, and
                    // for a sound placed in the world its position, pan and gain.
                    return console::Reply::success(startedSoundsJson(audio.takeStartedSounds()));
                });
}

}  // namespace sr::game
