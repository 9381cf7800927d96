/*
 * Holds one shared quality value, which the setter replaces whole.
 */
#include "platform/window/RenderQuality.h"

namespace sr::window {
namespace {
RenderQuality g_quality;
}

const RenderQuality& renderQuality() { return g_quality; }
void setRenderQuality(const RenderQuality& quality) { g_quality = quality; }

}  // namespace sr::window
