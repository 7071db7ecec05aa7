// The five planets, in the order the game walks them, with the names that end
// their stored keys and the play scenes that hold their levels.
#pragma once

#include <array>
#include <optional>
#include <string>

namespace tether {

enum class Planet { Vulcan, Wind, Water, Light, Dark };

constexpr std::array<Planet, 5> kPlanets{Planet::Vulcan, Planet::Wind, Planet::Water, Planet::Light, Planet::Dark};
constexpr int kLevelsPerPlanet = 30;

const char* planetName(Planet p);
/// "Phase_Cave", "Wind_Planet2D", "Water_Planet", "Light_Phase", "Dark_Phase".
const char* playScene(Planet p);
/// The planet whose play scene is `scene`, in the planets' order.
std::optional<Planet> planetOfScene(const std::string& scene);
/// The stored key of a level's best score: "scoreLvl7Water".
std::string scoreKey(Planet p, int level);
/// The planet's selected level text (`lvlSelected` of its level page class).
std::optional<std::string>& selectedLevel(Planet p);
/// The cave object name that identifies a level: "Vulcan3_Cave(Clone)" for
/// levels 1-5, "V_2(Clone)" for the shared cave of levels 11-15.
std::string caveInstanceName(Planet p, int level);

} // namespace tether
