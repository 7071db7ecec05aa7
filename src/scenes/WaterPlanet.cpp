// "Water_Planet", the Water play scene: everything a Water layout moves, in
// the planet's own colours and music.
#include "planets/WaterPhase_Controller.h"
#include "scenes/Build.h"
#include "scenes/PlayScene.h"
#include "scenes/PlayScenePieces.h"

namespace tether::build {

void waterPlanet(Runtime& rt) {
    planetPlayScene<WaterPhase_Controller>(
        rt, Planet::Water,
        {.music = "water_music", .background = Color{0.01f, 0.04f, 0.1f, 1}, .sky = Color{0.45f, 0.8f, 1, 0.6f}});
}

TETHER_SCENE("Water_Planet", sceneOrder::playScenes + int(Planet::Water), waterPlanet);

} // namespace tether::build
