/*
 * Collects the play canvas's parts into one set of handles by looking up child names. Missing
 * parts do not stop the search; they stay empty, and complete() tells whether the set can be
 * relied on.
 */
#include "level/PlayCanvasParts.h"

#include <string_view>

namespace tether {

namespace {

// The canvas's own child of that name (the pause panel below it has buttons of its own).
Object* ownChild(Object& parent, std::string_view name) {
    // Looks one level down only, and the first child with the name wins if there are duplicates.
    for (Object* c : parent.children())
        if (c->name() == name) return c;
    return nullptr;
}

// A missing bar gives an empty filling, so callers need not test the bar first.
Ref<Object> fillOf(const Ref<Object>& bar) {
    Object* b = bar.get();
    return b ? ownChild(*b, playcanvas::kFill) : nullptr;
}

} // namespace

// The list is written out by hand: a handle added to the struct must be added here too, or its
// absence goes unnoticed.
bool PlayCanvasParts::complete() const {
    for (const Ref<Object>* r : {&canvas, &scoreLabel, &clock, &goalBanner, &healthBar, &healthFill, &timeOutBanner,
                                 &gameOverBanner, &thrustButton, &rightButton, &leftButton, &shootButton, &coinCount,
                                 &ballTypeImage, &pauseButton, &coinIcon, &shieldBar, &shieldFill})
        if (!*r) return false;
    return true;
}

PlayCanvasParts findPlayCanvasParts(Object& canvas) {
    using namespace playcanvas;
    PlayCanvasParts p;
    p.canvas = &canvas;
    p.scoreLabel = ownChild(canvas, kScoreLabel);
    p.clock = ownChild(canvas, kClock);
    p.goalBanner = ownChild(canvas, kGoalBanner);
    p.healthBar = ownChild(canvas, kHealthBar);
    // Reads the bar handle set just above, so the bar must be looked up first; the shield pair
    // below follows the same order.
    p.healthFill = fillOf(p.healthBar);
    p.timeOutBanner = ownChild(canvas, kTimeOutBanner);
    p.gameOverBanner = ownChild(canvas, kGameOverBanner);
    p.thrustButton = ownChild(canvas, kThrustButton);
    p.rightButton = ownChild(canvas, kRightButton);
    p.leftButton = ownChild(canvas, kLeftButton);
    p.shootButton = ownChild(canvas, kShootButton);
    p.coinCount = ownChild(canvas, kCoinCount);
    p.ballTypeImage = ownChild(canvas, kBallTypeImage);
    p.pauseButton = ownChild(canvas, kPauseButton);
    p.coinIcon = ownChild(canvas, kCoinIcon);
    p.shieldBar = ownChild(canvas, kShieldBar);
    p.shieldFill = fillOf(p.shieldBar);
    return p;
}

} // namespace tether
