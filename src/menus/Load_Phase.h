// The level pages of the five planets. Each page's class keeps the level the
// player chose, as decimal text ("1" ... "30"); no value until a level is chosen.
// The field is shared game state (state/SharedState.h): the level controllers
// and the best-score save read it through the planet table.
#pragma once

#include "state/SharedState.h"

class VulcanLoad_Phase {
public:
    static inline std::optional<std::string>& lvlSelected = tether::shared::VulcanLoad_Phase::lvlSelected;
};
class WindLoad_Phase {
public:
    static inline std::optional<std::string>& lvlSelected = tether::shared::WindLoad_Phase::lvlSelected;
};
class WaterLoad_Phase {
public:
    static inline std::optional<std::string>& lvlSelected = tether::shared::WaterLoad_Phase::lvlSelected;
};
class LightLoad_Phase {
public:
    static inline std::optional<std::string>& lvlSelected = tether::shared::LightLoad_Phase::lvlSelected;
};
class DarkLoad_Phase {
public:
    static inline std::optional<std::string>& lvlSelected = tether::shared::DarkLoad_Phase::lvlSelected;
};
