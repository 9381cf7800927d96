/*
 * Maps exact species names to their model builders through one constant table. Lookup walks the
 * table and hands out a pointer to the matching entry, and building a model goes through that
 * lookup, so a species added to the table is found by both.
 */
#include "content/art/Species.h"

#include <array>

#include "content/art/SpeciesBuilders.h"

namespace sr::art {

std::span<const AnimalArt> animalArt() {
    namespace sp = species;
    // Static storage keeps the returned span, and pointers into it, valid for the whole run.
    // Entries without a third value keep the default leg swing of 1.
    static constexpr std::array kArt{
        AnimalArt{"Zebra", sp::zebra},       AnimalArt{"Buffalo", sp::buffalo},
        AnimalArt{"cheetah", sp::cheetah},   AnimalArt{"Giraffe", sp::giraffe},
        AnimalArt{"Rhino", sp::rhino},       AnimalArt{"lioness", sp::lioness},
        AnimalArt{"Gazelle", sp::gazelle},   AnimalArt{"Gorilla", sp::gorilla},
        AnimalArt{"Elephant", sp::elephant}, AnimalArt{"Hyena", sp::hyena},
        AnimalArt{"crocodile", sp::crocodile, 0.5f},
        AnimalArt{"Tiger", sp::tiger},       AnimalArt{"Hippo", sp::hippo},
        AnimalArt{"Dromader", sp::dromader},
    };
    return kArt;
}

const AnimalArt* findAnimalArt(std::string_view name) {
    for (const AnimalArt& art : animalArt())
        if (art.name == name) return &art;
    return nullptr;
}

std::optional<render::Model> buildAnimal(std::string_view name, std::uint64_t seed) {
    const AnimalArt* art = findAnimalArt(name);
    if (!art) return std::nullopt;
    return art->build(seed);
}

}  // namespace sr::art
