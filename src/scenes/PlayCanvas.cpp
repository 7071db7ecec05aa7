#include "scenes/PlayCanvas.h"

#include "scenes/Build.h"

namespace tether::build {

namespace {
constexpr Color kPanel{0.08f, 0.09f, 0.14f, 0.75f};
constexpr Color kButton{1, 1, 1, 0.22f};
constexpr Color kHealth{0.2f, 0.85f, 0.35f, 1};
constexpr Color kShield{0.3f, 0.65f, 1, 1};
constexpr Color kBanner{1, 0.85f, 0.25f, 1};

// A bar: a dark frame with a filling anchored at its left edge, so that the
// filling's width is the value in interface units.
Object& bar(Runtime& rt, Object& parent, std::string name, RectSpec frame, Color fill, float value) {
    Object& f = image(rt, parent, std::move(name), frame, kPanel);
    image(rt, f, "Fill", {.anchor = {0, 0.5f}, .pivot = {0, 0.5f}, .position = {4, 0}, .size = {value, 10}}, fill);
    return f;
}
} // namespace

Object& playCanvas(Runtime& rt) {
    Object& c = canvas(rt);
    const Vec2 topLeft{0, 1}, topRight{1, 1}, top{0.5f, 1}, centre{0.5f, 0.5f};
    const Vec2 bottomLeft{0, 0}, bottomRight{1, 0};

    label(rt, c, "ScoreText", {.anchor = topLeft, .pivot = topLeft, .position = {24, -16}, .size = {320, 44}},
          "Goals: 0", 34, Color::white(), TextAlign::Left); // 0
    label(rt, c, "TimeText", {.anchor = top, .pivot = top, .position = {0, -16}, .size = {320, 44}}, "Time: 02m:00s",
          34); // 1
    c.child(1)->setTag("Time_Controller");
    Object& goal = label(rt, c, "GoalText", {.anchor = centre, .position = {0, 120}, .size = {600, 90}}, "GOAL!", 80,
                         kBanner); // 2
    goal.setTag("GoalTexto");      // the score label hides it once it has found it
    bar(rt, c, "HealthBar", {.anchor = topRight, .pivot = topRight, .position = {-24, -24}, .size = {108, 18}}, kHealth,
        100);                                                                                                      // 3
    label(rt, c, "TimeOutText", {.anchor = centre, .size = {700, 100}}, "TIME OUT", 84, kBanner).setActive(false); // 4
    label(rt, c, "GameOverText", {.anchor = centre, .size = {700, 100}}, "GAME OVER", 84, Color::red())
        .setActive(false); // 5
    button(rt, c, "ThrustButton",
           {.anchor = bottomRight, .pivot = bottomRight, .position = {-36, 150}, .size = {120, 120}}, kButton, "UP",
           30); // 6
    button(rt, c, "RightButton", {.anchor = bottomLeft, .pivot = bottomLeft, .position = {176, 32}, .size = {120, 120}},
           kButton, ">", 44); // 7
    button(rt, c, "LeftButton", {.anchor = bottomLeft, .pivot = bottomLeft, .position = {36, 32}, .size = {120, 120}},
           kButton, "<", 44); // 8
    button(rt, c, "ShootButton",
           {.anchor = bottomRight, .pivot = bottomRight, .position = {-176, 32}, .size = {120, 120}}, kButton, "SHOOT",
           26); // 9
    label(rt, c, "CoinCount", {.anchor = topLeft, .pivot = topLeft, .position = {72, -66}, .size = {200, 36}}, "x0", 28,
          Color{1, 0.85f, 0.3f, 1}, TextAlign::Left); // 10
    image(rt, c, "BallTypeImage", {.anchor = topLeft, .pivot = topLeft, .position = {300, -18}, .size = {40, 40}},
          Color::white(), "ball"); // 11
    button(rt, c, "PauseButton", {.anchor = topRight, .pivot = topRight, .position = {-150, -14}, .size = {56, 44}},
           kButton, "II", 26); // 12
    image(rt, c, "CoinIcon", {.anchor = topLeft, .pivot = topLeft, .position = {28, -66}, .size = {36, 36}},
          Color{1, 0.85f, 0.3f, 1}, "coin"); // 13
    Object& shield = bar(rt, c, "ShieldBar",
                         {.anchor = topRight, .pivot = topRight, .position = {-24, -50}, .size = {108, 18}}, kShield,
                         50); // 14
    shield.setActive(false);
    shield.child(0)->setActive(false);
    return c;
}

} // namespace tether::build
