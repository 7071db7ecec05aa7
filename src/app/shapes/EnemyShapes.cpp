// Turrets, their shots and the mines that wait in caves.
#include "app/shapes/ShapeBuilder.h"

#include <cmath>

namespace tether::app {

namespace {

// Draws a turret, its shot and a mine from flat parts laid over one another, then lists them by
// name. Each function uses its own builder, so only the order of parts within a function matters.
Shape turret() { // barrel along +y
    ShapeBuilder b;
    b.rect({0, .18f}, {.085f, .32f}, rgb(0.5f, 0.52f, 0.58f));
    b.rect({0, .47f}, {.11f, .03f}, rgb(0.38f, 0.4f, 0.46f));
    std::vector<Vec2> dome;
    // 21 points run from (.42, -.34) over (0, .08) to (-.42, -.34). The dome hides the barrel's
    // foot at -.14 and rests on the slab's top, -.42 + .08 = -.34.
    for (int i = 0; i <= 20; ++i) {
        float a = kShapePi * float(i) / 20;
        dome.push_back({.42f * std::cos(a), -.34f + .42f * std::sin(a)});
    }
    b.poly(dome, rgb(0.62f, 0.64f, 0.7f));
    b.rect({0, -.42f}, {.5f, .08f}, rgb(0.4f, 0.42f, 0.48f));
    b.circle({0, -.14f}, .1f, rgb(1, 0.25f, 0.2f), 20);
    return b.shape;
}

Shape turretShot() {
    ShapeBuilder b;
    b.ellipse({0, 0}, .5f, .5f, rgb(1, 0.55f, 0.2f, 0.3f), 28);
    b.ellipse({0, 0}, .3f, .42f, rgb(1, 0.85f, 0.45f), 24);
    b.ellipse({0, .03f}, .14f, .22f, rgb(1, 1, 0.9f), 16);
    return b.shape;
}

Shape hazard() { // a spiked mine
    ShapeBuilder b;
    b.star({0, 0}, 12, .3f, .5f, rgb(0.95f, 0.3f, 0.2f));
    // Smaller than the star's notches at .3, so a bright band stays around it.
    b.circle({0, 0}, .27f, rgb(0.55f, 0.1f, 0.1f), 32);
    b.circle({0, 0}, .11f, rgb(1, 0.62f, 0.2f), 20);
    return b.shape;
}

const ShapeRegistration enemyShapes{
    {"turret", turret},
    {"shot", turretShot},
    {"hazard", hazard},
};

} // namespace

} // namespace tether::app
