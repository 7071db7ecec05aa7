// The ranking totals of the saved progress: play time, score and space coins
// over all levels. The ranking screen shows them.
#pragma once

class Ranking {
public:
    static int timeTotal;
    static int scoreTotalRanking;
    static int scoreSpaceCoinsTotalRanking;
    static int scoreTotalVulcan, scoreTotalWind, scoreTotalWater, scoreTotalLight, scoreTotalDark;

    /// After a new best score: 2 more minutes of credited play, and the score
    /// total summed afresh from the 150 stored best scores.
    static void setScoreTotalTimeRanking();
};
