#pragma once
// ShadowCasterMask: where on the sun's shadow map anything that casts can
// have been drawn, as a coarse grid of bits over the map (128 × 128 cells,
// about a metre each at the hunt's 60 m range).
//
// The map is an orthographic view from the sun, so a receiver's place on it
// is also where its caster must be: a pixel whose place lies in no marked
// cell is in full sun for certain, and the mesh programs skip its shadow
// taps. Most of the ground is such a pixel, and each of its taps is a
// bilinear 2x2 compare (four of them within the soft edge's reach).
//
// Cells are marked from each caster's bounding sphere, grown by the taps'
// reach, so the mask only ever says "maybe" too often, never "no" where a
// shadow falls: the picture is the one every pixel tapping would draw.
// CPU only; the renderer hands `rows()` to the mesh programs as a uniform
// array each frame (uniforms are copied with the draw, so unlike a texture
// written every frame the upload never waits for the frame being drawn).

#include <array>
#include <cstdint>
#include <span>

#include <glm/glm.hpp>

namespace sr::render {

class ShadowCasterMask {
public:
    static constexpr int kCells = 128;               ///< per side, over the map's 0..1 texture square
    static constexpr int kWordsPerRow = kCells / 32; ///< a row is one uvec4 in the programs

    /// No caster anywhere: every tap is skipped.
    void clear();
    /// Every cell marked: every pixel on the map taps, as without a mask.
    void markAll();

    /// Marks the cells that a sphere's footprint on the map touches, grown
    /// by `marginTexture` (in the map's 0..1 texture units). `shadowMatrix`
    /// takes world points to the map's texture space (shadowTextureMatrix).
    void addSphere(const glm::mat4& shadowMatrix, const glm::vec3& centreWorld, float radiusMetres, float marginTexture);

    /// Whether the cell under a point of the map's texture square is marked
    /// (outside the square: false, as the programs skip pixels off the map).
    bool marked(const glm::vec2& texture) const;
    int markedCells() const;

    /// Row by row, bit x % 32 of word x / 32 for the cell in column x.
    std::span<const std::uint32_t> rows() const { return bits_; }

private:
    std::array<std::uint32_t, kCells * kWordsPerRow> bits_{};
};

}  // namespace sr::render
