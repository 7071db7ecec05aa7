// The level pages of the five planets. Each page's class keeps the level the
// player chose, as decimal text ("1" ... "30"); no value until a level is chosen.
#pragma once

#include <optional>
#include <string>

class VulcanLoad_Phase {
public:
    static std::optional<std::string> lvlSelected;
};
class WindLoad_Phase {
public:
    static std::optional<std::string> lvlSelected;
};
class WaterLoad_Phase {
public:
    static std::optional<std::string> lvlSelected;
};
class LightLoad_Phase {
public:
    static std::optional<std::string> lvlSelected;
};
class DarkLoad_Phase {
public:
    static std::optional<std::string> lvlSelected;
};
