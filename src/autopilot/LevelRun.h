// One level played by the autopilot from its load to its end (time-out or game over), and what
// came of it: the figures a player would read off the screen.
#pragma once

#include "platform/Runtime.h"
#include "state/Planet.h"

#include <string>

namespace tether::autopilot {

struct LevelRun {
    Planet planet = Planet::Vulcan;
    int level = 1;
    int ship = 1; // 1..6
    int score = 0;
    int goals = 0;
    double firstGoal = -1; // seconds from the load; -1 without a goal
    int healthLost = 0;
    std::string ending; // "time-out", "game over", or "stopped" when the level did not end
    double seconds = 0; // game time the level ran
    /// The best score is kept only when the clock runs out: a game over saves nothing.
    bool passed() const { return score >= kPassScore && ending == "time-out"; }
    static constexpr int kPassScore = 15;
};

/// True when the planet has a play scene in this build.
bool planetIsBuilt(Planet p);

/// What watches a flight frame by frame (a replay recorder): called before each frame, once the
/// pilot has queued its touches, and after it.
struct FlightWatch {
    virtual ~FlightWatch() = default;
    virtual void beforeFrame() = 0;
    virtual void afterFrame() = 0;
};

/// Selects the level and ship as the menus would, loads the planet's play scene and flies it
/// with the autopilot until the game leaves the scene. `rt` is a program start (scene 0).
/// False with `error` set when the planet has no play scene or the ship is not 1-6.
bool playLevel(Runtime& rt, LevelRun& run, std::string& error, FlightWatch* watch = nullptr);

/// The result as one line: "Vulcan 7 ship 3: score 15, goals 3, first goal 21.4 s, ...".
std::string describe(const LevelRun& run);

} // namespace tether::autopilot
