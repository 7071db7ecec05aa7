/*
 * Works out what is open from the stored best scores at each call and keeps no unlock state of its
 * own.
 */
#include "state/Unlocks.h"

#include <cstdint>

namespace tether {

namespace {
// The sum thresholds: 15 for each level summed, minus 1.
bool rule(int64_t last, int64_t sum, int levels) { return last > 14 && sum > 15 * levels - 1; }
int64_t bestScore(Store& store, Planet p, int level) { return store.getInt(scoreKey(p, level)); }
} // namespace

// Each earlier page must pass by itself. Page 3 needs at least 15 on level 5 and 75 over levels 1
// to 5, then the same for levels 6 to 10.
bool pageOpen(Store& store, Planet p, int page) {
    if (page < 1 || page > 6) return false;
    for (int q = 1; q < page; ++q) {
        int f = 5 * q - 4;
        int64_t sum = 0;
        for (int n = f; n < f + 5; ++n) sum += bestScore(store, p, n);
        if (!rule(bestScore(store, p, f + 4), sum, 5)) return false;
    }
    return true;
}

bool levelOpen(Store& store, Planet p, int level) {
    if (level < 1 || level > kLevelsPerPlanet) return false;
    int page = pageOfLevel(level), f = 5 * page - 4;
    if (!pageOpen(store, p, page)) return false;
    int64_t sum = 0;
    for (int n = f; n < level; ++n) sum += bestScore(store, p, n);
    // The first level of a page needs only its page open. Level 8 needs at least 15 on level 7 and
    // 30 over levels 6 and 7.
    return level == f || rule(bestScore(store, p, level - 1), sum, level - f);
}

int shipsOpen(Store& store) {
    int64_t total[5] = {};
    bool last[5] = {};
    for (Planet p : kPlanets) {
        for (int n = 1; n <= kLevelsPerPlanet; ++n) total[int(p)] += bestScore(store, p, n);
        last[int(p)] = bestScore(store, p, kLevelsPerPlanet) > 14;
    }
    int ships = 1;
    // The tests run upwards, so the highest one passed decides. 900 is 15 for each of 60 levels.
    if (last[0] && last[1] && total[0] + total[1] >= 900) ships = 3;
    if (last[0] && last[1] && last[2] && total[0] + total[1] + total[2] >= 1350) ships = 5;
    if (last[0] && last[1] && last[2] && last[3] && total[0] + total[1] + total[2] + total[3] >= 1800) ships = 6;
    return ships;
}

} // namespace tether
