// Demo mode: after 30 s on the start menu without a touch, click or key, the autopilot plays a
// random unlocked level under a "DEMO" banner; any input returns to the menu. The demo plays on
// a scratch copy of the stored settings (the player's file is put back in place untouched when
// it ends) and puts the class-wide state back as it found it.
#pragma once

#include "autopilot/Autopilot.h"
#include "platform/Runtime.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace tether::app {

class Demo {
public:
    static constexpr double kIdleSeconds = 30;

    explicit Demo(Runtime& rt) : rt_(rt) {}
    ~Demo() { stop(); }

    /// Before each frame, after the window's events were queued: counts the idle time on the
    /// menu, starts the demo, ends it on input; while it plays, the autopilot queues its touches.
    void beforeFrame(double realSeconds);
    /// After each frame: the demo ends when its level does.
    void afterFrame();
    bool playing() const { return playing_; }
    /// Counts the menu's time as not idle (the browser's page is still bringing the levels' files).
    void holdIdle() { idle_ = 0; }
    /// Ends the demo now (the window closes, or input came): back to the menu as it was.
    void stop();

private:
    void start();

    Runtime& rt_;
    bool playing_ = false;
    double idle_ = 0;
    std::string idleScene_;
    std::unique_ptr<autopilot::Autopilot> pilot_;
    std::unique_ptr<Store> playerStore_;                     // the player's, set aside while the demo runs
    std::vector<std::pair<std::string, std::string>> state_; // class-wide fields to put back
    std::string scene_;
};

} // namespace tether::app
