// What the ship collects: coins, hearts, and the shield it wears.
#include "app/shapes/ShapeBuilder.h"

#include <cmath>

namespace tether::app {

namespace {

Shape plainCoin() {
    ShapeBuilder b;
    b.circle({0, 0}, .5f, rgb(0.86f, 0.62f, 0.16f), 40);
    b.circle({0, 0}, .41f, rgb(1, 0.86f, 0.36f), 40);
    b.star({0, 0}, 5, .1f, .24f, rgb(1, 0.97f, 0.76f));
    b.ellipse({-.18f, .2f}, .08f, .05f, rgb(1, 1, 1, 0.6f), 16);
    return b.shape;
}

// The curve starts in the notch at the top and runs clockwise, so poly reverses it; the notch
// makes it concave, so it goes to triangulate.
Shape heart() {
    ShapeBuilder b;
    std::vector<Vec2> pts;
    for (int i = 0; i < 48; ++i) {
        float t = 2 * kShapePi * float(i) / 48;
        float x = 16 * std::pow(std::sin(t), 3.f);
        float y = 13 * std::cos(t) - 5 * std::cos(2 * t) - 2 * std::cos(3 * t) - std::cos(4 * t);
        // y runs from -17 at the tip to about 11.9, so adding 2.5 centres it; both ends, and x at
        // 16 / 34, land about .47 out, inside the box.
        pts.push_back({x / 34, (y + 2.5f) / 31});
    }
    b.poly(pts, rgb(1, 0.3f, 0.4f));
    b.ellipse({-.2f, .16f}, .09f, .06f, rgb(1, 1, 1, 0.5f), 16);
    return b.shape;
}

Shape shield() { // a bubble: thin body, bright rim
    ShapeBuilder b;
    // 56 sides is also ring's default, so body and rim share their outer corners at every level of
    // detail.
    b.circle({0, 0}, .5f, rgb(0.45f, 0.75f, 1, 0.13f), 56);
    b.ring({0, 0}, .455f, .5f, rgb(0.62f, 0.87f, 1, 0.8f));
    b.ring({0, 0}, .36f, .375f, rgb(0.62f, 0.87f, 1, 0.22f));
    b.ellipse({-.2f, .25f}, .11f, .05f, rgb(1, 1, 1, 0.35f), 20);
    return b.shape;
}

const ShapeRegistration pickupShapes{
    {"coin", plainCoin},
    {"heart", heart},
    {"shield", shield},
};

} // namespace

} // namespace tether::app
