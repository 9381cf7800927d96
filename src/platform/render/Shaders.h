#pragma once
// GLSL sources of every pass, written once for ES 3.0 and GL 3.3 core (the
// version header is prepended at run time). Chunks are concatenated:
//   mesh:    [kSunlitDefine] + [kPosedDefine] + kFacetedDefine|kBlendedDefine + kInstanceChunk + kLightingChunk + kMeshVertex
//            | [kSunlitDefine] + kFacetedDefine|kBlendedDefine + kMeshFragment
//   shadow:  [kPosedDefine] + kInstanceChunk + kShadowVertex | kShadowFragment
//   sky:     kLightingChunk + kSkyVertex | [kSunDiscDefine] + kLightingChunk + kSkyFragment
//   water:   kWaterVertex | kLightingChunk + kWaterFragment
//   effects: kEffectsVertex | kLightingChunk + kEffectsFragment
//   stretch: kStretchVertex | kStretchFragment
//   ui:      kUiVertex | kUiFragment

namespace sr::render::shaders {

/// Part matrices per posed draw: the PartMatrices uniform block (16 KB).
inline constexpr int kPartMatricesPerDraw = 256;

extern const char* const kInstanceChunk;
extern const char* const kPosedDefine;  ///< prepended for models posed through the palette
extern const char* const kFacetedDefine;  ///< mesh program: faces lit from their last vertex (shared vertices)
extern const char* const kBlendedDefine;  ///< mesh program: vertex colours blended across faces
extern const char* const kSunlitDefine;   ///< mesh program: in full sun, without the shadow map
extern const char* const kLightingChunk;
extern const char* const kMeshVertex;
extern const char* const kMeshFragment;
extern const char* const kShadowVertex;
extern const char* const kShadowFragment;
extern const char* const kSkyVertex;
extern const char* const kSkyFragment;
extern const char* const kSunDiscDefine;  ///< sky program: the sun's disc on its quad, not the grid
extern const char* const kWaterVertex;
extern const char* const kWaterFragment;
extern const char* const kEffectsVertex;
extern const char* const kEffectsFragment;
extern const char* const kStretchVertex;
extern const char* const kStretchFragment;
extern const char* const kUiVertex;
extern const char* const kUiFragment;

}  // namespace sr::render::shaders
