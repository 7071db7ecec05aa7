// "Wind_Planet2D", the Wind play scene: everything a Wind layout moves, in
// the planet's own colours and music. Its fourth enemy, which no layout
// places, waits hidden until the score shows it (the planet's definition).
#include "planets/WindPhase_Controller.h"
#include "scenes/Build.h"
#include "scenes/PlayScene.h"

namespace tether::build {

void windPlanet2D(Runtime& rt) { planetPlayScene<WindPhase_Controller>(rt, Planet::Wind); }

TETHER_SCENE("Wind_Planet2D", sceneOrder::playScenes + int(Planet::Wind), windPlanet2D);

} // namespace tether::build
