#include "scenes/PlayCanvas.h"

#include "platform/Assert.h"
#include "player/Health.h"
#include "player/HealthShield.h"
#include "scenes/Build.h"

namespace tether::build {

namespace {
constexpr Color kCanvasPanel{0.08f, 0.09f, 0.14f, 0.75f};
constexpr Color kCanvasButton{1, 1, 1, 0.22f};
constexpr Color kHealth{0.2f, 0.85f, 0.35f, 1};
constexpr Color kShield{0.3f, 0.65f, 1, 1};
constexpr Color kBanner{1, 0.85f, 0.25f, 1};

// A bar: a dark frame with a filling anchored at its left edge, so that the
// filling's width is the value in interface units.
struct Bar {
    Object& frame;
    Object& fill;
};
Bar makeBar(Runtime& rt, Object& parent, std::string name, RectSpec frame, Color fill, float value) {
    Object& f = image(rt, parent, std::move(name), frame, kCanvasPanel);
    Object& in = image(rt, f, playcanvas::kFill,
                       {.anchor = {0, 0.5f}, .pivot = {0, 0.5f}, .position = {4, 0}, .size = {value, 10}}, fill);
    return {f, in};
}
} // namespace

// Every widget is anchored to its corner or edge of the screen's safe area, so
// the controls sit where the thumbs rest on any shape of screen: the turn
// buttons bottom left, thrust and shoot bottom right, score and coins top left,
// the clock top centre (under the top row while upright, where the row is
// narrow), health and pause top right. Whatever a finger presses is at least
// kTouchTarget across, with kTouchGap between neighbours.
PlayCanvasParts playCanvas(Runtime& rt) {
    using namespace playcanvas;
    Object& c = canvas(rt);
    const Vec2 topLeft{0, 1}, topRight{1, 1}, top{0.5f, 1}, centre{0.5f, 0.5f};
    const Vec2 bottomLeft{0, 0}, bottomRight{1, 0};
    PlayCanvasParts parts;
    parts.canvas = &c;

    parts.scoreLabel =
        &label(rt, c, kScoreLabel, {.anchor = topLeft, .pivot = topLeft, .position = {24, -16}, .size = {240, 44}},
               "Goals: 0", 34, Color::white(), TextAlign::Left);
    Object& clock = label(
        rt, c, kClock, {.anchor = top, .pivot = top, .position = {0, -16}, .size = {260, 44}, .upright = Vec2{0, -120}},
        "Time: 02m:00s", 34);
    clock.setTag("Time_Controller");
    parts.clock = &clock;
    Object& goal =
        label(rt, c, kGoalBanner, {.anchor = centre, .position = {0, 120}, .size = {600, 90}}, "GOAL!", 80, kBanner);
    goal.setTag("GoalTexto"); // the score label hides it once it has found it
    parts.goalBanner = &goal;
    Bar health =
        makeBar(rt, c, kHealthBar, {.anchor = topRight, .pivot = topRight, .position = {-148, -24}, .size = {108, 18}},
                kHealth, 100);
    parts.healthBar = &health.frame;
    parts.healthFill = &health.fill;
    Object& timeOut = label(rt, c, kTimeOutBanner, {.anchor = centre, .size = {700, 100}}, "TIME OUT", 84, kBanner);
    timeOut.setActive(false);
    parts.timeOutBanner = &timeOut;
    Object& gameOver =
        label(rt, c, kGameOverBanner, {.anchor = centre, .size = {700, 100}}, "GAME OVER", 84, Color::red());
    gameOver.setActive(false);
    parts.gameOverBanner = &gameOver;
    parts.thrustButton = &button(
        rt, c, kThrustButton, {.anchor = bottomRight, .pivot = bottomRight, .position = {-36, 150}, .size = {120, 120}},
        kCanvasButton, "UP", 30);
    parts.rightButton = &button(rt, c, kRightButton,
                                {.anchor = bottomLeft, .pivot = bottomLeft, .position = {176, 32}, .size = {120, 120}},
                                kCanvasButton, ">", 44);
    parts.leftButton = &button(rt, c, kLeftButton,
                               {.anchor = bottomLeft, .pivot = bottomLeft, .position = {36, 32}, .size = {120, 120}},
                               kCanvasButton, "<", 44);
    parts.shootButton = &button(
        rt, c, kShootButton, {.anchor = bottomRight, .pivot = bottomRight, .position = {-176, 32}, .size = {120, 120}},
        kCanvasButton, "SHOOT", 26);
    parts.coinCount =
        &label(rt, c, kCoinCount, {.anchor = topLeft, .pivot = topLeft, .position = {72, -66}, .size = {200, 36}}, "x0",
               28, Color{1, 0.85f, 0.3f, 1}, TextAlign::Left);
    parts.ballTypeImage =
        &image(rt, c, kBallTypeImage, {.anchor = topLeft, .pivot = topLeft, .position = {272, -18}, .size = {40, 40}},
               Color::white(), "ball");
    parts.pauseButton =
        &button(rt, c, kPauseButton, {.anchor = topRight, .pivot = topRight, .position = {-24, -12}, .size = {100, 90}},
                kCanvasButton, "II", 34);
    parts.coinIcon =
        &image(rt, c, kCoinIcon, {.anchor = topLeft, .pivot = topLeft, .position = {28, -66}, .size = {36, 36}},
               Color{1, 0.85f, 0.3f, 1}, "coin");
    Bar shield =
        makeBar(rt, c, kShieldBar, {.anchor = topRight, .pivot = topRight, .position = {-148, -50}, .size = {108, 18}},
                kShield, 50);
    parts.shieldBar = &shield.frame;
    parts.shieldFill = &shield.fill;
    shield.frame.setActive(false);
    shield.fill.setActive(false);

    // The ship's health and shield take their bars by these two places.
    TETHER_ASSERT(c.child(Health::kCanvasBar) == &health.frame && health.frame.child(0) == &health.fill);
    TETHER_ASSERT(c.child(HealthShield::kCanvasBar) == &shield.frame && shield.frame.child(0) == &shield.fill);
    return parts;
}

} // namespace tether::build
