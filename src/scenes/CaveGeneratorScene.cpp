// "Cave_Generator": a cave made live by the generator; each goal makes a new one.
#include "cave/MapGenerator.h"
#include "cave/MeshGenerator.h"
#include "level/GameController.h"
#include "level/ScoreControle.h"
#include "menus/Nave_Menu.h"
#include "player/Camera_Controle.h"
#include "player/Capturador.h"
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
    // Not tagged "Goal_Area", so that the reset after a goal keeps it; the seed
    // values do not change between caves, so this spot stays open.
    Object& g = goal(rt);
    g.setTag("Untagged");
    g.setPosition(Vec3{29.5f, -8.5f, 0});

    // What the reset clears away with the old cave: its fill pieces, its info
    // marker, its hazards and turrets; and the capturer that may hold the ball.
    for (int i = 0; i < 3; ++i) {
        Object& fill = sprite(rt, "CaveFill" + std::to_string(i), "square", {2, 2}, Color{1, 0.5f, 0.2f, 0.35f});
        fill.setTag("F");
        fill.setPosition(Vec3{-20.0f + 12 * i, -2, 0});
    }
    rt.create("CaveInfo").setTag("CInf01");
    Object& hazard = sprite(rt, "Vulcan", "hazard", {4, 4}, Color{1, 0.35f, 0.1f, 1});
    hazard.setTag("Vulcan");
    hazard.setPosition(Vec3{4, -14, 0});
    Object& turret = sprite(rt, "Vilao_Atirador", "turret", {5, 5}, Color{1, 0.4f, 0.25f, 1});
    turret.setTag("Vilao_Atirador");
    turret.setPosition(Vec3{8, 16, 0});
    Object& capturer = rt.create("Capturador");
    capturer.setTag("Capturador");
    capturer.add<Capturador>();
}

TETHER_SCENE("Cave_Generator", sceneOrder::other, caveGeneratorScene);

} // namespace tether::build
