// "Water_Planet", the Water play scene: everything a Water layout moves, in
// the planet's own colours and music.
#include "level/PlanetLevels.h"
#include "planets/WaterPhase_Controller.h"
#include "scenes/Build.h"
#include "scenes/PlayScene.h"
#include "scenes/PlayScenePieces.h"

namespace tether::build {

void waterPlanet(Runtime& rt) {
    PlaySceneParts parts = playSceneCommon(rt, "water_music");
    if (Object* cam = rt.findWithTag("MainCamera")) cam->get<Camera>()->background = Color{0.01f, 0.04f, 0.1f, 1};
    if (Object* sky = rt.find("Background")) sky->get<SpriteRenderer>()->color = Color{0.45f, 0.8f, 1, 0.6f};
    Object& pcObject = rt.create("PhaseController");
    pcObject.setTag("PhaseController");
    WaterPhase_Controller& pc = pcObject.add<WaterPhase_Controller>();
    fillController(rt, pc, parts, Planet::Water);
    Object* goal = rt.findWithTag("Goal_Area");
    const LayoutTable& table = layouts(Planet::Water, rt.resources(), rt.log());
    if (table.scene) applyScenePlaces(*table.scene, pc, rt.findWithTag("Bola"), goal);
}

TETHER_SCENE("Water_Planet", sceneOrder::playScenes + int(Planet::Water), waterPlanet);

} // namespace tether::build
