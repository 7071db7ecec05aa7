// The level timer: 120 seconds of game time, pulsing and growing in the last
// ten, then the time-out banner and, three seconds later, the save of the
// level's best score and the return to the menu. Health at 0 or below first
// ends the level as a game over, unsaved.
#pragma once

#include "platform/Behaviour.h"
#include "platform/Ui.h"

#include <functional>
#include <string>

class TimeControle : public tether::Behaviour {
public:
    float timeLimit = 120;
    float currentTime = 120;
    tether::Ref<tether::Text> texto;
    std::string minutes, seconds;
    tether::Ref<tether::Object> gameObjectHealth;
    tether::Ref<tether::Object> timeOut;  // set by the scene
    tether::Ref<tether::Object> gameOver; // set by the scene; carries GameOverController
    bool stopSequence = true;
    /// Set by the scene: false where something else ends the play (the endless mode's run,
    /// whose clock this timer shows); the timer then only counts.
    bool endsLevel = true;
    /// The coin count when the level started: the level end adds what was taken since.
    int coinsAtStart = 0;

    /// A time pickup: five more seconds.
    void increaseCurrentTime();

    void onLoad() override;
    void onStart() override;
    void onPhysicsStep() override;
    TETHER_BEHAVIOUR(TimeControle)

private:
    tether::Sequence descreaseTimeLimit();
    tether::Sequence increaseTextSize();
    tether::Sequence timeWaitLvl();
    void computeDisplay();
    /// The level's end began (time-out or game over): game time since the load then; < 0 before.
    float endedAt_ = -1;
    /// The timer text last made, and the minutes and seconds it was made from.
    std::string shownText_, shownMinutes_, shownSeconds_;
    /// What the results card needs of this level, read now (the save is about to run, or never will).
    /// The results card; for a time-out, read before and after `save`, which saves the level.
    void recordEnd(bool gameOver, const std::function<void()>& save = {});
};

/// The minutes and seconds texts of `secondsLeft` on the clock: 119.9 gives
/// "2" and "0", 59.5 gives "1" and "0"; below 0 reads 0.
void clockParts(float secondsLeft, std::string& minutes, std::string& seconds);
/// "Time: 02m:00s" from the timer's minutes and seconds texts.
std::string timerText(const std::string& minutes, const std::string& seconds);
