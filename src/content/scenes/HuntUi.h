#pragma once
// The hunt screen's widgets on the 1920×1080 canvas: the head-up display
// (HuntUiHud.cpp) and the panels over it (HuntUiPanels.cpp), built for the
// hunt controller and assigned to its fields. Positions are a widget centre's
// offset from its parent's centre (canvas units); the menus' palette.

#include "content/scenes/MenuWidgets.h"
#include "hunt/Gameplay.h"
#include "platform/core/SceneObject.h"

namespace sr::content::hunt_ui {

/// Coins, kills, clock and bullets along the top, the mission and pause
/// buttons, the reticle and the two riding sticks.
void buildHud(SceneObject& canvas, game::Gameplay& gameplay);

/// Objective, pause, both offers, failed and completed, in drawing order
/// (later on top); only the objective panel starts shown.
void buildPanels(SceneObject& canvas, game::Gameplay& gameplay);

/// The controls hint: the first hunt's box over the HUD and the pause
/// panel's line (after the pause panel is built, before the offers).
void buildControlsHint(SceneObject& canvas, game::Gameplay& gameplay);

/// Hunter mode's widgets (HuntUiHunter.cpp): the hit marker under the
/// reticle; after the panels are built, the hunt report on the completed panel.
void buildHunterWidgets(SceneObject& canvas, game::Gameplay& gameplay);

/// A cartridge drawn from rounded shapes, `height` canvas units tall.
Ref<SceneObject> bulletIcon(SceneObject& parent, const char* name, glm::vec2 position, float height);
/// A clock face (ring, two hands), `size` canvas units across.
Ref<SceneObject> clockIcon(SceneObject& parent, const char* name, glm::vec2 position, float size, glm::vec4 color);

/// The stalker's instruments (HuntUiStalk.cpp): the noise meter under the
/// wind box, and the binoculars with their view over the play view, under
/// the top bar.
void buildNoiseMeter(SceneObject& canvas);
void buildBinocularsView(SceneObject& canvas, game::Gameplay& gameplay);

/// Binds a button's click to a no-argument operation of the controller.
void bind(ui::Button& button, const char* handler, game::Gameplay& gameplay, void (game::Gameplay::*op)());

}  // namespace sr::content::hunt_ui
