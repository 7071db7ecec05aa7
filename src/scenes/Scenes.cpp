#include "scenes/Scenes.h"

#include "platform/Registry.h"

namespace tether {

namespace build {
void menuScene(Runtime& rt);
void healthLab(Runtime& rt);
} // namespace build

void registerGameScenes() {
    static bool done = false;
    if (done) return;
    done = true;
    Registry& r = Registry::instance();
    r.addScene("Menu", build::menuScene);
    // Labs, after the game's scenes.
    r.addScene("Health_Lab", build::healthLab);
}

} // namespace tether
