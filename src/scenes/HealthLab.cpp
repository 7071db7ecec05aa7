#include "planets/DarkPhase_Controller.h"
#include "player/Health.h"
#include "player/HealthShield.h"
#include "scenes/Build.h"
#include "scenes/PlayCanvas.h"

namespace tether::build {

// A ship with its health and an attached shield, under the play canvas, so the
// bars, the hit tint and the shield's break can be seen and driven by script:
//   call tag:Player CollisionDamage 5 · call tag:Player healPlayer 5
//   call tag:Player/Shield CollisionDamage 5
void healthLab(Runtime& rt) {
    Object& cam = camera(rt, 24);
    cam.setPosition(Vec3{0, 0, -10});
    // No score label here to hide the goal banner.
    if (Object* banner = playCanvas(rt).goalBanner.get()) banner->setActive(false);

    Object& ship = sprite(rt, "Nave_1", "ship1", {3, 5});
    ship.setTag("Player");
    hitFlash(rt, ship, "ship1", {3, 5}, 2);
    ship.add<Health>();

    Object& shield = sprite(rt, "Shield", "shield", {7.5f, 7.5f}, Color::white());
    shield.get<SpriteRenderer>()->order = 1;
    shield.setParent(&ship, false);
    hitFlash(rt, shield, "shield", {7.5f, 7.5f}, 3);
    shield.add<HealthShield>();
    // As the shield pickup leaves it: the ship carries a shield.
    DarkPhase_Controller::isActivatedHealthShield = true;
}

TETHER_SCENE("Health_Lab", sceneOrder::labs, healthLab);

} // namespace tether::build
