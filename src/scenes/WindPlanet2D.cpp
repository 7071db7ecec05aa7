// "Wind_Planet2D", the Wind play scene: everything a Wind layout moves, in
// the planet's own colours and music.
// The fourth enemy is the scene's own: no layout places it, and it stays
// hidden until the score shows it.
#include "planets/WindPhase_Controller.h"
#include "scenes/Build.h"
#include "scenes/PlayScene.h"
#include "scenes/PlayScenePieces.h"

namespace tether::build {

void windPlanet2D(Runtime& rt) {
    planetPlayScene<WindPhase_Controller>(
        rt, Planet::Wind,
        {.music = "wind_music", .background = Color{0.05f, 0.08f, 0.12f, 1}, .sky = Color{0.75f, 0.9f, 1, 0.8f}},
        [&rt](WindPhase_Controller& pc, const PlaySceneParts&) {
            if (pc.enemy.size() < 4) {
                Object& e = sprite(rt, "Enemy3", "turret", {5, 5}, Color{0.7f, 0.9f, 1, 1});
                pc.enemy.push_back(&e);
            }
            if (Object* fourth = pc.enemy[3].get()) fourth->setActive(false);
        });
}

TETHER_SCENE("Wind_Planet2D", sceneOrder::playScenes + int(Planet::Wind), windPlanet2D);

} // namespace tether::build
