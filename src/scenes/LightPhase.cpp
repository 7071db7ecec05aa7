// "Light_Phase", the Light play scene: everything a Light layout moves, in
// the planet's own colours and music.
// Its goal is the turning "Goal_Light".
#include "planets/LightPhase_Controller.h"
#include "scenes/Build.h"
#include "scenes/PlayScene.h"
#include "scenes/PlayScenePieces.h"

namespace tether::build {

void lightPhase(Runtime& rt) {
    planetPlayScene<LightPhase_Controller>(
        rt, Planet::Light,
        {.music = "light_music", .background = Color{0.1f, 0.08f, 0.05f, 1}, .sky = Color{1, 0.95f, 0.7f, 1}},
        [](LightPhase_Controller&, const PlaySceneParts& parts) {
            if (parts.goal) parts.goal->setName("Goal_Light");
        });
}

TETHER_SCENE("Light_Phase", sceneOrder::playScenes + int(Planet::Light), lightPhase);

} // namespace tether::build
