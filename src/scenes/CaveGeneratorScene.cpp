// "Cave_Generator": a cave made live by the generator; each goal makes a new one.
#include "cave/MapGenerator.h"
#include "cave/MeshGenerator.h"
#include "level/GameController.h"
#include "level/ScoreControle.h"
#include "menus/Nave_Menu.h"
#include "player/Camera_Controle.h"
#include "player/Controls_Touch.h"
#include "scenes/Build.h"
#include "scenes/PlayCanvas.h"
#include "scenes/PlayScene.h"
#include "scenes/Templates.h"

namespace tether::build {

void caveGeneratorScene(Runtime& rt) {
    PlaySceneParts parts = playSceneCommon(rt, "level_music");
    (void)parts;

    Object& floor = rt.create("Floor");
    floor.setTag("Floor");
    MeshHolder& holder = floor.add<MeshHolder>();
    MeshRenderer& look = floor.add<MeshRenderer>();
    look.color = caveColor(Planet::Vulcan);
    look.secondaryColor = caveRimColor(Planet::Vulcan);
    look.material = "cave";
    // The scene's seed file, unless one was chosen (`set MapGenerator.phaseArq seed3.txt`).
    if (!MapGenerator::phaseArq) MapGenerator::phaseArq = "seed1.txt";
    MapGenerator& gen = floor.add<MapGenerator>();
    gen.width = 80;
    gen.height = 60;
    gen.randomFillPercent = 47;
    MeshGenerator& mesh = floor.add<MeshGenerator>();
    mesh.is2D = true;
    mesh.cave = &holder;

    Object& pc = rt.create("PhaseController");
    pc.setTag("PhaseController");
    pc.add<GameController>();

    TemplateRef ship = Nave_Menu::selectedNave ? Nave_Menu::selectedNave : Registry::instance().findTemplate("Nave_1");
    rt.instantiate(ship, {-14, 5.5f, 0});
    ball(rt).setPosition(Vec3{-6, 5.5f, 0});
    // Not tagged "Goal_Area", so that the reset after a goal keeps it.
    Object& g = goal(rt);
    g.setTag("Untagged");
    g.setPosition(Vec3{14, -8, 0});
}

} // namespace tether::build
