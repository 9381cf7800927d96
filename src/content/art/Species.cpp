#include "content/art/Species.h"

#include "content/art/SpeciesBuilders.h"

namespace sr::art {

std::optional<render::Model> buildAnimal(std::string_view name, std::uint64_t seed) {
    using Builder = render::Model (*)(std::uint64_t);
    static constexpr std::array<Builder, kSpeciesNames.size()> kBuilders = {
        species::zebra,   species::buffalo,  species::cheetah, species::giraffe,   species::rhino,
        species::lioness, species::gazelle,  species::gorilla, species::elephant,  species::hyena,
        species::crocodile, species::tiger,  species::hippo,   species::dromader};
    for (std::size_t i = 0; i < kSpeciesNames.size(); ++i) {
        if (kSpeciesNames[i] == name) return kBuilders[i](seed);
    }
    return std::nullopt;
}

}  // namespace sr::art
