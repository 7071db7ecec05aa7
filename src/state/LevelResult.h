// What the last level's end left for the menu's results card: taken at the
// end itself (at the save for a time-out, when the banner shows for a game
// over), so the card tells what happened rather than what the store says
// later. The menu that loads next shows it once.
#pragma once

#include "platform/Store.h"
#include "state/Planet.h"

#include <string>

class LevelResult {
public:
    /// A level has ended and the next menu has not shown its card yet.
    static bool pending;
    static bool gameOver;      // ended by health, nothing saved
    static std::string planet; // "Vulcan"; empty when no planet was played
    static int level;          // 1 ... 30; 0 when the save could not tell the level
    static int score;
    static int best;        // the stored best after the end
    static bool newBest;    // the end raised the stored best
    static int goals;       // balls scored in the level
    static float seconds;   // game time from the level's load to its end
    static int coins;       // space coins taken in the level (lost with a game over)
    static int levelOpened; // the level this end opened, 0 for none
    static int pageOpened;  // the level page this end opened, 0 for none
    static int shipOpened;  // the first ship this end opened, 0 for none
    static bool nextOpen;   // the level after this one can be played now

    /// Everything at once, before and after a time-out's save: `save` runs the
    /// save; the facts around it are read from `store`.
    template <class Save>
    static void captureTimeOut(tether::Store& store, std::optional<tether::Planet> p, int levelNumber, int finalScore,
                               int goalCount, float playedSeconds, int coinCount, Save&& save);
    /// A game over: the store is not touched.
    static void captureGameOver(tether::Store& store, std::optional<tether::Planet> p, int levelNumber, int finalScore,
                                int goalCount, float playedSeconds, int coinCount);

private:
    struct Before {
        int best = 0, shipsOpen = 1;
        bool levelAfterOpen = false, pageAfterOpen = false;
    };
    static Before before(tether::Store& store, std::optional<tether::Planet> p, int levelNumber);
    static void fill(tether::Store& store, std::optional<tether::Planet> p, int levelNumber, int finalScore,
                     int goalCount, float playedSeconds, int coinCount, bool over, const Before& b);
};

template <class Save>
void LevelResult::captureTimeOut(tether::Store& store, std::optional<tether::Planet> p, int levelNumber, int finalScore,
                                 int goalCount, float playedSeconds, int coinCount, Save&& save) {
    Before b = before(store, p, levelNumber);
    save();
    fill(store, p, levelNumber, finalScore, goalCount, playedSeconds, coinCount, false, b);
}
