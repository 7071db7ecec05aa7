#include "state/Ranking.h"

#include "platform/Runtime.h"
#include "platform/StateRegistry.h"
#include "state/Planet.h"

using namespace tether;

TETHER_CLASS_WIDE(Ranking, timeTotal, 0);
TETHER_CLASS_WIDE(Ranking, scoreTotalRanking, 0);
TETHER_CLASS_WIDE(Ranking, scoreSpaceCoinsTotalRanking, 0);
TETHER_CLASS_WIDE(Ranking, scoreTotalVulcan, 0);
TETHER_CLASS_WIDE(Ranking, scoreTotalWind, 0);
TETHER_CLASS_WIDE(Ranking, scoreTotalWater, 0);
TETHER_CLASS_WIDE(Ranking, scoreTotalLight, 0);
TETHER_CLASS_WIDE(Ranking, scoreTotalDark, 0);

void Ranking::setScoreTotalTimeRanking() {
    Store& store = Runtime::current().store();
    timeTotal = store.getInt("timeTotal") + 2;
    store.setInt("timeTotal", timeTotal);
    scoreTotalRanking = 0;
    for (Planet p : kPlanets) {
        int& sum = *planetInfo(p).scoreTotal;
        sum = 0;
        for (int n = 1; n <= kLevelsPerPlanet; ++n) sum += store.getInt(scoreKey(p, n));
        scoreTotalRanking += sum;
    }
    store.setInt("scoreTotalRanking", scoreTotalRanking);
}
