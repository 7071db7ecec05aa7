// Keeps the in-memory mirrors of the 150 best scores, and one object of its
// own alive across scene loads: the first GlobalControl to load holds all five
// planets; a copy met later removes itself.
#pragma once

#include "platform/Behaviour.h"
#include "state/Planet.h"

class GlobalControl : public tether::Behaviour {
public:
    static tether::Ref<GlobalControl> VulcanInstance, WindInstance, WaterInstance, LightInstance, DarkInstance;
    /// scoreLvl[planet][level - 1] mirrors the stored "scoreLvl<level><Planet>".
    static int scoreLvl[5][tether::kLevelsPerPlanet];

    static int& mirror(tether::Planet p, int level) { return scoreLvl[int(p)][level - 1]; }

    void onLoad() override;
    TETHER_BEHAVIOUR(GlobalControl)
};
