/*
 * Keeps one constant table of everything that differs between the planets and answers lookups from
 * it. Lookups go through planetDef, which indexes the table by enum value, so the entries must
 * stand in enum order; static assertions check that and the enemy counts. For state that changes
 * at run time the table holds addresses, so callers reach the very fields the owning classes use.
 * A level's cave comes in two parts, template name and turn, and both split levels 6 to 30 into
 * the same groups of five.
 */
#include "state/Planet.h"

#include "state/Ranking.h"
#include "state/SharedState.h"

namespace tether {

namespace {
using Turns = std::array<std::array<float, kLevelsPerGroup>, kSharedCaveGroups>;
// Rows are groups and columns are places within a group, and here every row is the same.
// sameTurns(120, 180) turns the fourth level of each group by 120 degrees, so Vulcan's levels 9,
// 14, 19, 24 and 29 stand at 120.
constexpr Turns sameTurns(float fourth, float fifth) {
    Turns t{};
    for (auto& g : t) g = {0, 90, -90, fourth, fifth};
    return t;
}
// Takes the fourth and fifth turn of each group in turn. Water's second pair {180, 120} makes the
// row {0, 90, -90, 180, 120} for levels 11 to 15. Keep the turns within a row different: those
// levels share one cave template, and the turn tells them apart.
constexpr Turns turns(std::array<std::array<float, 2>, kSharedCaveGroups> lastTwo) {
    Turns t{};
    for (size_t g = 0; g < t.size(); ++g) t[g] = {0, 90, -90, lastTwo[g][0], lastTwo[g][1]};
    return t;
}

// Where the scene puts its enemies: along a line, apart from each other.
constexpr Vec2 inLine(int i) { return {-60 + 20 * float(i), 40}; }
// Leaves the last two fields at their defaults: active from the start, no reveal score. The index
// sets only the place, from x = -60 for 0 to x = 140 for 10, so a repeated index puts two enemies
// on one spot.
constexpr EnemyDef shown(EnemyKind k, int i) { return {k, inLine(i)}; }
constexpr EnemyDef revealedAt(int score, EnemyKind k, int i) { return {k, inLine(i), true, score}; }

using K = EnemyKind;
// Vulcan: two from the first goal, then one more at 10, 20 and 30 points.
constexpr EnemyDef kVulcanEnemies[] = {
    shown(K::VolcanoVent, 0),
    shown(K::DropTurret, 1),
    revealedAt(5, K::TurningLaser, 2),
    revealedAt(5, K::DropTurret, 3),
    revealedAt(10, K::MeteorLauncher, 4),
    revealedAt(20, K::VolcanoVent, 5),
    revealedAt(30, K::TurningLaser, 6),
};
// Wind: the fourth is never placed by a layout; it waits where the scene puts it until 20 points.
constexpr EnemyDef kWindEnemies[] = {
    shown(K::WindTurret, 0),
    shown(K::TornadoSpawner, 1),
    shown(K::GustSpawner, 2),
    {K::WindTurretFacingBack, {60, 60}, true, 20},
};
constexpr EnemyDef kWaterEnemies[] = {
    shown(K::SlimePool, 0), shown(K::TwinLaserUpRight, 1),   shown(K::LaserBeam, 2),  shown(K::WaterBomb, 3),
    shown(K::SlimePool, 4), shown(K::TwinLaserDownLeft, 5),  shown(K::LaserBeam, 6),  shown(K::WaterBomb, 7),
    shown(K::SlimePool, 8), shown(K::TwinLaserDownRight, 9), shown(K::LaserBeam, 10),
};
constexpr EnemyDef kLightEnemies[] = {
    shown(K::GammaRay, 0),     shown(K::TurningLaser, 1), shown(K::GammaRay, 2),
    shown(K::TurningLaser, 3), shown(K::GammaRay, 4),     shown(K::TurningLaser, 5),
};
constexpr EnemyDef kDarkEnemies[] = {
    shown(K::BlackHole, 0),     shown(K::BlackHole, 1),     shown(K::BlackHole, 2),
    shown(K::BlackHoleShip, 3), shown(K::BlackHoleShip, 4),
};

constexpr Color kNight{0.02f, 0.02f, 0.06f, 1};

// The fourth and fifth turns of each group are the planet's own.
constexpr PlanetDef kTable[] = {
    {.planet = Planet::Vulcan,
     .name = "Vulcan",
     .playScene = "Phase_Cave",
     .layoutFile = "layouts/vulcan.txt",
     .levelPageClass = "VulcanLoad_Phase",
     .rankingKey = "VulcanInstanceScorePhaseVulcan",
     .look = {.menu = {0.9f, 0.38f, 0.15f, 1},
              .rock = {0.36f, 0.13f, 0.09f, 1},
              .rim = {1.0f, 0.45f, 0.12f, 1},
              .background = kNight,
              .sky = Color::white(),
              .music = "level_music",
              .goalName = "Goal",
              .blurb = "Lava caves and turrets that never sleep. Learn to carry the ball here."},
     .enemies = kVulcanEnemies,
     .enemyCount = 7,
     .shieldPickup = false,
     .ownCavePrefix = "Vulcan",
     .sharedCavePrefix = "V_",
     .groupTurns = sameTurns(120, 180),
     .ownCaveArea = {-165, 145, -140, 145},
     .sharedCaveArea = {-120, 130, -100, 105},
     .lvlSelected = &shared::VulcanLoad_Phase::lvlSelected,
     .mapa = &shared::VulcanPhase_Controller::mapa,
     .scoreTotal = &Ranking::scoreTotalVulcan,
     .rankingTexts = &Ranking::scoreVulcanLst},
    {.planet = Planet::Wind,
     .name = "Wind",
     .playScene = "Wind_Planet2D",
     .layoutFile = "layouts/wind.txt",
     .levelPageClass = "WindLoad_Phase",
     .rankingKey = "WindInstanceScorePhaseWind",
     .look = {.menu = {0.3f, 0.65f, 0.62f, 1},
              .rock = {0.22f, 0.3f, 0.38f, 1},
              .rim = {0.7f, 0.9f, 1.0f, 1},
              .background = {0.05f, 0.08f, 0.12f, 1},
              .sky = {0.75f, 0.9f, 1, 0.8f},
              .music = "wind_music",
              .goalName = "Goal",
              .blurb = "Storm caves. Tornadoes throw the ship aside and hurt; gusts and wind turrets sting."},
     .enemies = kWindEnemies,
     .enemyCount = 3,
     .shieldPickup = false,
     .ownCavePrefix = "Wind",
     .sharedCavePrefix = "W_",
     .groupTurns = sameTurns(120, -120),
     .ownCaveArea = {-220, 170, -160, 148},
     .sharedCaveArea = {-107, 104, -100, 100},
     .lvlSelected = &shared::WindLoad_Phase::lvlSelected,
     .mapa = &shared::WindPhase_Controller::mapa,
     .scoreTotal = &Ranking::scoreTotalWind,
     .rankingTexts = &Ranking::scoreWindLst},
    {.planet = Planet::Water,
     .name = "Water",
     .playScene = "Water_Planet",
     .layoutFile = "layouts/water.txt",
     .levelPageClass = "WaterLoad_Phase",
     .rankingKey = "WaterInstanceScorePhaseWater",
     .look = {.menu = {0.2f, 0.45f, 0.9f, 1},
              .rock = {0.08f, 0.22f, 0.36f, 1},
              .rim = {0.3f, 0.8f, 1.0f, 1},
              .background = {0.01f, 0.04f, 0.1f, 1},
              .sky = {0.45f, 0.8f, 1, 0.6f},
              .music = "water_music",
              .goalName = "Goal",
              .blurb = "Flooded tunnels full of guards. Tight turns, long carries."},
     .enemies = kWaterEnemies,
     .enemyCount = 11,
     .shieldPickup = false,
     .ownCavePrefix = "Water",
     .sharedCavePrefix = "WT_",
     .groupTurns = turns({{{180, -120}, {180, 120}, {-120, 180}, {120, 180}, {-120, 180}}}),
     .ownCaveArea = {-195, 160, -115, 125},
     .sharedCaveArea = {-105, 105, -100, 100},
     .lvlSelected = &shared::WaterLoad_Phase::lvlSelected,
     .mapa = &shared::WaterPhase_Controller::mapa,
     .scoreTotal = &Ranking::scoreTotalWater,
     .rankingTexts = &Ranking::scoreWaterLst},
    {.planet = Planet::Light,
     .name = "Light",
     .playScene = "Light_Phase",
     .layoutFile = "layouts/light.txt",
     .levelPageClass = "LightLoad_Phase",
     .rankingKey = "LightInstanceScorePhaseLight",
     .look = {.menu = {0.8f, 0.66f, 0.2f, 1},
              .rock = {0.55f, 0.5f, 0.32f, 1},
              .rim = {1.0f, 0.95f, 0.6f, 1},
              .background = {0.1f, 0.08f, 0.05f, 1},
              .sky = {1, 0.95f, 0.7f, 1},
              .music = "light_music",
              .goalName = "Goal_Light",
              .blurb = "Bright crystal halls crossed by gamma rays and sweeping lasers."},
     .enemies = kLightEnemies,
     .enemyCount = 6,
     .shieldPickup = false,
     .ownCavePrefix = "Light",
     .sharedCavePrefix = "L_",
     .groupTurns = turns({{{-120, 180}, {120, 180}, {120, 180}, {-120, 180}, {-120, 180}}}),
     .ownCaveArea = {-160, 172, -180, 195},
     .sharedCaveArea = {-108, 118, -105, 95},
     .lvlSelected = &shared::LightLoad_Phase::lvlSelected,
     .mapa = &shared::LightPhase_Controller::mapa,
     .scoreTotal = &Ranking::scoreTotalLight,
     .rankingTexts = &Ranking::scoreLightLst},
    {.planet = Planet::Dark,
     .name = "Dark",
     .playScene = "Dark_Phase",
     .layoutFile = "layouts/dark.txt",
     .levelPageClass = "DarkLoad_Phase",
     .rankingKey = "DarkInstanceScorePhaseDark",
     .look = {.menu = {0.45f, 0.28f, 0.7f, 1},
              .rock = {0.16f, 0.1f, 0.24f, 1},
              .rim = {0.65f, 0.35f, 1.0f, 1},
              .background = {0.02f, 0.0f, 0.04f, 1},
              .sky = {0.7f, 0.5f, 1, 0.7f},
              .music = "dark_music",
              .goalName = "Goal_DarkHole",
              .blurb = "The last planet. Black holes fire sweeping shots; a shield takes their hits."},
     .enemies = kDarkEnemies,
     .enemyCount = 5,
     .shieldPickup = true,
     .ownCavePrefix = "Dark",
     .sharedCavePrefix = "D_",
     .groupTurns = turns({{{-120, 180}, {120, 180}, {120, -120}, {120, 180}, {-120, 180}}}),
     .ownCaveArea = {-195, 165, -195, 190},
     .sharedCaveArea = {-160, 108, -104, 100},
     .lvlSelected = &shared::DarkLoad_Phase::lvlSelected,
     .mapa = &shared::DarkPhase_Controller::mapa,
     .scoreTotal = &Ranking::scoreTotalDark,
     .rankingTexts = &Ranking::scoreDarkLst},
};

// The size is compared first so that the loop cannot read past the end of a table that is too
// short.
constexpr bool inPlanetOrder() {
    if (std::size(kTable) != kPlanets.size()) return false;
    for (size_t i = 0; i < kPlanets.size(); ++i)
        if (kTable[i].planet != kPlanets[i]) return false;
    return true;
}
// planetDef relies on this: with Wind and Water swapped in the table, Wind would get Water's
// layout, stored keys and caves.
static_assert(inPlanetOrder(), "entry i of the planet table is planet i");

// A count may be lower than the list but not higher. Wind passes with 3 placed out of 4 listed; a
// count of 5 there would send code that walks the first enemyCount entries past the end of the
// span.
constexpr bool enemiesPlacedFirst() {
    for (const PlanetDef& d : kTable)
        if (d.enemyCount > int(d.enemies.size())) return false;
    return true;
}
static_assert(enemiesPlacedFirst(), "a scene holds every enemy its layouts place");
} // namespace

// There is no range check, so p must be one of the five enum values. The reference stays valid for
// the whole run, since the table has static storage.
const PlanetDef& planetDef(Planet p) { return kTable[int(p)]; }

const char* planetName(Planet p) { return planetDef(p).name; }
const char* playScene(Planet p) { return planetDef(p).playScene; }

// The comparison is exact, including case. A scene that is no planet's play scene gives nullopt,
// so check the result before using it.
std::optional<Planet> planetOfScene(const std::string& scene) {
    for (Planet p : kPlanets)
        if (scene == playScene(p)) return p;
    return std::nullopt;
}

// The planet's name is part of the key, so renaming a planet in the table would leave its saved
// scores behind under the old keys.
std::string scoreKey(Planet p, int level) { return "scoreLvl" + std::to_string(level) + planetName(p); }

std::optional<std::string>& selectedLevel(Planet p) { return *planetDef(p).lvlSelected; }

// Shared caves are numbered from 1. Level 14 on Water gives (14 - 5 - 1) / 5 + 1 = 2, so "WT_2".
// Without the extra - 1, level 10, the last of the first group, would fall into group 2.
std::string caveTemplateName(Planet p, int level) {
    const PlanetDef& info = planetDef(p);
    if (level <= kLevelsPerGroup) return std::string(info.ownCavePrefix) + std::to_string(level) + "_Cave";
    int group = (level - kLevelsPerGroup - 1) / kLevelsPerGroup + 1;
    return std::string(info.sharedCavePrefix) + std::to_string(group);
}

// The five levels of a shared group get the same name: 11 to 15 on Vulcan all give "V_2(Clone)".
// Use caveTurn as well to tell them apart.
std::string caveInstanceName(Planet p, int level) { return caveTemplateName(p, level) + "(Clone)"; }

// The group counts from 0 here, as an array index. Level 14 on Water gives 8 / 5 = 1 and 8 % 5 =
// 3, so row 1, column 3: a turn of 180. The upper bound in the guard keeps level 31 from reaching
// row 5, one past the last.
float caveTurn(Planet p, int level) {
    if (level <= kLevelsPerGroup || level > kLevelsPerPlanet) return 0;
    int group = (level - kLevelsPerGroup - 1) / kLevelsPerGroup;
    int within = (level - kLevelsPerGroup - 1) % kLevelsPerGroup;
    return planetDef(p).groupTurns[size_t(group)][size_t(within)];
}

} // namespace tether
