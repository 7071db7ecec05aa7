// What every planet controller does with a layout: on load, the cave and the
// objects' places, then the ship; on start, the three position lists.
#pragma once

#include "level/LevelLayout.h"
#include "level/Phase_Controller.h"

namespace tether {

/// Instantiates the layout's cave (turned), moves the scene's objects, and
/// returns the cave; nullptr, with nothing moved, if its template could not be made.
/// A layout that names no template (the scene made its cave) moves the objects
/// and returns nullptr.
Object* applyLayout(Runtime& rt, const LevelLayout& l, Phase_Controller& pc, Object* ball, Object* goal);
/// Puts the scene's objects where the planet's scene row says (scene builders).
void applyScenePlaces(const ScenePlaces& s, Phase_Controller& pc, Object* ball, Object* goal);
/// The ship from the selected template at the start marker's place.
Object* createShip(Runtime& rt, Phase_Controller& pc);

} // namespace tether
