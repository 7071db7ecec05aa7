// The score label: the level's score, the "Goals: " text, the goal banner, and
// the best-score saves of the five planets.
#pragma once

#include "platform/Behaviour.h"
#include "platform/Ui.h"
#include "state/Planet.h"

class ScoreControle : public tether::Behaviour {
public:
    static int score;
    /// Balls scored in the level running (the score counts their weights).
    static int goals;
    static tether::Ref<tether::Text> texto;
    static tether::Ref<tether::Object> textoGoal;

    /// The goal banner: shown for two seconds. The caller starts it on its own behaviour.
    static tether::Sequence GolUI();

    /// The best-score save of a planet: stores `scoreLvl` under the first level
    /// that the current cave and selected level identify, if it beats the stored best.
    static void setScoreLevelVulcan(int scoreLvl);
    static void setScoreLevelWind(int scoreLvl);
    static void setScoreLevelWater(int scoreLvl);
    static void setScoreLevelLight(int scoreLvl);
    static void setScoreLevelDark(int scoreLvl);
    static void setScoreLevel(tether::Planet p, int scoreLvl);
    /// The save itself, for the level named by its cave object and selected text
    /// (taken by value: a store transaction runs it again when it is written).
    static void saveScoreLevel(tether::Planet p, int scoreLvl, const std::string& caveName,
                               const std::optional<std::string>& selected);
    /// The level the save files the current cave of `p` under (its cave and the
    /// chosen level; with none chosen, levels 1-5 by the cave alone); 0 when none.
    static int identifiedLevel(tether::Planet p);

    void onLoad() override;
    void onFrame() override;
    TETHER_BEHAVIOUR(ScoreControle)

private:
    std::string shownText_; // the label's text last made, from shownScore_
    int shownScore_ = 0;
};
