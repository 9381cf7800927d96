/*
 * Builds a tree of scene objects from a model's part list, reads back their world matrices for
 * drawing, and turns a lens into a camera pose or a viewport ray. The parts stay in model order
 * throughout, so index i in the matrices is part i of the model. Both readers call
 * Animation::poseAbove first, because the transforms may otherwise hold an older pose.
 */
#include "platform/anim/ModelView.h"

#include <cmath>

#include "platform/anim/Animation.h"

namespace sr {

const std::vector<Ref<SceneObject>>& ModelView::posedParts() const {
    Animation::poseAbove(object());
    return parts;
}

void ModelView::partMatrices(std::vector<glm::mat4>& out) const {
    Animation::poseAbove(object());
    out.resize(parts.size());
    glm::mat4 own = transform().localToWorld();
    for (std::size_t i = 0; i < parts.size(); ++i) {
        SceneObject* p = parts[i].get();
        out[i] = p ? p->transform().localToWorld() : own;
    }
}

ModelView* ModelView::attach(SceneObject& root, std::shared_ptr<const render::Model> model) {
    std::vector<Ref<SceneObject>> parts;
    if (model) {
        parts.reserve(model->parts.size());
        for (const render::ModelPart& part : model->parts) {
            SceneObject* parent = &root;
            // Only a parent built earlier in this loop counts: part 2 with parent 1 hangs from
            // parts[1], while -1 or a forward index falls back to root.
            if (part.parent >= 0 && std::size_t(part.parent) < parts.size() && parts[std::size_t(part.parent)])
                parent = parts[std::size_t(part.parent)].get();
            Ref<SceneObject> o = SceneObject::create(part.name, parent);
            o->setLayer(root.layer());
            o->transform().setLocalPosition(part.pivot);
            parts.push_back(o);
        }
    }
    auto* view = root.addComponent<ModelView>();
    view->model = std::move(model);
    view->parts = std::move(parts);
    return view;
}

render::CameraView CameraLens::view() const {
    render::CameraView v;
    v.position = transform().position();
    v.rotation = transform().rotation();
    v.fovYDegrees = fovYDegrees;
    v.nearMetres = nearMetres;
    v.farMetres = farMetres;
    return v;
}

glm::vec3 CameraLens::rayDirection(glm::vec2 viewportPoint) const {
    float tanHalf = std::tan(glm::radians(fovYDegrees) * 0.5f);
    glm::vec2 ndc = viewportPoint * 2.0f - 1.0f;
    // With the default 60° lens at 16:9, the right edge gives x = 1 × 0.577 × 1.778 ≈ 1.03, and
    // the centre (0.5, 0.5) looks straight along +Z.
    glm::vec3 local(ndc.x * tanHalf * aspect, ndc.y * tanHalf, 1.0f);
    return glm::normalize(transform().rotation() * local);
}

}  // namespace sr
