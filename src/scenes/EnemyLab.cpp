// "Enemy_Lab": every enemy kind in one open scene, a planet to a part of it,
// with a ship that carries health and a shield, so each kind can be seen and
// driven from the runner. The camera looks at one part at a time:
//   move MainCamera 0 0      Vulcan: vents, drop turrets, turning lasers, meteors
//   move MainCamera -60 120  Wind: turrets (one at 350 degrees about x), tornadoes, gusts
//   move MainCamera 200 0    Water: slime, twin laser turrets, beams, water bombs
//   move MainCamera 400 0    Light: gamma rays, turning lasers
//   move MainCamera 600 0    Dark: black holes and black-hole ships
// and the ship is flown by hand: `move tag:Player X Y`. The tornadoes follow the
// Wind cave named by WindPhase_Controller.mapa; the lab holds one stand-in per
// cave ("Wind1_Cave(Clone)" ... "Wind5_Cave(Clone)", "OtherCave(Clone)") and
// starts on "OtherCave(Clone)" (tornadoes from (-100, 100) to the right); `set
// WindPhase_Controller.mapa Wind2_Cave(Clone)` does not take an object by name, so `call CavePicker
// pickCave Wind2_Cave(Clone)` picks another for the next spawn (the start column was read on
// start); "TornadoSpawnerLate" waits inactive, so that it starts on the cave picked
// (`call CavePicker startLateSpawner`).
#include "planets/DarkPhase_Controller.h"
#include "platform/Physics.h"
#include "player/Health.h"
#include "player/HealthShield.h"
#include "scenes/Build.h"
#include "scenes/EnemyKinds.h"
#include "scenes/PlayCanvas.h"
#include "state/SharedState.h"

// The lab's hand on the Wind cave that the tornado spawners read.
class LabCavePicker : public tether::Behaviour {
public:
    tether::Ref<tether::Object> lateSpawner;

    void pickCave(std::string name) { tether::shared::WindPhase_Controller::mapa = runtime().find(name); }
    /// Lets the late tornado spawner start, on the cave picked last.
    void startLateSpawner() {
        if (tether::Object* s = lateSpawner.get()) s->setActive(true);
    }
    TETHER_BEHAVIOUR(LabCavePicker)
};

TETHER_DESCRIBE(LabCavePicker, d) {
    d.computed("mapa",
               [](const LabCavePicker&) {
                   tether::Object* m = tether::shared::WindPhase_Controller::mapa.get();
                   return m ? m->path() : std::string();
               })
        .field("lateSpawner", &LabCavePicker::lateSpawner)
        .method("pickCave", &LabCavePicker::pickCave)
        .method("startLateSpawner", &LabCavePicker::startLateSpawner);
}

