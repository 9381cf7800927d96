#include "content/art/Species.h"

#include <array>

#include "content/art/SpeciesBuilders.h"
#include "run/SpeciesTable.h"

namespace sr::art {
namespace {

/// How one species looks: its builder and its stride.
struct Look {
    render::Model (*build)(std::uint64_t seed) = nullptr;
    float legSwingScale = 1.0f;
};

// One look per row of the species table, in the table's order; the table
// spells the names, and each builder names its model the same way (the art
// tests build every row and compare). A row without a look here, or a look
// without a row, does not compile.
namespace sp = species;
constexpr Look kLooks[] = {
    {sp::zebra},    {sp::buffalo},  {sp::cheetah},  {sp::giraffe},  {sp::rhino},
    {sp::lioness},  {sp::gazelle},  {sp::gorilla},  {sp::elephant}, {sp::hyena},
    {sp::crocodile, 0.5f},          {sp::tiger},    {sp::hippo},    {sp::dromader},
};
constexpr std::size_t kLookCount = sizeof(kLooks) / sizeof(kLooks[0]);
static_assert(kLookCount == game::kSpeciesTable.size(), "one art builder for every species of the table");

}  // namespace

std::span<const AnimalArt> animalArt() {
    static const auto kArt = [] {
        std::array<AnimalArt, kLookCount> art{};
        for (std::size_t i = 0; i < kLookCount; ++i)
            art[i] = AnimalArt{game::kSpeciesNames[i], kLooks[i].build, kLooks[i].legSwingScale};
        return art;
    }();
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
