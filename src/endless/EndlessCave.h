// The caves of an endless run. A run's seed and a cave's number give the cave's plan (its own
// seed, size, fill and cell size within the ranges the planets' baked caves use, the planet
// whose look and enemies it wears, how many enemies are out and how far the goal lies); the
// plan gives the cave: generated, laid out by the level designer and baked open where the
// layout needs room, as the planets' caves are. A cave whose seed the autopilot cannot win is
// dropped and the next attempt's seed drawn (EndlessProof.h). Everything follows from the
// numbers, so a run's seed replays the same caves anywhere.
#pragma once

#include "cave/CaveTemplate.h"
#include "level/LevelLayout.h"
#include "state/Planet.h"

#include <cstdint>
#include <optional>
#include <string>

namespace tether::endless {

struct CavePlan {
    int runSeed = 0;
    int number = 1;  // the cave's number in the run, from 1
    int attempt = 0; // 0 for the first seed drawn for this number, 1 after one was dropped ...
    uint32_t caveSeed = 0;
    Planet planet = Planet::Vulcan;
    int32_t width = 80, height = 64, fill = 48;
    float cellSize = 4;
    int activeEnemies = 0; // the first ones of the planet's set stand out; the rest hidden
    float goalFlight = 0.45f;
};

/// The plan of cave `number` of the run `runSeed`, attempt `attempt`.
CavePlan planCave(int runSeed, int number, int attempt);

/// Enemies of the planet's play scene, all of which a cave places.
int sceneEnemies(Planet p);

struct EndlessCave {
    CavePlan plan;
    std::optional<cave::CaveTemplate> cave; // bordered grid with every place baked open
    LevelLayout layout;                     // no cave template name: the scene makes the cave
    std::string error;                      // why this plan gives no cave
    bool ok() const { return cave.has_value(); }
};

/// Makes the cave of a plan (some tens of milliseconds).
EndlessCave makeCave(const CavePlan& plan);
/// The same, kept for the plans asked for last (the proof and the scene ask for the same caves).
const EndlessCave& cachedCave(const CavePlan& plan);

/// The seed values of a cave seed: whole numbers 0..99, as the seed files hold.
cave::SeedValues seedValues(uint32_t caveSeed);

} // namespace tether::endless
