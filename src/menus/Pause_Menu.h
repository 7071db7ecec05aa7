// Pausing a level: Escape (a controller's Start) or the pause button stops game
// time and shows the pause panel; Escape again, resume, restart (the same level
// again) and exit (to the menu) set the time going again. Losing the player's
// attention (focus, a hidden page) pauses as well.
#pragma once

#include "platform/Behaviour.h"

#include <cstdint>

class Pause_Menu : public tether::Behaviour {
public:
    static bool GameIsPaused;

    tether::Ref<tether::Object> panelConfig; // the pause panel, hidden at first
    tether::Ref<tether::Object> pauseBtn, exitBtn, resumeBtn, restartBtn;

    void Pause();
    void Resume();
    void Exit();
    /// The same level from its start: the selected level is kept.
    void Restart();

    void onFrame() override;
    /// A level left running where the player cannot see it would be lost: focus
    /// loss pauses it (taken only when it paused). The back control pauses too,
    /// and is always taken while the level shows.
    bool onAppEvent(tether::AppEvent e) override;
    void onPhysicsStep() override;
    TETHER_BEHAVIOUR(Pause_Menu)

private:
    void noticeEscape();
    // An Escape press waits here for the next physics step, so a frame
    // without a step does not lose it and a frame with two steps does not
    // act on it twice.
    bool escapePending_ = false;
    uint64_t escapeFrame_ = UINT64_MAX;
};
