/*
 * Keeps one process-wide table of layer names, indexed by layer number, and searches it to turn
 * names into layer numbers and masks.
 */
#include "platform/physics/Layers.h"

#include <array>

namespace sr::physics {
namespace {

constexpr int kFirstUserLayer = 6;

std::array<std::string, kLayerCount>& table() {
    // Built on first use, so callers need no set-up order. Layer 3 stays empty, and setName
    // refuses to name it.
    static std::array<std::string, kLayerCount> names = [] {
        std::array<std::string, kLayerCount> n{};
        n[kDefaultLayer] = "Default";
        n[kTransparentFxLayer] = "TransparentFX";
        n[kIgnoreRaycastLayer] = "Ignore Raycast";
        n[kWaterLayer] = "Water";
        n[kUiLayer] = "UI";
        return n;
    }();
    return names;
}

}  // namespace

const std::string& Layers::name(int layer) {
    static const std::string none;
    return (layer >= 0 && layer < kLayerCount) ? table()[layer] : none;
}

bool Layers::setName(int layer, std::string name) {
    if (layer < kFirstUserLayer || layer >= kLayerCount) return false;
    // Duplicates are accepted; nameToLayer then returns the lowest layer with that name.
    table()[layer] = std::move(name);
    return true;
}

int Layers::nameToLayer(std::string_view name) {
    // Unnamed layers hold empty strings, so without this test an empty name would match layer 3.
    if (name.empty()) return -1;
    for (int i = 0; i < kLayerCount; ++i)
        if (table()[i] == name) return i;
    return -1;
}

LayerMask Layers::mask(std::initializer_list<std::string_view> names) {
    LayerMask m = 0;
    for (std::string_view n : names) m |= layerBit(nameToLayer(n));
    return m;
}

void Layers::resetUserNames() {
    for (int i = kFirstUserLayer; i < kLayerCount; ++i) table()[i].clear();
}

}  // namespace sr::physics
