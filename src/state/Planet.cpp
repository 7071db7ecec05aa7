#include "state/Planet.h"

#include "state/Ranking.h"
#include "state/SharedState.h"

namespace tether {

namespace {
using Turns = std::array<std::array<float, kLevelsPerGroup>, kSharedCaveGroups>;
constexpr Turns sameTurns(float fourth, float fifth) {
    Turns t{};
    for (auto& g : t) g = {0, 90, -90, fourth, fifth};
    return t;
}
constexpr Turns turns(std::array<std::array<float, 2>, kSharedCaveGroups> lastTwo) {
    Turns t{};
    for (size_t g = 0; g < t.size(); ++g) t[g] = {0, 90, -90, lastTwo[g][0], lastTwo[g][1]};
    return t;
}

// The fourth and fifth turns of each group are the planet's own.
const PlanetInfo kTable[] = {
    {Planet::Vulcan, "Vulcan", "Phase_Cave", "layouts/vulcan.txt", "VulcanLoad_Phase", "VulcanPhase_Controller", 7,
     "Vulcan", "V_", sameTurns(120, 180), &shared::VulcanLoad_Phase::lvlSelected, &shared::VulcanPhase_Controller::mapa,
     &Ranking::scoreTotalVulcan},
    {Planet::Wind, "Wind", "Wind_Planet2D", "layouts/wind.txt", "WindLoad_Phase", "WindPhase_Controller", 3, "Wind",
     "W_", sameTurns(120, -120), &shared::WindLoad_Phase::lvlSelected, &shared::WindPhase_Controller::mapa,
     &Ranking::scoreTotalWind},
    {Planet::Water, "Water", "Water_Planet", "layouts/water.txt", "WaterLoad_Phase", "WaterPhase_Controller", 11,
     "Water", "WT_", turns({{{180, -120}, {180, 120}, {-120, 180}, {120, 180}, {-120, 180}}}),
     &shared::WaterLoad_Phase::lvlSelected, &shared::WaterPhase_Controller::mapa, &Ranking::scoreTotalWater},
    {Planet::Light, "Light", "Light_Phase", "layouts/light.txt", "LightLoad_Phase", "LightPhase_Controller", 6, "Light",
     "L_", turns({{{-120, 180}, {120, 180}, {120, 180}, {-120, 180}, {-120, 180}}}),
     &shared::LightLoad_Phase::lvlSelected, &shared::LightPhase_Controller::mapa, &Ranking::scoreTotalLight},
    {Planet::Dark, "Dark", "Dark_Phase", "layouts/dark.txt", "DarkLoad_Phase", "DarkPhase_Controller", 5, "Dark", "D_",
     turns({{{-120, 180}, {120, 180}, {120, -120}, {120, 180}, {-120, 180}}}), &shared::DarkLoad_Phase::lvlSelected,
     &shared::DarkPhase_Controller::mapa, &Ranking::scoreTotalDark},
};
} // namespace

const PlanetInfo& planetInfo(Planet p) { return kTable[int(p)]; }

const char* planetName(Planet p) { return planetInfo(p).name; }
const char* playScene(Planet p) { return planetInfo(p).playScene; }

std::optional<Planet> planetOfScene(const std::string& scene) {
    for (Planet p : kPlanets)
        if (scene == playScene(p)) return p;
    return std::nullopt;
}

std::string scoreKey(Planet p, int level) { return "scoreLvl" + std::to_string(level) + planetName(p); }

std::optional<std::string>& selectedLevel(Planet p) { return *planetInfo(p).lvlSelected; }

std::string caveTemplateName(Planet p, int level) {
    const PlanetInfo& info = planetInfo(p);
    if (level <= kLevelsPerGroup) return std::string(info.ownCavePrefix) + std::to_string(level) + "_Cave";
    int group = (level - kLevelsPerGroup - 1) / kLevelsPerGroup + 1;
    return std::string(info.sharedCavePrefix) + std::to_string(group);
}

std::string caveInstanceName(Planet p, int level) { return caveTemplateName(p, level) + "(Clone)"; }

float caveTurn(Planet p, int level) {
    if (level <= kLevelsPerGroup || level > kLevelsPerPlanet) return 0;
    int group = (level - kLevelsPerGroup - 1) / kLevelsPerGroup;
    int within = (level - kLevelsPerGroup - 1) % kLevelsPerGroup;
    return planetInfo(p).groupTurns[size_t(group)][size_t(within)];
}

} // namespace tether
