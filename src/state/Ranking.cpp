#include "state/Ranking.h"

#include "platform/Runtime.h"
#include "platform/StateRegistry.h"
#include "state/Planet.h"

#include <algorithm>
#include <climits>

using namespace tether;

TETHER_CLASS_WIDE(Ranking, timeTotal, 0);
TETHER_CLASS_WIDE(Ranking, scoreTotalRanking, 0);
TETHER_CLASS_WIDE(Ranking, scoreSpaceCoinsTotalRanking, 0);
TETHER_CLASS_WIDE(Ranking, scoreTotalVulcan, 0);
TETHER_CLASS_WIDE(Ranking, scoreTotalWind, 0);
TETHER_CLASS_WIDE(Ranking, scoreTotalWater, 0);
TETHER_CLASS_WIDE(Ranking, scoreTotalLight, 0);
TETHER_CLASS_WIDE(Ranking, scoreTotalDark, 0);

namespace {
// Stored values are any 32-bit numbers: sums are taken in 64 bits and held to the int range.
int clampToInt(long long v) { return int(std::clamp<long long>(v, INT_MIN, INT_MAX)); }
} // namespace

void Ranking::setScoreTotalTimeRanking() {
    Store& store = Runtime::current().store();
    // One transaction with the best score that called for it (joined when one is open).
    store.transaction([&] {
        timeTotal = clampToInt((long long)store.getInt("timeTotal") + 2);
        store.setInt("timeTotal", timeTotal);
        long long total = 0;
        for (Planet p : kPlanets) {
            long long sum = 0;
            for (int n = 1; n <= kLevelsPerPlanet; ++n) sum += store.getInt(scoreKey(p, n));
            *planetInfo(p).scoreTotal = clampToInt(sum);
            total += sum;
        }
        scoreTotalRanking = clampToInt(total);
        store.setInt("scoreTotalRanking", scoreTotalRanking);
    });
}
