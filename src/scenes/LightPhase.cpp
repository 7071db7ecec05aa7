// "Light_Phase", the Light play scene: everything a Light layout moves, in
// the planet's own colours and music, around its turning "Goal_Light".
#include "planets/LightPhase_Controller.h"
#include "scenes/Build.h"
#include "scenes/PlayScene.h"

namespace tether::build {

void lightPhase(Runtime& rt) { planetPlayScene<LightPhase_Controller>(rt, Planet::Light); }

TETHER_SCENE("Light_Phase", sceneOrder::playScenes + int(Planet::Light), lightPhase);

} // namespace tether::build
