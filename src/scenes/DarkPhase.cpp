// "Dark_Phase", the Dark play scene: everything a Dark layout moves, in
// the planet's own colours and music.
// Its goal is the turning "Goal_DarkHole"; the shield pickup is handed to the
// level controller, which shows it by its own schedule.
#include "level/PlanetLevels.h"
#include "planets/DarkPhase_Controller.h"
#include "scenes/Build.h"
#include "scenes/PlayScene.h"
#include "scenes/PlayScenePieces.h"

namespace tether::build {

void darkPhase(Runtime& rt) {
    PlaySceneParts parts = playSceneCommon(rt, "dark_music");
    if (Object* cam = rt.findWithTag("MainCamera")) cam->get<Camera>()->background = Color{0.02f, 0.0f, 0.04f, 1};
    if (Object* sky = rt.find("Background")) sky->get<SpriteRenderer>()->color = Color{0.7f, 0.5f, 1, 0.7f};
    Object& pcObject = rt.create("PhaseController");
    pcObject.setTag("PhaseController");
    DarkPhase_Controller& pc = pcObject.add<DarkPhase_Controller>();
    fillController(rt, pc, parts, Planet::Dark);
    Object* goal = rt.findWithTag("Goal_Area");
    if (goal) goal->setName("Goal_DarkHole");
    pc.healthShieldItem = &shieldPickup(rt);
    const LayoutTable& table = layouts(Planet::Dark, rt.resources(), rt.log());
    if (table.scene) applyScenePlaces(*table.scene, pc, rt.findWithTag("Bola"), goal);
}

TETHER_SCENE("Dark_Phase", sceneOrder::playScenes + int(Planet::Dark), darkPhase);

} // namespace tether::build
