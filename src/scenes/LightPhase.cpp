// "Light_Phase", the Light play scene: everything a Light layout moves, in
// the planet's own colours and music.
// Its goal is the turning "Goal_Light".
#include "level/PlanetLevels.h"
#include "planets/LightPhase_Controller.h"
#include "scenes/Build.h"
#include "scenes/PlayScene.h"
#include "scenes/PlayScenePieces.h"

namespace tether::build {

void lightPhase(Runtime& rt) {
    PlaySceneParts parts = playSceneCommon(rt, "light_music");
    if (Object* cam = rt.findWithTag("MainCamera")) cam->get<Camera>()->background = Color{0.1f, 0.08f, 0.05f, 1};
    if (Object* sky = rt.find("Background")) sky->get<SpriteRenderer>()->color = Color{1, 0.95f, 0.7f, 1};
    Object& pcObject = rt.create("PhaseController");
    pcObject.setTag("PhaseController");
    LightPhase_Controller& pc = pcObject.add<LightPhase_Controller>();
    fillController(rt, pc, parts, Planet::Light);
    Object* goal = rt.findWithTag("Goal_Area");
    if (goal) goal->setName("Goal_Light");
    const LayoutTable& table = layouts(Planet::Light, rt.resources(), rt.log());
    if (table.scene) applyScenePlaces(*table.scene, pc, rt.findWithTag("Bola"), goal);
}

TETHER_SCENE("Light_Phase", sceneOrder::playScenes + int(Planet::Light), lightPhase);

} // namespace tether::build
