#include "state/Planet.h"

#include "menus/Load_Phase.h"

namespace tether {

const char* planetName(Planet p) {
    static const char* names[] = {"Vulcan", "Wind", "Water", "Light", "Dark"};
    return names[int(p)];
}

const char* playScene(Planet p) {
    static const char* scenes[] = {"Phase_Cave", "Wind_Planet2D", "Water_Planet", "Light_Phase", "Dark_Phase"};
    return scenes[int(p)];
}

std::optional<Planet> planetOfScene(const std::string& scene) {
    for (Planet p : kPlanets)
        if (scene == playScene(p)) return p;
    return std::nullopt;
}

std::string scoreKey(Planet p, int level) { return "scoreLvl" + std::to_string(level) + planetName(p); }

std::optional<std::string>& selectedLevel(Planet p) {
    switch (p) {
    case Planet::Vulcan: return VulcanLoad_Phase::lvlSelected;
    case Planet::Wind: return WindLoad_Phase::lvlSelected;
    case Planet::Water: return WaterLoad_Phase::lvlSelected;
    case Planet::Light: return LightLoad_Phase::lvlSelected;
    case Planet::Dark: return DarkLoad_Phase::lvlSelected;
    }
    return VulcanLoad_Phase::lvlSelected;
}

std::string caveInstanceName(Planet p, int level) {
    static const char* shared[] = {"V_", "W_", "WT_", "L_", "D_"};
    if (level <= 5) return std::string(planetName(p)) + std::to_string(level) + "_Cave(Clone)";
    int group = (level - 6) / 5 + 1;
    return std::string(shared[int(p)]) + std::to_string(group) + "(Clone)";
}

} // namespace tether
