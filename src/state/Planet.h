// The five planets as data: one table row per planet holds what tells the
// planets apart (names, play scene, enemy count, caves and their turns, the
// level-page class) and where its per-planet class-wide fields live. Code that
// walks the planets reads the row instead of switching over them.
#pragma once

#include "platform/Object.h"

#include <array>
#include <optional>
#include <string>

namespace tether {

enum class Planet { Vulcan, Wind, Water, Light, Dark };

constexpr std::array<Planet, 5> kPlanets{Planet::Vulcan, Planet::Wind, Planet::Water, Planet::Light, Planet::Dark};
constexpr int kLevelsPerPlanet = 30;
constexpr int kLevelsPerGroup = 5;
/// Levels 6-30 share a cave per group of five.
constexpr int kSharedCaveGroups = 5;

struct PlanetInfo {
    Planet planet;
    const char* name;             // "Vulcan": ends the stored keys, begins the classes
    const char* playScene;        // "Phase_Cave"
    const char* layoutFile;       // "layouts/vulcan.txt"
    const char* levelPageClass;   // "VulcanLoad_Phase"
    const char* controllerClass;  // "VulcanPhase_Controller"
    int enemyCount;               // enemies a layout places
    const char* ownCavePrefix;    // levels 1-5: "<prefix><level>_Cave"
    const char* sharedCavePrefix; // levels 6-30: "<prefix><group>"
    /// Turns of the five levels of each shared group, first to fifth; the first
    /// three are 0, 90 and -90 on every planet.
    std::array<std::array<float, kLevelsPerGroup>, kSharedCaveGroups> groupTurns;
    /// The planet's selected level text (`lvlSelected` of its level-page class).
    std::optional<std::string>* lvlSelected;
    /// The cave instance of the current level (`mapa` of its level controller).
    Ref<Object>* mapa;
    /// The planet's best scores summed (`scoreTotal<Planet>` of Ranking).
    int* scoreTotal;
};

const PlanetInfo& planetInfo(Planet p);

const char* planetName(Planet p);
/// "Phase_Cave", "Wind_Planet2D", "Water_Planet", "Light_Phase", "Dark_Phase".
const char* playScene(Planet p);
/// The planet whose play scene is `scene`, in the planets' order.
std::optional<Planet> planetOfScene(const std::string& scene);
/// The stored key of a level's best score: "scoreLvl7Water".
std::string scoreKey(Planet p, int level);
/// The planet's selected level text (`lvlSelected` of its level page class).
std::optional<std::string>& selectedLevel(Planet p);
/// The cave template of a level: "Vulcan3_Cave" for levels 1-5, "V_2" for the
/// shared cave of levels 11-15.
std::string caveTemplateName(Planet p, int level);
/// The cave object name that identifies a level: the template's name + "(Clone)".
std::string caveInstanceName(Planet p, int level);
/// The turn of a level's cave, in degrees (0 for levels 1-5).
float caveTurn(Planet p, int level);

} // namespace tether
