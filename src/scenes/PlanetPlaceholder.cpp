// Where a level button leads while its planet's play scene is not built yet:
// a plain page that says so and goes back to the menu.
#include "menus/Load_Phase.h"
#include "scenes/Build.h"
#include "scenes/MenuLook.h"

namespace tether::build {

using namespace menulook;

void planetPlaceholder(Runtime& rt) {
    camera(rt);
    Object& bg = sprite(rt, "Background", "star field", {900, 900});
    bg.get<SpriteRenderer>()->order = -100;
    Object& c = canvas(rt);
    std::string planet = Load_Phase::plannedPlanet.empty() ? "This planet" : Load_Phase::plannedPlanet;
    label(rt, c, "Title", {.position = {0, 160}, .size = {1000, 100}, .fit = 24}, planet, 80, kGold);
    label(rt, c, "Message", {.position = {0, 60}, .size = {1100, 50}, .fit = 24}, "Its caves are still being charted.",
          34, kText);
    label(rt, c, "Later", {.position = {0, 0}, .size = {1100, 70}, .fit = 24},
          "These levels open in a later version of the game.", 30, kSoft);
    Object& back = button(rt, c, "BackButton", {.position = {0, -120}, .size = {360, 90}}, kPlay, "BACK TO MENU", 34);
    back.get<Widget>()->keys = {"Return", "Space", "Escape"};
    Runtime* runtime = &rt;
    back.get<Button>()->onClick.push_back([runtime] { runtime->loadScene("Menu"); });
}

TETHER_SCENE(kPlaceholderScene, sceneOrder::other + 50, planetPlaceholder);

} // namespace tether::build
