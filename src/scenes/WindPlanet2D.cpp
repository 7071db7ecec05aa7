// "Wind_Planet2D", the Wind play scene: everything a Wind layout moves, in
// the planet's own colours and music.
// The fourth enemy is the scene's own: no layout places it, and it stays
// hidden until the score shows it.
#include "level/PlanetLevels.h"
#include "planets/WindPhase_Controller.h"
#include "scenes/Build.h"
#include "scenes/PlayScene.h"
#include "scenes/PlayScenePieces.h"

namespace tether::build {

void windPlanet2D(Runtime& rt) {
    PlaySceneParts parts = playSceneCommon(rt, "wind_music");
    if (Object* cam = rt.findWithTag("MainCamera")) cam->get<Camera>()->background = Color{0.05f, 0.08f, 0.12f, 1};
    if (Object* sky = rt.find("Background")) sky->get<SpriteRenderer>()->color = Color{0.75f, 0.9f, 1, 0.8f};
    Object& pcObject = rt.create("PhaseController");
    pcObject.setTag("PhaseController");
    WindPhase_Controller& pc = pcObject.add<WindPhase_Controller>();
    fillController(rt, pc, parts, Planet::Wind);
    Object* goal = rt.findWithTag("Goal_Area");
    if (pc.enemy.size() < 4) {
        Object& e = sprite(rt, "Enemy3", "turret", {5, 5}, Color{0.7f, 0.9f, 1, 1});
        pc.enemy.push_back(&e);
    }
    if (Object* fourth = pc.enemy[3].get()) fourth->setActive(false);
    const LayoutTable& table = layouts(Planet::Wind, rt.resources(), rt.log());
    if (table.scene) applyScenePlaces(*table.scene, pc, rt.findWithTag("Bola"), goal);
}

TETHER_SCENE("Wind_Planet2D", sceneOrder::playScenes + int(Planet::Wind), windPlanet2D);

} // namespace tether::build
