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
constexpr std::array<Look, game::kSpeciesTable.size()> kLooks{{
    {sp::zebra},    {sp::buffalo},  {sp::cheetah},  {sp::giraffe},  {sp::rhino},
    {sp::lioness},  {sp::gazelle},  {sp::gorilla},  {sp::elephant}, {sp::hyena},
    {sp::crocodile, 0.5f},          {sp::tiger},    {sp::hippo},    {sp::dromader},
}};
static_assert([] {
    for (const Look& look : kLooks)
        if (look.build == nullptr) return false;
    return true;
}(), "every species of the table needs its art builder");

}  // namespace

std::span<const AnimalArt> animalArt() {
    static const auto kArt = [] {
        std::array<AnimalArt, kLooks.size()> art{};
        for (std::size_t i = 0; i < kLooks.size(); ++i)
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
