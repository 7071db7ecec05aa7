// The pickups of a play scene: the heal pickup and the coin spawner, both
// hidden until their schedules show them.
#include "scenes/Build.h"
#include "scenes/PlayScenePieces.h"

namespace tether::build {

void pickups(Runtime& rt, Phase_Controller& pc, Planet) {
    Object& heal = sprite(rt, "HealItem", "heart", {3.5f, 3.5f}, Color{1, 0.3f, 0.4f, 1});
    heal.add<Collider>(ColliderDef{.shape = ShapeType::Circle, .radius = 2, .isTrigger = true});
    heal.setActive(false);
    pc.healItem = &heal;

    Object& coins = sprite(rt, "SpaceCoins_Respawn", "coin", {3, 3}, Color{1, 0.85f, 0.3f, 1});
    coins.setTag("SpaceCoins_Respawn");
    coins.setActive(false);
    pc.spaceCoinRespawn = &coins;
}

Object& shieldPickup(Runtime& rt) {
    Object& s = sprite(rt, "HealShieldItem", "shield", {4, 4}, Color{0.3f, 0.65f, 1, 1});
    s.add<Collider>(ColliderDef{.shape = ShapeType::Circle, .radius = 2, .isTrigger = true});
    s.setActive(false);
    return s;
}

} // namespace tether::build
