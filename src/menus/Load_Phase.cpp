#include "menus/Load_Phase.h"

TETHER_SHARED_FIELD(VulcanLoad_Phase, lvlSelected, std::nullopt);
TETHER_SHARED_FIELD(WindLoad_Phase, lvlSelected, std::nullopt);
TETHER_SHARED_FIELD(WaterLoad_Phase, lvlSelected, std::nullopt);
TETHER_SHARED_FIELD(LightLoad_Phase, lvlSelected, std::nullopt);
TETHER_SHARED_FIELD(DarkLoad_Phase, lvlSelected, std::nullopt);
