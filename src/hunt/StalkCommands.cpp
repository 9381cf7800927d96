// What the console reaches of the stalker's instruments: `binoculars
// [on|off]` (raise, lower, or ask), the noise meter's widgets and what it
// reads (`get AnimalSenses.riderNoise`, `.riderSound`, `.mostAlert`), the
// binoculars' view, and the horses' traits and breath (`get HorseTraits.*`,
// `get Horse.stamina`, `.winded`, `.staminaSeconds`).
#include "hunt/AnimalSenses.h"
#include "hunt/Binoculars.h"
#include "hunt/HorseTraits.h"
#include "hunt/HuntInit.h"
#include "hunt/NoiseMeter.h"
#include "platform/console/Console.h"
#include "platform/console/Registry.h"
#include "platform/console/Reply.h"
#include "platform/riding/Horse.h"

namespace sr::game {
namespace {

using console::Args;
using console::Json;
using console::Reply;
using console::Registry;
using console::toValue;

// The console's lower-case words for the rider's sound, apart from the HUD's capitalised ones.
// Still leaves the switch and shares the final return, which also catches a value outside the
// enum.
const char* riderSoundName(AnimalSenses::RiderSound s) {
    switch (s) {
        case AnimalSenses::RiderSound::Walk: return "walk";
        case AnimalSenses::RiderSound::Trot: return "trot";
        case AnimalSenses::RiderSound::Gallop: return "gallop";
        case AnimalSenses::RiderSound::Shot: return "shot";
        case AnimalSenses::RiderSound::Still: break;
    }
    return "still";
}

Json binocularsJson(const Binoculars& b) {
    Json reply = {{"raised", b.raised()}};
    // The range is null while the binoculars are lowered, so a reader can tell no reading from a
    // text.
    reply["range"] = b.raised() ? Json(b.rangeText()) : Json(nullptr);
    return reply;
}

}  // namespace

void registerStalkCommands(console::Console& c) {
    c.add("binoculars", "binoculars [on|off]", "raise or lower the binoculars (no argument: as they are)",
          [](const Args& a) {
              // Arguments are checked before the hunt is looked for, so a misspelt word gets the
              // usage line even when no binoculars exist.
              if (a.size() > 1 || (a.size() == 1 && a[0] != "on" && a[0] != "off"))
                  return Reply::failure("usage: binoculars [on|off]");
              Binoculars* b = Binoculars::instance;
              if (!b) return Reply::failure("no hunt");
              // Raise is called only when a word was given: true for "on", false for "off". With
              // no argument the test stops at the size, and the command just reports.
              if (a.size() == 1 && !b->Raise(a[0] == "on"))
                  return Reply::failure("the binoculars cannot be raised now");
              // The state is read after any change, so the reply shows the binoculars as they now
              // are.
              return Reply::success(binocularsJson(*b));
          });
}

// Two kinds of entry are made here: member() takes a pointer to a public field, while computed()
// takes a function that works the value out from the object, as needed for what is only reachable
// through a method.
void registerStalkMembers(Registry& r) {
    r.computed<AnimalSenses>("AnimalSenses", "riderNoise", [](AnimalSenses& s) { return toValue(s.riderNoise()); });
    // Passes through riderSoundName so the console gets a word and not an enum value.
    r.computed<AnimalSenses>("AnimalSenses", "riderSound",
                             [](AnimalSenses& s) { return toValue(riderSoundName(s.riderSound())); });
    // Null when no species is reported, otherwise a record pairing the species' name with its
    // awareness. The null check must come first, as the name is read through the pointer.
    r.computed<AnimalSenses>("AnimalSenses", "mostAlert", [](AnimalSenses& s) {
        const SpeciesRow* species = s.mostAlertSpecies();
        if (!species) return console::Value::of(nullptr);
        return console::Value::record({{"species", toValue(std::string(species->name))}, {"awareness", toValue(s.mostAlert())}});
    });
    r.member("NoiseMeter", "box", &NoiseMeter::box);
    r.member("NoiseMeter", "noiseFill", &NoiseMeter::noiseFill);
    r.member("NoiseMeter", "txt_noise", &NoiseMeter::txt_noise);
    r.member("NoiseMeter", "alertFill", &NoiseMeter::alertFill);
    r.member("NoiseMeter", "txt_alert", &NoiseMeter::txt_alert);
    r.member("Binoculars", "overlay", &Binoculars::overlay);
    r.member("Binoculars", "txt_range", &Binoculars::txt_range);
    r.computed<Binoculars>("Binoculars", "raised", [](Binoculars& b) { return toValue(b.raised()); });

    r.computed<HorseTraits>("HorseTraits", "mount", [](HorseTraits& t) { return toValue(t.mount()); });
    r.computed<HorseTraits>("HorseTraits", "applied", [](HorseTraits& t) { return toValue(t.applied()); });
    r.computed<HorseTraits>("HorseTraits", "noise", [](HorseTraits& t) { return toValue(t.noise()); });
    // Gathers one mount's figures into a single record; gallop is in metres per second and stamina
    // in seconds. The coat is copied into a string for the conversion.
    r.computed<HorseTraits>("HorseTraits", "traits", [](HorseTraits& t) {
        const MountTraits& m = t.traits();
        return console::Value::record({{"coat", toValue(std::string(m.coat))},
                                       {"gallop", toValue(m.gallopMetresPerSecond)},
                                       {"stamina", toValue(m.staminaSeconds)},
                                       {"noise", toValue(m.noise)}});
    });
    r.computed<Horse>("Horse", "stamina", [](Horse& h) { return toValue(h.stamina()); });
    r.computed<Horse>("Horse", "winded", [](Horse& h) { return toValue(h.winded()); });
    // A field of the horse, so it is registered directly, unlike the stamina and winded readings
    // above, which come from method calls.
    r.member("Horse", "staminaSeconds", &Horse::staminaSeconds);
}

}  // namespace sr::game
