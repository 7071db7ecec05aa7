// The ranking: the totals of the saved progress (credited play time, score and
// space coins over all levels, and each planet's sum of best scores), the
// update that runs after every new best score, and the ranking screen that
// shows the totals, stores the per-planet sums that unlock ships, and erases
// all progress on request.
#pragma once

#include "platform/Behaviour.h"

#include <cstdint>
#include <vector>

class Ranking : public tether::Behaviour {
public:
    static int timeTotal;
    static int scoreTotalRanking;
    static int scoreSpaceCoinsTotalRanking;
    static int scoreTotalVulcan, scoreTotalWind, scoreTotalWater, scoreTotalLight, scoreTotalDark;

    // The screen's widgets, set by the scene.
    tether::Ref<tether::Object> timeText, scoreText, spaceCoinText;
    std::vector<tether::Ref<tether::Object>> scoreVulcanLst, scoreWindLst, scoreWaterLst, scoreLightLst, scoreDarkLst;
    tether::Ref<tether::Object> resetBtn;

    /// After a new best score: 2 more minutes of credited play, and the score
    /// total summed afresh from the 150 stored best scores.
    static void setScoreTotalTimeRanking();

    /// Each planet's sum and the overall total, summed afresh from the store;
    /// the per-planet sums are stored for ship selection.
    void setScorePhasesTotal();
    /// Erases every stored key and shows zeros. Erases at once: the scene asks first.
    void resetScore();

    void onLoad() override;
    void onStart() override;
    TETHER_BEHAVIOUR(Ranking)
};

namespace tether {
/// A sum of stored values brought back into the 32 bits a stored value has,
/// so an edited or damaged store cannot wrap a total around.
int clampToStored(int64_t sum);
} // namespace tether
