/*
 * Declares the model builders that the species table points to. They share one signature, a seed
 * in and a model out, because the table stores them as plain function pointers; a builder with
 * another signature would not fit there.
 */
#pragma once
// One builder per species (internal to the art library; use buildAnimal).

#include <cstdint>

#include "platform/render/MeshData.h"

namespace sr::art::species {

render::Model zebra(std::uint64_t seed);
render::Model buffalo(std::uint64_t seed);
render::Model cheetah(std::uint64_t seed);
render::Model giraffe(std::uint64_t seed);
render::Model rhino(std::uint64_t seed);
render::Model lioness(std::uint64_t seed);
render::Model gazelle(std::uint64_t seed);
render::Model gorilla(std::uint64_t seed);
render::Model elephant(std::uint64_t seed);
render::Model hyena(std::uint64_t seed);
render::Model crocodile(std::uint64_t seed);
render::Model tiger(std::uint64_t seed);
render::Model hippo(std::uint64_t seed);
render::Model dromader(std::uint64_t seed);

}  // namespace sr::art::species
