// The endless mode's run as it stands: which run (its seed, endless or the day's), the cave
// being flown, the run's clock, score and caves cleared. Class-wide, so that it outlives the
// play scene's reload between caves and shows in the dump; a script or a replay sets it like
// any other class-wide field. Also the run's seeds and stored keys, which the menu panel and
// the play scene both need.
#pragma once

#include <cstdint>
#include <string>

class Endless_Run {
public:
    static std::string mode; // "endless", "daily", or "" outside a run
    static int runSeed;      // 0 .. kMaxSeed
    static int dailyDate;    // the day's date as YYYYMMDD for a daily run, else 0
    static int caveNumber;   // the cave being flown, from 1
    static int caveAttempt;  // which of the cave's seeds was proved (0: the first one drawn)
    static float clock;      // seconds left on the run's clock when the cave began
    static int score;        // the run's score when the cave began
    static int caves;        // caves cleared so far
    static int dropped;      // seeds the proof dropped so far in this run
    static bool proving;     // this runtime flies a cave only to prove it: no run rules
    static int today;        // YYYYMMDD to use as today's date (0: the UTC calendar)

    static constexpr int kMaxSeed = 2147483647;
    static constexpr float kStartClock = 120;
    static constexpr float kGoalSeconds = 20;
    static constexpr int kGoalsPerCave = 2;

    /// Resets the run's figures for a new run of `mode` with `seed` (and `date` for a daily).
    static void begin(const std::string& mode, int seed, int date);
};

namespace tether::endless {

/// The seed of the day's cave: from the date alone (YYYYMMDD), the same for every player.
int dailySeed(int yyyymmdd);
/// Today's date, YYYYMMDD, from the UTC calendar (or Endless_Run::today when set).
int todayUtc();
/// YYYYMMDD from a civil date; 0 when it is not a date from year 1970 to 9999.
int dateNumber(int year, int month, int day);
/// Reads a seed typed by a player ("12345"): false, with `error`, unless 0 .. kMaxSeed.
bool parseRunSeed(const std::string& text, int& seed, std::string& error);

/// Stored keys of the best runs: "endlessBest" and "endlessBestCaves"; "dailyBest20261225"
/// and "dailyBestCaves20261225" for each day.
std::string bestScoreKey(const std::string& mode, int date);
std::string bestCavesKey(const std::string& mode, int date);

} // namespace tether::endless
