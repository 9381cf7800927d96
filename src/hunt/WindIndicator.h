#pragma once
// WindIndicator: the wind on the hunt's HUD, Hunter mode only (hidden in
// Classic). An arrow shows where the wind blows as seen from the play
// camera (up: away from you, toward what lies ahead; down: into your face),
// one of eight directions, beside its strength in m/s. Animals smell the
// rider on the arrow's side of him.
//
// It rewrites its texts only when what they say changes.

#include <string>

#include "platform/core/Component.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Graphic.h"

namespace sr::game {

class WindIndicator : public ComponentOf<WindIndicator> {
public:
    // --- editor values -------------------------------------------------------------------
    Ref<SceneObject> box;            ///< the HUD box, shown in Hunter mode only
    Ref<ui::Text> txt_windArrow;     ///< the arrow glyph
    Ref<ui::Text> txt_windStrength;  ///< "3 m/s"
    Ref<SceneObject> viewCamera;     ///< the play camera whose view the arrow follows

    /// The arrow for a wind blowing toward `relativeDegrees` from where the camera looks (0 = ahead).
    static const char* arrowFor(float relativeDegrees);

    void onUpdate() override;

private:
    void show(bool shown);
    int shownArrow_ = -1;
    int shownStrength_ = -1;
};

}  // namespace sr::game
