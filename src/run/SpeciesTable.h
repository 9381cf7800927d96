#pragma once
// SpeciesTable: the huntable animals, one row each, in catalogue order.
//
// A row holds what the game knows of a species apart from its looks: the
// exact name (case-sensitive: level targets, the hunt's templates and the
// art's builders all spell it this way), how it lives on the savanna and the
// call it makes. Everything that lists the species reads this table: the
// level catalogue's "any animal" levels, the hunt's animal templates, the
// captions of the calls, the art preview. Its model comes from the art
// builder of the same name (content/art/Species.h), so a new species is a
// row here plus its builder there.

#include <array>
#include <string_view>

#include "platform/audio/ClipNames.h"

namespace sr::game {

struct SpeciesRow {
    std::string_view name;
    float fleeDistanceMetres;        ///< bolts when the rider comes closer (3D, from the saddle)
    float wanderRadiusMetres;        ///< how far a walk strays
    bool grazes;                     ///< grazes at rest; otherwise looks about
    std::string_view callClip{};     ///< the clip of its call; empty for one that has none
    std::string_view callCaption{};  ///< the caption of that call
};

inline constexpr std::array kSpeciesTable{
    SpeciesRow{"Zebra", 18.0f, 12.0f, true, clipnames::kZebraBray, "[A zebra brays]"},
    SpeciesRow{"Buffalo", 12.0f, 10.0f, true},
    SpeciesRow{"cheetah", 16.0f, 14.0f, false},
    SpeciesRow{"Giraffe", 20.0f, 12.0f, true},
    SpeciesRow{"Rhino", 10.0f, 9.0f, true},
    SpeciesRow{"lioness", 12.0f, 12.0f, false, clipnames::kLionRoar, "[A lion roars]"},
    SpeciesRow{"Gazelle", 22.0f, 14.0f, true},
    SpeciesRow{"Gorilla", 10.0f, 8.0f, true},
    SpeciesRow{"Elephant", 12.0f, 10.0f, true, clipnames::kElephantTrumpet, "[An elephant trumpets]"},
    SpeciesRow{"Hyena", 14.0f, 14.0f, false},
    SpeciesRow{"crocodile", 6.0f, 6.0f, false},
    SpeciesRow{"Tiger", 11.0f, 12.0f, false},
    SpeciesRow{"Hippo", 9.0f, 8.0f, true},
    SpeciesRow{"Dromader", 14.0f, 11.0f, true},
};

inline constexpr int kSpeciesCount = static_cast<int>(kSpeciesTable.size());

/// The names alone, in table order.
inline constexpr std::array<std::string_view, kSpeciesTable.size()> kSpeciesNames = [] {
    std::array<std::string_view, kSpeciesTable.size()> names{};
    for (std::size_t i = 0; i < kSpeciesTable.size(); ++i) names[i] = kSpeciesTable[i].name;
    return names;
}();

// Names tell the species apart, and a call is never left without its caption.
static_assert([] {
    for (std::size_t i = 0; i < kSpeciesTable.size(); ++i) {
        if (kSpeciesTable[i].name.empty()) return false;
        if (kSpeciesTable[i].callClip.empty() != kSpeciesTable[i].callCaption.empty()) return false;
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
