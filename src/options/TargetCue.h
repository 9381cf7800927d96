#pragma once
// TargetCue: the colour-blind-safe cue on the hunt's target markers. Each
// animal that counts for the level shows a green ring under it
// (WanderingAI's "Green_Cirle"); with the colour-blind highlight on, a white
// pointer also hovers over the animal, a shape that reads without colour.
// The cue is a child of the ring, so it shows exactly while the ring does
// (a spawned copy gets its own with the ring); it only switches its drawing
// with the option.

#include <memory>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/render/MeshData.h"

namespace sr {
class MeshView;
}

namespace sr::game {

class TargetCue : public ComponentOf<TargetCue> {
public:
    Ref<MeshView> view;   ///< the pointer's mesh (this object's own)

    void visitRefs(RefVisitor& v) override { v(view); }
    void onUpdate() override;

    /// A downward pointer, `widthMetres` across and `heightMetres` tall, tip at the origin.
    static std::shared_ptr<const render::MeshData> pointerMesh(float widthMetres, float heightMetres);
};

}  // namespace sr::game
