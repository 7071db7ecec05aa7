// The endless mode's run in its play scene: the run's clock (shown by the scene's timer, 20 s
// more for every goal), the run's score, two goals to clear a cave, the card between caves,
// the end of the run (clock or ship) with its results card and the best run saved; and, all
// the while, a few frames a frame of the proof of the next cave (EndlessProof.h), so that the
// next cave is ready when this one is cleared. The run's first cave is proved behind a short
// card before the clock starts.
#pragma once

#include "endless/EndlessProof.h"
#include "platform/Behaviour.h"

#include <memory>
#include <string>
#include <vector>

class Endless_Controller : public tether::Behaviour {
public:
    // Set by the scene.
    tether::Ref<tether::Object> timer;                   // the play canvas's timer label (TimeControle)
    tether::Ref<tether::Object> banner;                  // the card between caves
    tether::Ref<tether::Object> runInfo;                 // "CAVE 2 · WIND · SEED 1234"
    tether::Ref<tether::Object> pauseButton;             // hidden while a card shows
    tether::Ref<tether::Object> card;                    // the results card
    std::vector<tether::Ref<tether::Object>> cardLines;  // title, headline, score, best, facts
    tether::Ref<tether::Object> retryButton, menuButton; // bound by the scene

    /// Proof frames flown per game frame while the cave is played, and while a card shows.
    static constexpr int kPlaySlice = 2;
    static constexpr int kCardSlice = 40;
    /// Frames the card between caves shows at least (the clock stands still meanwhile).
    static constexpr int kClearedFrames = 120;

    /// The same run again, from its first cave.
    void retryRun();
    /// Back to the menu.
    void leaveRun();

    int goals() const { return goals_; }
    /// "proving", "playing", "cleared" or "over".
    std::string phase() const;

    void onStart() override;
    void onFrame() override;
    TETHER_BEHAVIOUR(Endless_Controller)

private:
    enum class Phase { Proving, Playing, Cleared, Over };
    void startPlay();
    void caveCleared();
    void nextCave();
    void endRun(const std::string& why);
    float clockLeft() const;

    Phase phase_ = Phase::Playing;
    std::unique_ptr<tether::endless::CaveProof> proof_;
    int goals_ = 0;
    int lastScore_ = 0;
    int cardFrames_ = 0;
};
