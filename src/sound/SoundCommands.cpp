// `sounds`: the clips started since the last call, with their source and
// whether they could be heard (source enabled, volume above 0).
#include "platform/audio/AudioService.h"
#include "platform/console/Console.h"
#include "platform/console/Reply.h"
#include "sound/SoundInit.h"

namespace sr::game {

void registerSoundCommands(AudioService& audio, console::Console& console) {
    console.add("sounds", "sounds", "clips started since the last call, with their source and audibility",
                [&audio](const console::Args& a) {
                    if (!a.empty()) return console::Reply::failure("usage: sounds");
                    // Built here rather than with startedSoundsJson: replies keep the fields in this order.
                    console::Json list = console::Json::array();
                    for (const StartedSound& s : audio.takeStartedSounds())
                        list.push_back({{"clip", s.clip}, {"source", s.source}, {"audible", s.audible}});
                    return console::Reply::success(list);
                });
}

}  // namespace sr::game
