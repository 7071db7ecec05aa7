/*
 * Derives the totals from the best scores in the store instead of counting them up, so they can be
 * rebuilt at any time. sumPlanets does the adding for both updates: it leaves each planet's sum in
 * its class-wide field and returns the overall total. setScoreTotalTimeRanking then stores the
 * time and the overall total, while setScorePhasesTotal stores the planets' sums. The screen runs
 * the second on load and fills its texts in onStart.
 */
#include "state/Ranking.h"

#include "state/SoundSettings.h"

#include "platform/Runtime.h"
#include "platform/StateRegistry.h"
#include "platform/Ui.h"
#include "state/Planet.h"
#include "state/SharedState.h"

#include <limits>

using namespace tether;

TETHER_CLASS_WIDE(Ranking, timeTotal, 0);
TETHER_CLASS_WIDE(Ranking, scoreTotalRanking, 0);
TETHER_CLASS_WIDE(Ranking, scoreSpaceCoinsTotalRanking, 0);
// The planet table holds the addresses of these five fields, so sumPlanets writes them through
// planetDef(p).scoreTotal and not by name.
TETHER_CLASS_WIDE(Ranking, scoreTotalVulcan, 0);
TETHER_CLASS_WIDE(Ranking, scoreTotalWind, 0);
TETHER_CLASS_WIDE(Ranking, scoreTotalWater, 0);
TETHER_CLASS_WIDE(Ranking, scoreTotalLight, 0);
TETHER_CLASS_WIDE(Ranking, scoreTotalDark, 0);

namespace tether {
// The comparison is made in 64 bits, before narrowing: 2147483647 + 2 comes back as 2147483647,
// where a plain int sum would overflow.
int clampToStored(int64_t sum) {
    constexpr int64_t lo = std::numeric_limits<int>::min(), hi = std::numeric_limits<int>::max();
    return int(sum < lo ? lo : sum > hi ? hi : sum);
}
} // namespace tether

namespace {
// Sums one planet's 30 stored best scores and the overall total in 64 bits;
// each is clamped only when it is kept.
int64_t sumPlanets(Store& store) {
    int64_t total = 0;
    for (Planet p : kPlanets) {
        int64_t sum = 0;
        for (int n = 1; n <= kLevelsPerPlanet; ++n) sum += store.getInt(scoreKey(p, n));
        *planetDef(p).scoreTotal = clampToStored(sum);
        // Adds the unclamped sum. A planet at 3000000000 keeps 2147483647 in its own field but
        // counts in full here, and the caller clamps the total once.
        total += sum;
    }
    return total;
}

void setRankingText(const Ref<Object>& o, const std::string& text) {
    if (Object* obj = o.get())
        if (Text* t = obj->get<Text>()) t->text = text;
}
} // namespace

void Ranking::setScoreTotalTimeRanking() {
    Store& store = Runtime::current().store();
    // One transaction with the best score that called for it (joined when one is open).
    store.transaction([&store] {
        // Counts on from the stored time, so the credit carries over between runs. The cast comes
        // before the + 2 so that the addition itself cannot overflow.
        timeTotal = clampToStored(int64_t(store.getInt("timeTotal")) + 2);
        store.setInt("timeTotal", timeTotal);
        scoreTotalRanking = clampToStored(sumPlanets(store));
        store.setInt("scoreTotalRanking", scoreTotalRanking);
    });
}

void Ranking::setScorePhasesTotal() {
    // The sums start from zero here, not only on load, so a second call
    // cannot double the totals that unlock ships.
    Store& store = runtime().store();
    // Must run before the loop below, which stores the fields that sumPlanets has just filled.
    scoreTotalRanking = clampToStored(sumPlanets(store));
    for (Planet p : kPlanets) store.setInt(planetDef(p).rankingKey, *planetDef(p).scoreTotal);
}

void Ranking::onLoad() {
    for (Planet p : kPlanets) *planetDef(p).scoreTotal = 0;
    setScorePhasesTotal();
}

void Ranking::onStart() {
    setRankingText(timeText, "Time: " + std::to_string(timeTotal) + " min ");
    setRankingText(scoreText, "Score Total: " + std::to_string(scoreTotalRanking));
    setRankingText(spaceCoinText, "Space Coins: " + std::to_string(scoreSpaceCoinsTotalRanking));
    Store& store = runtime().store();
    // With no positive total in the store, the texts set above from the class-wide fields stay.
    if (store.getInt("scoreTotalRanking") > 0) {
        setRankingText(timeText, "Time: " + std::to_string(store.getInt("timeTotal")) + " min");
        setRankingText(scoreText, "Score Total: " + std::to_string(store.getInt("scoreTotalRanking")));
        setRankingText(spaceCoinText, "Space Coins: " + std::to_string(store.getInt("scoreSpaceCoinsTotalRanking")));
    }
}

void Ranking::resetScore() {
    // Progress goes; the sound switches are settings, not progress, and stay.
    Store& store = runtime().store();
    // deleteAll takes the sound keys too, so they are written back afterwards from the switches in
    // memory; saving them first would lose them.
    store.transaction([&] {
        store.deleteAll();
        saveSoundSettings(store);
    });
    scoreTotalRanking = 0;
    setRankingText(scoreText, "Score Total: 0");
    timeTotal = 0;
    setRankingText(timeText, "Time: 0 min"); // the minutes word stays, as on every other visit
    scoreSpaceCoinsTotalRanking = 0;
    setRankingText(spaceCoinText, "Space Coins: 0");
    // rankingTexts is a pointer to member, so it has to be applied to this screen to reach the
    // planet's own list.
    for (Planet p : kPlanets)
        for (auto& t : this->*planetDef(p).rankingTexts) setRankingText(t, "0");
    shared::SpaceCoin_Controller::spaceCoinScore = 0;
}

TETHER_DESCRIBE(Ranking, d) {
    d.field("timeText", &Ranking::timeText)
        .field("scoreText", &Ranking::scoreText)
        .field("spaceCoinText", &Ranking::spaceCoinText)
        .field("scoreVulcanLst", &Ranking::scoreVulcanLst)
        .field("scoreWindLst", &Ranking::scoreWindLst)
        .field("scoreWaterLst", &Ranking::scoreWaterLst)
        .field("scoreLightLst", &Ranking::scoreLightLst)
        .field("scoreDarkLst", &Ranking::scoreDarkLst)
        .field("resetBtn", &Ranking::resetBtn)
        .method("setScorePhasesTotal", &Ranking::setScorePhasesTotal)
        .method("resetScore", &Ranking::resetScore)
        .method("setScoreTotalTimeRanking", [](Ranking&, const Arg&) { Ranking::setScoreTotalTimeRanking(); });
}
