#include "scenes/Scenes.h"

#include "platform/Registry.h"

namespace tether {

namespace build {
void menuScene(Runtime& rt);
void phaseCave(Runtime& rt);
void caveGeneratorScene(Runtime& rt);
void healthLab(Runtime& rt);
void registerTemplates();
} // namespace build

void registerGameScenes() {
    static bool done = false;
    if (done) return;
    done = true;
    Registry& r = Registry::instance();
    r.addScene("Menu", build::menuScene);
    r.addScene("Phase_Cave", build::phaseCave);
    r.addScene("Cave_Generator", build::caveGeneratorScene);
    build::registerTemplates();
    // Labs, after the game's scenes.
    r.addScene("Health_Lab", build::healthLab);
}

} // namespace tether
