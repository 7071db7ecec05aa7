// The pieces of a play scene that come from the game's other subsystems, one
// builder file each, so that each can grow without touching the others:
//   EnemySets.cpp   the planet's enemies (handed to the level controller's `enemy`)
//   Pickups.cpp     the heal pickup and the coin spawner (and the shield pickup)
//   PausePanel.cpp  the pause button's panel
#pragma once

#include "level/Phase_Controller.h"
#include "level/PlayCanvasParts.h"
#include "platform/Runtime.h"
#include "state/Planet.h"

namespace tether::build {

/// Creates the planet's enemies (planetDef(p).enemyCount of them, in layout
/// order) and appends them to `pc.enemy`.
void enemySet(Runtime& rt, Phase_Controller& pc, Planet p);
/// Creates the heal pickup and the coin spawner (its count on the canvas) and hands them to `pc`.
void pickups(Runtime& rt, Phase_Controller& pc, const PlayCanvasParts& canvas);
/// The Dark planet's shield pickup, hidden until its schedule shows it; the
/// Dark scene hands it to its level controller.
Object& shieldPickup(Runtime& rt, const PlayCanvasParts& canvas);
/// The pause panel of a play scene, under the play canvas, worked by its pause button.
void pausePanel(Runtime& rt, const PlayCanvasParts& canvas);

} // namespace tether::build
