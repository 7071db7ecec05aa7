// "Phase_Cave", the Vulcan play scene: the shared play scene with everything
// a Vulcan layout moves.
#include "planets/VulcanPhase_Controller.h"
#include "scenes/Build.h"
#include "scenes/PlayScene.h"

namespace tether::build {

void phaseCave(Runtime& rt) { planetPlayScene<VulcanPhase_Controller>(rt, Planet::Vulcan); }

TETHER_SCENE("Phase_Cave", sceneOrder::playScenes + int(Planet::Vulcan), phaseCave);

} // namespace tether::build
