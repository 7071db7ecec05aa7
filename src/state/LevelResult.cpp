/*
 * Records how a level ended, for the results card to show. What is new is found by comparing two
 * moments: before reads the store ahead of the saving, fill reads it again afterwards and sets the
 * fields from the difference. Calling before too late would hide a new best or an opened level.
 */
#include "state/LevelResult.h"

#include "platform/StateRegistry.h"
#include "state/Unlocks.h"

using namespace tether;

TETHER_CLASS_WIDE(LevelResult, pending, false);
TETHER_CLASS_WIDE(LevelResult, gameOver, false);
TETHER_CLASS_WIDE(LevelResult, planet, std::string());
TETHER_CLASS_WIDE(LevelResult, level, 0);
TETHER_CLASS_WIDE(LevelResult, score, 0);
TETHER_CLASS_WIDE(LevelResult, best, 0);
TETHER_CLASS_WIDE(LevelResult, newBest, false);
TETHER_CLASS_WIDE(LevelResult, goals, 0);
TETHER_CLASS_WIDE(LevelResult, seconds, 0.0f);
TETHER_CLASS_WIDE(LevelResult, coins, 0);
TETHER_CLASS_WIDE(LevelResult, levelOpened, 0);
TETHER_CLASS_WIDE(LevelResult, pageOpened, 0);
TETHER_CLASS_WIDE(LevelResult, shipOpened, 0);
TETHER_CLASS_WIDE(LevelResult, nextOpen, false);

namespace {
bool known(std::optional<Planet> p, int level) { return p && level >= 1 && level <= kLevelsPerPlanet; }
} // namespace

LevelResult::Before LevelResult::before(Store& store, std::optional<Planet> p, int n) {
    Before b;
    b.shipsOpen = shipsOpen(store);
    // Without a known level only the ship count is read, and the other fields keep their defaults.
    if (!known(p, n)) return b;
    b.best = store.getInt(scoreKey(*p, n));
    // The test of n comes first, so the store is not asked about a level past the planet's last.
    b.levelAfterOpen = n < kLevelsPerPlanet && levelOpen(store, *p, n + 1);
    b.pageAfterOpen = n < kLevelsPerPlanet && pageOpen(store, *p, pageOfLevel(n + 1));
    return b;
}

void LevelResult::fill(Store& store, std::optional<Planet> p, int n, int finalScore, int goalCount, float playedSeconds,
                       int coinCount, bool over, const Before& b) {
    pending = true;
    gameOver = over;
    planet = p ? planetName(*p) : "";
    level = known(p, n) ? n : 0;
    score = finalScore;
    goals = goalCount;
    seconds = playedSeconds;
    coins = coinCount;
    best = b.best;
    newBest = false;
    // Cleared before the early return, so nothing from an earlier level shows on this card.
    levelOpened = pageOpened = shipOpened = 0;
    nextOpen = false;
    if (!known(p, n)) return;
    best = store.getInt(scoreKey(*p, n));
    // An equal score is not a new best: 60 after 60 stays false, 61 sets it.
    newBest = best > b.best;
    nextOpen = n < kLevelsPerPlanet && levelOpen(store, *p, n + 1);
    if (nextOpen && !b.levelAfterOpen) {
        // The next level is the first of a new page when the page opened.
        if (!b.pageAfterOpen && pageOpen(store, *p, pageOfLevel(n + 1)) && pageOfLevel(n + 1) != pageOfLevel(n))
            pageOpened = pageOfLevel(n + 1);
        else levelOpened = n + 1;
    }
    int ships = shipsOpen(store);
    // Names the first newly opened ship: one open before and three now gives 2, which the card
    // words as ships 2 and 3.
    if (ships > b.shipsOpen) shipOpened = b.shipsOpen + 1;
}

void LevelResult::captureGameOver(Store& store, std::optional<Planet> p, int n, int finalScore, int goalCount,
                                  float playedSeconds, int coinCount) {
    // Nothing is saved between the two readings, so no new best and nothing opened is reported.
    Before b = before(store, p, n);
    fill(store, p, n, finalScore, goalCount, playedSeconds, coinCount, true, b);
}
