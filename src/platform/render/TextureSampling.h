#pragma once
// How the renderer's own 2D textures (the UI atlas, Low's scaled view) are
// sampled: linear, clamped, one level. Set on the bound texture before its
// storage is made: Mesa sizes a texture's storage when level 0 arrives, for
// a whole mip chain unless the filter or the level range already says one
// level (a third more memory that nothing ever samples).

namespace sr::render {

/// Linear filtering, edges clamped, level 0 only, on the texture bound to GL_TEXTURE_2D.
void setSingleLevelSampling();

}  // namespace sr::render
