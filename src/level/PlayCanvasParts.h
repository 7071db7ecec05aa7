// The parts of the play canvas by name: what the play scenes' builders hand to
// the behaviours and what the autopilot looks at. Only the two bars keep a fixed
// place among the canvas's children, because the ship's health and shield reach
// them by index (Health::kCanvasBar, HealthShield::kCanvasBar); the builder
// checks both places once. Everything else goes through these handles.
#pragma once

#include "platform/Object.h"

namespace tether {

struct PlayCanvasParts {
    Ref<Object> canvas;
    Ref<Object> scoreLabel;     // "Goals: N", carries ScoreControle
    Ref<Object> clock;          // "Time: ...", carries TimeControle; tagged "Time_Controller"
    Ref<Object> goalBanner;     // tagged "GoalTexto"
    Ref<Object> healthBar;      // the frame; its filling's width is the health
    Ref<Object> healthFill;     //
    Ref<Object> timeOutBanner;  //
    Ref<Object> gameOverBanner; // carries GameOverController
    Ref<Object> thrustButton;   //
    Ref<Object> rightButton;    // turns right
    Ref<Object> leftButton;     // turns left
    Ref<Object> shootButton;    //
    Ref<Object> coinCount;      // "x0"
    Ref<Object> ballTypeImage;  // the icon of the ball type in play
    Ref<Object> pauseButton;    //
    Ref<Object> coinIcon;       //
    Ref<Object> shieldBar;      // the frame, hidden until a shield is on
    Ref<Object> shieldFill;     //

    /// Every part is there (a canvas built by the play canvas builder).
    bool complete() const;
};

/// The names the builder gives the parts, and by which a built canvas is read back.
namespace playcanvas {
inline constexpr const char* kScoreLabel = "ScoreText";
inline constexpr const char* kClock = "TimeText";
inline constexpr const char* kGoalBanner = "GoalText";
inline constexpr const char* kHealthBar = "HealthBar";
inline constexpr const char* kTimeOutBanner = "TimeOutText";
inline constexpr const char* kGameOverBanner = "GameOverText";
inline constexpr const char* kThrustButton = "ThrustButton";
inline constexpr const char* kRightButton = "RightButton";
inline constexpr const char* kLeftButton = "LeftButton";
inline constexpr const char* kShootButton = "ShootButton";
inline constexpr const char* kCoinCount = "CoinCount";
inline constexpr const char* kBallTypeImage = "BallTypeImage";
inline constexpr const char* kPauseButton = "PauseButton";
inline constexpr const char* kCoinIcon = "CoinIcon";
inline constexpr const char* kShieldBar = "ShieldBar";
/// A bar's filling, its only child.
inline constexpr const char* kFill = "Fill";
} // namespace playcanvas

/// The parts of a built play canvas, read back by name from its own children;
/// a part that is not there is an empty handle.
PlayCanvasParts findPlayCanvasParts(Object& canvas);

} // namespace tether
