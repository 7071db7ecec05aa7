// The five planets as data: one definition per planet holds everything that
// tells the planets apart (names and play scene, look and music, the enemies
// its play scene holds and which of them the score reveals, caves and their
// turns, the level-page class, the ranking key) and where its per-planet
// class-wide fields live. Code that walks or tells apart the planets reads the
// definition instead of switching over them.
#pragma once

#include "platform/Math.h"
#include "platform/Object.h"

#include <array>
#include <optional>
#include <span>
#include <string>
#include <vector>

class Ranking;

namespace tether {

enum class Planet { Vulcan, Wind, Water, Light, Dark };

constexpr std::array<Planet, 5> kPlanets{Planet::Vulcan, Planet::Wind, Planet::Water, Planet::Light, Planet::Dark};
constexpr int kLevelsPerPlanet = 30;
constexpr int kLevelsPerGroup = 5;
/// Levels 6-30 share a cave per group of five.
constexpr int kSharedCaveGroups = 5;

/// The kinds of enemy a play scene holds; the scene builders make each.
enum class EnemyKind {
    VolcanoVent,
    DropTurret,
    TurningLaser,
    MeteorLauncher,
    WindTurret,
    WindTurretFacingBack, // turned round, 180 degrees
    TornadoSpawner,
    GustSpawner,
    SlimePool,
    TwinLaserUpRight, // the twin laser turret by where its two shots go
    TwinLaserDownLeft,
    TwinLaserDownRight,
    LaserBeam,
    WaterBomb,
    GammaRay,
    BlackHole,
    BlackHoleShip,
};

/// One enemy of a planet's play scene, in the order of its level controller's `enemy`.
struct EnemyDef {
    EnemyKind kind;
    Vec2 scenePlace;            // where the scene puts it; it stays there on a level that places it not
    bool hiddenAtStart = false; // inactive when the scene starts
    int revealScore = 0;        // the level score from which the controller shows it; 0: never
};

/// What sets a planet apart to the eye and ear.
struct PlanetLook {
    Color menu;           // its buttons and name in the menus
    Color rock;           // its caves' rock
    Color rim;            // and their rims
    Color background;     // the play camera's clear colour
    Color sky;            // the star field's tint
    const char* music;    // the play scene's music clip
    const char* goalName; // its goal object's name ("Goal_Light" and "Goal_DarkHole" turn)
    const char* blurb;    // one line on the carousel
};

/// A box of world coordinates, x0..x1 by y0..y1.
struct Area {
    float x0, x1, y0, y1;
};

struct PlanetDef {
    Planet planet;
    const char* name;           // "Vulcan": ends the stored keys, begins the classes
    const char* playScene;      // "Phase_Cave"
    const char* layoutFile;     // "layouts/vulcan.txt"
    const char* levelPageClass; // "VulcanLoad_Phase": the menu makes the level page by this name
    const char* rankingKey;     // "VulcanInstanceScorePhaseVulcan": the planet's stored total
    PlanetLook look;
    /// The enemies of the play scene; a layout places the first `enemyCount`.
    std::span<const EnemyDef> enemies;
    int enemyCount;
    /// Dark's levels have a shield pickup, with a list of two places of its own.
    bool shieldPickup;
    const char* ownCavePrefix;    // levels 1-5: "<prefix><level>_Cave"
    const char* sharedCavePrefix; // levels 6-30: "<prefix><group>"
    /// Turns of the five levels of each shared group, first to fifth; the first
    /// three are 0, 90 and -90 on every planet.
    std::array<std::array<float, kLevelsPerGroup>, kSharedCaveGroups> groupTurns;
    /// Where the positions of levels 1-5 (own caves) and 6-30 (shared caves) lie.
    Area ownCaveArea, sharedCaveArea;
    /// The planet's selected level text (`lvlSelected` of its level-page class).
    std::optional<std::string>* lvlSelected;
    /// The cave instance of the current level (`mapa` of its level controller).
    Ref<Object>* mapa;
    /// The planet's best scores summed (`scoreTotal<Planet>` of Ranking).
    int* scoreTotal;
    /// The ranking screen's texts of the planet (`score<Planet>Lst` of Ranking).
    std::vector<Ref<Object>> Ranking::*rankingTexts;
};

const PlanetDef& planetDef(Planet p);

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
