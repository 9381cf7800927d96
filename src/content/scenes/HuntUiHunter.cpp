// Hunter mode's own widgets on the hunt screen, each in its own layer over
// what the hunt controller is given: the hit marker under the reticle (a
// shot that wounds shows no bullet camera, only this word for a moment).
#include "content/scenes/HuntUi.h"
#include "hunt/HitMarker.h"

namespace sr::content::hunt_ui {

using namespace menu;

void buildHunterWidgets(SceneObject& canvas, game::Gameplay& gameplay) {
    auto holder = SceneObject::create("HitMarker", &canvas);
    auto* marker = holder->addComponent<game::HitMarker>();
    // Under the reticle, so the kill cameras (which hide the reticle) hide it too.
    SceneObject* reticles = gameplay.Reticles.get();
    ui::Text* text = label(reticles ? *reticles : *holder, "txt_hitMarker", "", {0.0f, -135.0f}, {640.0f, 70.0f},
                           46.0f, hex(0xFF6A4D), true);
    text->outline = true;
    text->object().setActive(false);
    marker->txt_hitMarker = Ref<ui::Text>(text);
}

}  // namespace sr::content::hunt_ui
