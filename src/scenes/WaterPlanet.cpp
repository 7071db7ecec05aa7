// "Water_Planet", the Water play scene: everything a Water layout moves, in
// the planet's own colours and music.
#include "planets/WaterPhase_Controller.h"
#include "scenes/Build.h"
#include "scenes/PlayScene.h"

namespace tether::build {

void waterPlanet(Runtime& rt) { planetPlayScene<WaterPhase_Controller>(rt, Planet::Water); }

TETHER_SCENE("Water_Planet", sceneOrder::playScenes + int(Planet::Water), waterPlanet);

} // namespace tether::build
