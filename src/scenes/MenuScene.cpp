#include "scenes/Scenes.h"

#include "scenes/Build.h"

namespace tether::build {

// The start screen. The full menus come with the menu screens.
void menuScene(Runtime& rt) {
    camera(rt);
    Object& c = canvas(rt);
    label(rt, c, "Title", {.anchor = {0.5f, 0.5f}, .position = {0, 120}, .size = {900, 140}}, "TETHER", 120,
          Color{1, 0.85f, 0.3f, 1});
    label(rt, c, "Subtitle", {.anchor = {0.5f, 0.5f}, .position = {0, 20}, .size = {900, 60}},
          "catch the ball, fly it home", 36, Color{0.8f, 0.85f, 1, 1});
}

} // namespace tether::build
