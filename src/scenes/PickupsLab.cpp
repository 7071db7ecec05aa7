#include "planets/HealItem.h"
#include "planets/SpaceCoinItem.h"
#include "scenes/Build.h"
#include "scenes/PlayScenePieces.h"
#include "scenes/Scenes.h"

namespace tether::build {

// Every pickup side by side, close up, so their looks can be compared: the four
// coins (on their spawner pads, spinning), the heal pickup and the shield
// pickup. Nothing here is taken; the coins run out after their fifteen seconds.
void pickupsLab(Runtime& rt) {
    Object& cam = camera(rt, 16);
    cam.setPosition(Vec3{0, 0, -10});
    const char* coins[] = {"SpaceCoin_Heal", "SpaceCoin_SpeedUp", "SpaceCoin_Time", "SpaceCoin_DoubleScore"};
    for (int i = 0; i < 4; ++i) {
        Vec3 at{-10.5f + 7 * float(i), 3, 0};
        Object& pad = sprite(rt, "Pad" + std::to_string(i), "coin spawner", {5, 5});
        pad.setPosition(at);
        rt.instantiate(coins[i], at);
    }
    sprite(rt, "HealItem", "heal pickup", {4, 4}).setPosition(Vec3{-3.5f, -3.5f, 0});
    sprite(rt, "HealShieldItem", "shield pickup", {4.5f, 4.5f}).setPosition(Vec3{3.5f, -3.5f, 0});
}

TETHER_SCENE("Pickups_Lab", sceneOrder::labs + 20, pickupsLab);

} // namespace tether::build
