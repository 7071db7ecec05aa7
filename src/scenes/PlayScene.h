// The parts every play scene shares, for the planets' scene builders.
#pragma once

#include "level/Phase_Controller.h"
#include "platform/Runtime.h"

namespace tether::build {

struct PlaySceneParts {
    Object* canvas = nullptr;
};

/// Camera with music, background, play canvas with score, timer, banners and controls.
PlaySceneParts playSceneCommon(Runtime& rt, const char* music);
/// Start marker, ball, goal, respawn points, the planet's pickups and enemies,
/// all handed to the level controller.
void fillController(Runtime& rt, Phase_Controller& pc, PlaySceneParts& parts, Planet planet);

} // namespace tether::build
