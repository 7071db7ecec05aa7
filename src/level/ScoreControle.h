// The score label and the level's score.
#pragma once

class ScoreControle {
public:
    static int score;
};
