#pragma once
// The view components: what a scene object shows, kept on the objects for
// the renderer to draw (it uploads each shared model or mesh once and poses
// or instances it every frame).
//
//   ModelView      a model of parts (an animal, a horse, the rider), one
//                  child object per part so an Animation can swing the legs;
//                  drawn with one world matrix per part
//   MeshView       one mesh at its object (the ground, the water, a marker ring)
//   InstancedView  one mesh at many world placements (grass, acacias, rocks)
//   CameraLens     a camera's field of view and clip distances, looking along
//                  its object's +Z
//
// The geometry is the art's `render::Model` / `render::MeshData`, shared by
// every copy (a spawned zebra draws its template's model).

#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/Component.h"
#include "platform/core/SceneObject.h"
#include "platform/render/Camera.h"
#include "platform/render/DrawBatcher.h"
#include "platform/render/MeshData.h"
#include "platform/render/NearFade.h"

namespace sr {

class ModelView : public ComponentOf<ModelView> {
public:
    std::shared_ptr<const render::Model> model;
    std::vector<Ref<SceneObject>> parts;   ///< one per model part, in the model's order
    glm::vec4 tint{1.0f};                  ///< linear RGBA multiplier
    render::DrawOptions options;
    /// Fades out, with every view beneath its object (a rider's gun and bow),
    /// as a camera that `fadesNearViews` comes near (render/NearFade.h); by
    /// default it never fades.
    render::NearFade nearFade;

    void visitRefs(RefVisitor& v) override {
        for (auto& p : parts) v(p);
    }
    /// World matrix of each part (the object's own for a missing part), posed
    /// as the last frame showed it; `out` is resized.
    void partMatrices(std::vector<glm::mat4>& out) const;
    /// The parts, posed first (poses are written only when read: Animation.h).
    /// Read a part's transform through this, e.g. where a shot hit the body.
    const std::vector<Ref<SceneObject>>& posedParts() const;

    /// Builds the part objects of `model` under `root` (named as the parts,
    /// placed at their pivots, parents before children) and puts a ModelView
    /// on `root` that lists them.
    static ModelView* attach(SceneObject& root, std::shared_ptr<const render::Model> model);
};

class MeshView : public ComponentOf<MeshView> {
public:
    std::shared_ptr<const render::MeshData> mesh;   ///< in the object's local space
    glm::vec4 tint{1.0f};
    render::DrawOptions options;
};

class InstancedView : public ComponentOf<InstancedView> {
public:
    std::shared_ptr<const render::MeshData> mesh;
    std::shared_ptr<const std::vector<glm::mat4>> placements;   ///< world matrices
    glm::vec4 tint{1.0f};
    render::DrawOptions options;
    /// The same prop in fewer faces, drawn for the copies at least
    /// `distantFromMetres` from the camera (as a 60° lens sees them); none: `mesh` everywhere.
    std::shared_ptr<const render::MeshData> distantMesh;
    float distantFromMetres = 0.0f;
};

class CameraLens : public ComponentOf<CameraLens> {
public:
    float fovYDegrees = 60.0f;    ///< vertical [Limit: 1..179]
    float nearMetres = 0.1f;
    float farMetres = 800.0f;
    float aspect = 16.0f / 9.0f;  ///< width / height of the view it fills (the app keeps it current)
    /// Views with a `nearFade` fade as this camera comes near them (a kill
    /// camera riding through where the rider stands); other cameras show them whole.
    bool fadesNearViews = false;

    /// The camera as the renderer takes it: this object's world pose and the lens.
    render::CameraView view() const;
    /// World direction of the ray through a viewport point (0..1, origin bottom-left).
    glm::vec3 rayDirection(glm::vec2 viewportPoint) const;
};

}  // namespace sr
