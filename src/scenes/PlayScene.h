// The parts every play scene shares, for the planets' scene builders.
#pragma once

#include "level/Phase_Controller.h"
#include "level/PlayCanvasParts.h"
#include "platform/Runtime.h"

namespace tether::build {

struct PlaySceneParts {
    PlayCanvasParts canvas;
    Object* goal = nullptr; // tagged "Goal_Area"
};

/// Camera with music, background, play canvas with score, timer, banners and controls.
PlaySceneParts playSceneCommon(Runtime& rt, const char* music);
/// Start marker, ball, goal, respawn points, the planet's pickups and enemies,
/// all handed to the level controller.
void fillController(Runtime& rt, Phase_Controller& pc, PlaySceneParts& parts, Planet planet);

/// The common parts in the planet's look, and the controller filled by
/// fillController; the goal bears the planet's goal name.
PlaySceneParts planetController(Runtime& rt, Planet p, Phase_Controller& pc);
/// Puts what no layout places where the planet's "scene" layout row says.
void placeSceneRow(Runtime& rt, Phase_Controller& pc, Planet p);

/// A planet's play scene with its controller class `C`, all as the planet's
/// definition says: the common parts, then `own(pc, parts)` for what is the
/// planet's own, then the scene row's places.
template <class C, class Own = void (*)(C&, const PlaySceneParts&)>
void planetPlayScene(
    Runtime& rt, Planet p, Own own = [](C&, const PlaySceneParts&) {}) {
    Object& pcObject = rt.create("PhaseController");
    pcObject.setTag("PhaseController");
    C& pc = pcObject.add<C>();
    const PlaySceneParts parts = planetController(rt, p, pc);
    own(pc, parts);
    placeSceneRow(rt, pc, p);
}

} // namespace tether::build
