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
    planetPlayScene<DarkPhase_Controller>(rt, Planet::Dark,
                                          [&rt](DarkPhase_Controller& pc, const PlaySceneParts& parts) {
                                              pc.healthShieldItem = &shieldPickup(rt, parts.canvas);
                                          });
}

TETHER_SCENE("Dark_Phase", sceneOrder::playScenes + int(Planet::Dark), darkPhase);

} // namespace tether::build
