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

/// What sets a planet's play scene apart to the eye and ear.
struct PlanetLook {
    const char* music;
    Color background{0.02f, 0.02f, 0.06f, 1}; // the camera's clear colour
    Color sky = Color::white();               // the star field's tint
};

/// The common parts in the planet's look and the controller's object tagged
/// "PhaseController", filled by fillController.
PlaySceneParts planetController(Runtime& rt, Planet p, const PlanetLook& look, Phase_Controller& pc);
/// Puts what no layout places where the planet's "scene" layout row says.
void placeSceneRow(Runtime& rt, Phase_Controller& pc, Planet p);

/// A planet's play scene with its controller class `C`: the common parts, then
/// `own(pc, parts)` for what is the planet's own, then the scene row's places.
template <class C, class Own = void (*)(C&, const PlaySceneParts&)>
void planetPlayScene(
    Runtime& rt, Planet p, const PlanetLook& look, Own own = [](C&, const PlaySceneParts&) {}) {
    Object& pcObject = rt.create("PhaseController");
    pcObject.setTag("PhaseController");
    C& pc = pcObject.add<C>();
    const PlaySceneParts parts = planetController(rt, p, look, pc);
    own(pc, parts);
    placeSceneRow(rt, pc, p);
}

} // namespace tether::build