namespace tether::build {

namespace {

Object& placeInLab(Object& o, Vec2 at, float heading = 0) {
    o.setPosition(at);
    if (heading != 0) o.setRotation(Quat::fromZ(heading));
    return o;
}

Object& wall(Runtime& rt, const std::string& name, Vec2 at, Vec2 size) {
    Object& w = sprite(rt, name, "lab_wall", size, Color{0.35f, 0.38f, 0.45f, 1});
    w.setPosition(at);
    w.add<Collider>(ColliderDef{.shape = ShapeType::Box, .size = size});
    return w;
}

} // namespace

void enemyLab(Runtime& rt) {
    Object& cam = camera(rt, 60);
    cam.setPosition(Vec3{0, 0, -10});
    // No score label here to hide the goal banner.
    if (Object* banner = playCanvas(rt).goalBanner.get()) banner->setActive(false);

    Object& bg = sprite(rt, "Background", "star field", {1600, 900}, Color{1, 1, 1, 1});
    bg.setPosition(Vec2{300, 60});
    bg.get<SpriteRenderer>()->order = -100;

    // The ship floats where it is put, so a script can hold it in a hazard.
    Object& ship = sprite(rt, "Nave_1", "ship1", {3.6f, 5});
    ship.setTag("Player");
    ship.get<SpriteRenderer>()->order = 5;
    ship.setPosition(Vec2{0, -22});
    ship.add<Body>(BodyDef{.mass = 1, .gravityScale = 0, .linearDamping = 2, .fixedRotation = true});
    ship.add<Collider>(
        ColliderDef{.shape = ShapeType::Polygon, .points = {{0, 2.5f}, {1.8f, -2}, {0, -1.4f}, {-1.8f, -2}}});
    ship.add<Health>();
    // As the shield pickup leaves it: a trigger under the ship, never tagged "Player".
    Object& shield = sprite(rt, "Shield", "shield", {7.5f, 7.5f}, Color::white());
    shield.get<SpriteRenderer>()->order = 6;
    shield.setParent(&ship, false);
    shield.add<Collider>(ColliderDef{.shape = ShapeType::Circle, .radius = 3.75f, .isTrigger = true});
    shield.add<HealthShield>();
    DarkPhase_Controller::isActivatedHealthShield = true;

    // Vulcan, around (0, 0).
    placeInLab(volcanoVent(rt, "Volcano"), {-30, -20});
    placeInLab(dropTurret(rt, "DropTurret"), {30, 20});
    placeInLab(turningLaser(rt, "TurningLaser"), {-25, 12});
    placeInLab(meteorLauncher(rt, "MeteorLauncher"), {-48, 24});
    wall(rt, "VulcanFloor", {0, -28}, {110, 2});

    // Wind, around (-60, 120).
    const char* caves[] = {"Wind1_Cave(Clone)", "Wind2_Cave(Clone)", "Wind3_Cave(Clone)",
                           "Wind4_Cave(Clone)", "Wind5_Cave(Clone)", "OtherCave(Clone)"};
    for (const char* c : caves) rt.create(c).setPosition(Vec2{-60, 300});
    shared::WindPhase_Controller::mapa = rt.find("OtherCave(Clone)");
    placeInLab(windTurret(rt, "WindTurret", 0), {-30, 130});
    placeInLab(windTurret(rt, "WindTurret350", 0, 350), {-90, 100});
    placeInLab(tornadoSpawner(rt, "TornadoSpawner"), {-80, 150});
    // Waits for a script to pick a cave, then `activate TornadoSpawnerLate`: it
    // starts then, reading the start column of that cave.
    Object& late = placeInLab(tornadoSpawner(rt, "TornadoSpawnerLate"), {-80, 140});
    late.setActive(false);
    rt.create("CavePicker").add<LabCavePicker>().lateSpawner = &late;
    placeInLab(gustSpawner(rt, "GustSpawner"), {-10, 120});

    // Water, around (200, 0).
    placeInLab(slimePool(rt, "Slime"), {175, -22});
    placeInLab(twinLaserTurret(rt, "TwinLaserUp", true, false), {235, 15});
    placeInLab(twinLaserTurret(rt, "TwinLaserLeft", false, true), {235, -5});
    placeInLab(twinLaserTurret(rt, "TwinLaserStill", false, false), {160, 22});
    laserBeam(rt, "LaserBeam", {200, 25}, {200, -25});
    laserBeam(rt, "LaserUp", {215, 10}, {215, 28}).setRotation(Quat::fromZ(180)); // nothing above: the ray misses
    placeInLab(waterBomb(rt, "WaterBomb"), {185, 5});
    wall(rt, "WaterFloor", {200, -26}, {110, 2});

    // Light, around (400, 0).
    placeInLab(gammaRay(rt, "GammaRay"), {380, 0});
    placeInLab(gammaRay(rt, "GammaRay2"), {425, 5});
    placeInLab(turningLaser(rt, "LightLaser"), {402, -12}, 30);

    // Dark, around (600, 0).
    placeInLab(blackHole(rt, "BlackHole"), {585, 8});
    placeInLab(blackHoleShip(rt, "BlackHoleShip"), {620, -10});
}

TETHER_SCENE("Enemy_Lab", sceneOrder::labs + 1, enemyLab);

} // namespace tether::build
