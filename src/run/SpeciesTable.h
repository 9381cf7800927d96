#pragma once
// SpeciesTable: the huntable animals, one row each, in catalogue order.
//
// A row holds what the game knows of a species apart from its looks: the
// exact name (case-sensitive: level targets, the hunt's templates and the
// art's builders all spell it this way), how it lives on the savanna, its
// senses (read only by the Hunter mode's animal senses, hunt/AnimalSenses)
// and the call it makes: three species call in every game (the lioness, the
// elephant, the zebra); in Hunter mode every other species with a voice
// calls too (the giraffe, nearly silent, keeps still). Everything that lists the species reads this table: the
// level catalogue's "any animal" levels, the hunt's animal templates, the
// captions of the calls, the art preview. Its model comes from the art
// builder of the same name (content/art/Species.h), so a new species is a
// row here plus its builder there.

#include <array>
#include <string_view>

#include "platform/audio/ClipNames.h"

namespace sr::game {

/// How keenly a species hears, sees and smells (Hunter mode only).
struct SpeciesSenses {
    float hearingMetres;             ///< a gunshot this close alarms it; quieter sounds carry a share of it
    float sightMetres;               ///< how far it makes out a rider
    float fieldOfViewDegrees;        ///< the whole width of its view, centred on its heading
    float scentMetres;               ///< how far downwind it smells a rider
    float skittishness;              ///< 0..1: how soon a rider it sees makes it bolt
    int herdSize;                    ///< how many keep together; 1 lives alone and warns no one
};

struct SpeciesRow {
    std::string_view name;
    float fleeDistanceMetres;        ///< bolts when the rider comes closer (3D, from the saddle)
    float wanderRadiusMetres;        ///< how far a walk strays
    bool grazes;                     ///< grazes at rest; otherwise looks about
    SpeciesSenses senses;
    std::string_view callClip{};     ///< the clip of its call; empty for one that has none
    std::string_view callCaption{};  ///< the caption of that call
    std::string_view hunterCallClip{};     ///< a call heard in Hunter mode only (a species Classic keeps quiet)
    std::string_view hunterCallCaption{};  ///< the caption of that call
};

/// The clip of the call a species makes in a game mode ("" for none).
constexpr std::string_view callClipOf(const SpeciesRow& row, bool hunter) {
    return !row.callClip.empty() || !hunter ? row.callClip : row.hunterCallClip;
}

// Columns: name, flee and wander metres, grazes, senses {hearing, sight and
// view, scent, skittishness, herd size}, then the call (every mode), then
// the call of Hunter mode only.
inline constexpr std::array kSpeciesTable{
    SpeciesRow{"Zebra", 18.0f, 12.0f, true, {90.0f, 60.0f, 220.0f, 45.0f, 0.8f, 8}, clipnames::kZebraBray, "[A zebra brays]"},
    SpeciesRow{"Buffalo", 12.0f, 10.0f, true, {70.0f, 40.0f, 200.0f, 60.0f, 0.5f, 10},
               {}, {}, clipnames::kBuffaloBellow, "[A buffalo bellows]"},
    SpeciesRow{"cheetah", 16.0f, 14.0f, false, {80.0f, 80.0f, 160.0f, 35.0f, 0.6f, 1},
               {}, {}, clipnames::kCheetahChirp, "[A cheetah chirps]"},
    SpeciesRow{"Giraffe", 20.0f, 12.0f, true, {80.0f, 100.0f, 240.0f, 40.0f, 0.7f, 4}},
    SpeciesRow{"Rhino", 10.0f, 9.0f, true, {60.0f, 20.0f, 160.0f, 80.0f, 0.5f, 1},
               {}, {}, clipnames::kRhinoSnort, "[A rhino snorts]"},
    SpeciesRow{"lioness", 12.0f, 12.0f, false, {90.0f, 60.0f, 180.0f, 50.0f, 0.4f, 4}, clipnames::kLionRoar, "[A lion roars]"},
    SpeciesRow{"Gazelle", 22.0f, 14.0f, true, {100.0f, 70.0f, 260.0f, 45.0f, 1.0f, 12},
               {}, {}, clipnames::kGazelleSnort, "[A gazelle snorts]"},
    SpeciesRow{"Gorilla", 10.0f, 8.0f, true, {70.0f, 35.0f, 180.0f, 40.0f, 0.5f, 6},
               {}, {}, clipnames::kGorillaHoot, "[A gorilla hoots]"},
    SpeciesRow{"Elephant", 12.0f, 10.0f, true, {100.0f, 35.0f, 200.0f, 90.0f, 0.4f, 8}, clipnames::kElephantTrumpet, "[An elephant trumpets]"},
    SpeciesRow{"Hyena", 14.0f, 14.0f, false, {100.0f, 50.0f, 200.0f, 70.0f, 0.6f, 5},
               {}, {}, clipnames::kHyenaWhoop, "[A hyena whoops]"},
    SpeciesRow{"crocodile", 6.0f, 6.0f, false, {40.0f, 30.0f, 140.0f, 25.0f, 0.3f, 1},
               {}, {}, clipnames::kCrocodileGrowl, "[A crocodile growls]"},
    SpeciesRow{"Tiger", 11.0f, 12.0f, false, {80.0f, 60.0f, 180.0f, 50.0f, 0.5f, 1},
               {}, {}, clipnames::kTigerRoar, "[A tiger roars]"},
    SpeciesRow{"Hippo", 9.0f, 8.0f, true, {60.0f, 30.0f, 180.0f, 45.0f, 0.4f, 6},
               {}, {}, clipnames::kHippoHonk, "[A hippo honks]"},
    SpeciesRow{"Dromader", 14.0f, 11.0f, true, {60.0f, 50.0f, 220.0f, 50.0f, 0.4f, 4},
               {}, {}, clipnames::kCamelGroan, "[A camel groans]"},
};

inline constexpr int kSpeciesCount = static_cast<int>(kSpeciesTable.size());

/// The names alone, in table order.
inline constexpr std::array<std::string_view, kSpeciesTable.size()> kSpeciesNames = [] {
    std::array<std::string_view, kSpeciesTable.size()> names{};
    for (std::size_t i = 0; i < kSpeciesTable.size(); ++i) names[i] = kSpeciesTable[i].name;
    return names;
}();

// Names tell the species apart, a call is never left without its caption
// (and a species has one call at most in a mode),
// and the senses are in range (a rider seen or smelled beyond the flight
// distance, at least: closer than that the animal bolts anyway).
static_assert([] {
    for (std::size_t i = 0; i < kSpeciesTable.size(); ++i) {
        if (kSpeciesTable[i].name.empty()) return false;
        const SpeciesSenses& s = kSpeciesTable[i].senses;
        if (s.hearingMetres <= 0.0f || s.sightMetres <= kSpeciesTable[i].fleeDistanceMetres) return false;
        if (s.fieldOfViewDegrees <= 0.0f || s.fieldOfViewDegrees > 360.0f) return false;
        if (s.scentMetres <= kSpeciesTable[i].fleeDistanceMetres) return false;
        if (s.skittishness <= 0.0f || s.skittishness > 1.0f || s.herdSize < 1) return false;
        if (kSpeciesTable[i].callClip.empty() != kSpeciesTable[i].callCaption.empty()) return false;
        if (kSpeciesTable[i].hunterCallClip.empty() != kSpeciesTable[i].hunterCallCaption.empty()) return false;
        if (!kSpeciesTable[i].callClip.empty() && !kSpeciesTable[i].hunterCallClip.empty()) return false;
        for (std::size_t j = i + 1; j < kSpeciesTable.size(); ++j)
            if (kSpeciesTable[i].name == kSpeciesTable[j].name) return false;
    }
    return true;
}());

/// The row of exactly `name`, or nullptr.
constexpr const SpeciesRow* findSpecies(std::string_view name) {
    for (const SpeciesRow& row : kSpeciesTable)
        if (row.name == name) return &row;
    return nullptr;
}

}  // namespace sr::game
