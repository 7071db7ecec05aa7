/*
 * Draws the line anew each frame between the two current positions, and skips it without a pivot.
 */
#include "enemies/Line_BombWater.h"

#include "platform/Object.h"
#include "platform/Runtime.h"

using namespace tether;

void Line_BombWater::onFrame() {
    Object* p = pivot.get();
    if (!p) return;
    runtime().debugDraw().line(p->position().xy(), object().position().xy(), Color::red());
}

TETHER_DESCRIBE(Line_BombWater, d) { d.required("pivot", &Line_BombWater::pivot); }
