// "Dark_Phase", the Dark play scene: everything a Dark layout moves, in
// the planet's own colours and music.
// Its goal is the turning "Goal_DarkHole"; the shield pickup is handed to the
// level controller, which shows it by its own schedule.
#include "planets/DarkPhase_Controller.h"
#include "scenes/Build.h"
#include "scenes/PlayScene.h"
#include "scenes/PlayScenePieces.h"

namespace tether::build {

void darkPhase(Runtime& rt) {
    planetPlayScene<DarkPhase_Controller>(
        rt, Planet::Dark,
        {.music = "dark_music", .background = Color{0.02f, 0.0f, 0.04f, 1}, .sky = Color{0.7f, 0.5f, 1, 0.7f}},
        [&rt](DarkPhase_Controller& pc, const PlaySceneParts& parts) {
            if (parts.goal) parts.goal->setName("Goal_DarkHole");
            pc.healthShieldItem = &shieldPickup(rt, parts.canvas);
        });
}

TETHER_SCENE("Dark_Phase", sceneOrder::playScenes + int(Planet::Dark), darkPhase);

} // namespace tether::build
