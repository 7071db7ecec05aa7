/*
 * Adds up the stored level scores for each planet and overall, saves the overall sum, and adds 2
 * to the stored timeTotal on each call.
 */
#include "menus/Ranking.h"

#include "platform/Runtime.h"
#include "state/Planet.h"

using namespace tether;

void Ranking::setScoreTotalTimeRanking() {
    Store& store = Runtime::current().store();
    timeTotal = store.getInt("timeTotal") + 2;
    store.setInt("timeTotal", timeTotal);
    scoreTotalRanking = 0;
    // Indexed by int(p), so the order must match the Planet values.
    int* sums[] = {&scoreTotalVulcan, &scoreTotalWind, &scoreTotalWater, &scoreTotalLight, &scoreTotalDark};
    for (Planet p : kPlanets) {
        int& sum = *sums[int(p)];
        sum = 0;
        for (int n = 1; n <= kLevelsPerPlanet; ++n) sum += store.getInt(scoreKey(p, n));
        scoreTotalRanking += sum;
    }
    store.setInt("scoreTotalRanking", scoreTotalRanking);
}
