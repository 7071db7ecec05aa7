/*
 * Keeps a single GlobalControl object alive across scene loads and registers the best-score
 * mirrors, so that a reset of the class-wide state clears them too.
 */
#include "state/GlobalControl.h"

#include "platform/Runtime.h"

#include "platform/StateRegistry.h"

using namespace tether;

void GlobalControl::onLoad() {
    // The first object finds all slots empty and takes each of them; a later one finds another
    // object there and destroys itself.
    for (Ref<GlobalControl>* ref : {&VulcanInstance, &WindInstance, &WaterInstance, &LightInstance, &DarkInstance}) {
        if (!*ref) {
            object().keepAcrossSceneLoads();
            *ref = this;
        } else if (ref->get() != this) {
            runtime().destroy(object());
        }
    }
}

TETHER_CLASS_WIDE(GlobalControl, VulcanInstance, Ref<GlobalControl>());
TETHER_CLASS_WIDE(GlobalControl, WindInstance, Ref<GlobalControl>());
TETHER_CLASS_WIDE(GlobalControl, WaterInstance, Ref<GlobalControl>());
TETHER_CLASS_WIDE(GlobalControl, LightInstance, Ref<GlobalControl>());
TETHER_CLASS_WIDE(GlobalControl, DarkInstance, Ref<GlobalControl>());

// The 150 best-score mirrors, "GlobalControl.scoreLvl7Water" and so on.
int GlobalControl::scoreLvl[5][kLevelsPerPlanet] = {};
// Levels run from 1, because mirror subtracts 1 for the index. Each name is the score's stored key
// behind "GlobalControl.".
[[maybe_unused]] static const bool registeredMirrors = [] {
    for (Planet p : kPlanets)
        for (int n = 1; n <= kLevelsPerPlanet; ++n)
            StateRegistry::instance().add("GlobalControl." + scoreKey(p, n), &GlobalControl::mirror(p, n), 0);
    return true;
}();

TETHER_DESCRIBE(GlobalControl, d) {}
