// The pickups as the level shows them: the heal pickup, the shield pickup, the
// pad of the coin spawner, and one face per kind of space coin. The coin faces
// differ in colour first (red heal, green speed, blue time, gold score) and in
// their sign second, so a coin reads even while it spins edge-on.
#include "app/shapes/ShapeBuilder.h"

#include <cmath>

namespace tether::app {

namespace {

Vec2 polar(float r, float turns) {
    float a = turns * 2 * kShapePi;
    return {r * std::sin(a), r * std::cos(a)};
}

// The rim, the face and a highlight, shared by every coin.
void coinBody(ShapeBuilder& b, Color rim, Color face) {
    b.circle({0, 0}, .5f, rim, 44);
    b.circle({0, 0}, .42f, face, 44);
    b.ring({0, 0}, .37f, .395f, rgb(1, 1, 1, 0.35f));
}

void shine(ShapeBuilder& b) { b.ellipse({-.2f, .22f}, .09f, .05f, rgb(1, 1, 1, 0.55f), 16); }

Shape healCoin() {
    ShapeBuilder b;
    coinBody(b, rgb(0.7f, 0.12f, 0.2f), rgb(0.95f, 0.3f, 0.36f));
    b.rect({0, 0}, {.07f, .22f}, rgb(1, 0.96f, 0.96f));
    b.rect({0, 0}, {.22f, .07f}, rgb(1, 0.96f, 0.96f));
    shine(b);
    return b.shape;
}

Shape speedCoin() { // two chevrons pointing up
    ShapeBuilder b;
    coinBody(b, rgb(0.12f, 0.55f, 0.22f), rgb(0.3f, 0.85f, 0.4f));
    for (float y : {-.13f, .07f})
        b.poly({{0, y + .16f}, {.2f, y - .02f}, {.13f, y - .08f}, {0, y + .05f}, {-.13f, y - .08f}, {-.2f, y - .02f}},
               rgb(0.93f, 1, 0.9f));
    shine(b);
    return b.shape;
}

Shape timeCoin() { // a clock face with its two hands
    ShapeBuilder b;
    coinBody(b, rgb(0.12f, 0.35f, 0.75f), rgb(0.35f, 0.62f, 1));
    b.ring({0, 0}, .23f, .28f, rgb(0.92f, 0.96f, 1));
    for (int i = 0; i < 4; ++i) b.circle(polar(.17f, float(i) / 4), .025f, rgb(0.92f, 0.96f, 1), 10);
    b.poly({{-.025f, 0}, {-.02f, .17f}, {.02f, .17f}, {.025f, 0}}, rgb(0.92f, 0.96f, 1));
    b.poly({{0, -.025f}, {.12f, -.02f}, {.12f, .02f}, {0, .025f}}, rgb(0.92f, 0.96f, 1));
    b.circle({0, 0}, .035f, rgb(0.92f, 0.96f, 1), 12);
    shine(b);
    return b.shape;
}

Shape scoreCoin() { // two stars: the ball counts double
    ShapeBuilder b;
    coinBody(b, rgb(0.8f, 0.55f, 0.1f), rgb(1, 0.82f, 0.3f));
    b.star({-.1f, -.04f}, 5, .06f, .15f, rgb(1, 0.98f, 0.85f));
    b.star({.12f, .06f}, 5, .05f, .12f, rgb(1, 0.98f, 0.85f));
    shine(b);
    return b.shape;
}

Shape coinSpawner() { // a faint pad under the coin, dotted like a landing ring
    ShapeBuilder b;
    b.circle({0, 0}, .5f, rgb(1, 0.85f, 0.35f, 0.08f), 48);
    b.ring({0, 0}, .44f, .48f, rgb(1, 0.85f, 0.35f, 0.35f));
    for (int i = 0; i < 8; ++i) b.circle(polar(.4f, float(i) / 8 + 1.f / 16), .025f, rgb(1, 0.9f, 0.5f, 0.5f), 8);
    return b.shape;
}

Shape healPickup() { // a heart in a soft glow with a white cross
    ShapeBuilder b;
    b.circle({0, 0}, .5f, rgb(1, 0.35f, 0.45f, 0.14f), 48);
    std::vector<Vec2> pts;
    for (int i = 0; i < 48; ++i) {
        float t = 2 * kShapePi * float(i) / 48;
        float x = 16 * std::pow(std::sin(t), 3.f);
        float y = 13 * std::cos(t) - 5 * std::cos(2 * t) - 2 * std::cos(3 * t) - std::cos(4 * t);
        pts.push_back({x / 44, (y + 2.5f) / 40});
    }
    b.poly(pts, rgb(1, 0.28f, 0.4f));
    b.rect({0, .02f}, {.035f, .12f}, rgb(1, 1, 1, 0.95f));
    b.rect({0, .02f}, {.12f, .035f}, rgb(1, 1, 1, 0.95f));
    b.ellipse({-.16f, .14f}, .06f, .04f, rgb(1, 1, 1, 0.5f), 16);
    return b.shape;
}

Shape shieldPickup() { // a crest in a blue bubble
    ShapeBuilder b;
    b.circle({0, 0}, .5f, rgb(0.45f, 0.75f, 1, 0.16f), 48);
    b.ring({0, 0}, .45f, .5f, rgb(0.62f, 0.87f, 1, 0.75f));
    b.poly({{0, .3f}, {.22f, .22f}, {.2f, -.02f}, {0, -.3f}, {-.2f, -.02f}, {-.22f, .22f}}, rgb(0.3f, 0.6f, 1));
    b.poly({{0, .22f}, {.14f, .17f}, {.13f, -.01f}, {0, -.2f}}, rgb(0.6f, 0.85f, 1));
    return b.shape;
}

const ShapeRegistration pickupKindsShapes{
    {"coin heal", healCoin},         {"coin speed", speedCoin},     {"coin time", timeCoin},
    {"coin score", scoreCoin},       {"coin spawner", coinSpawner}, {"heal pickup", healPickup},
    {"shield pickup", shieldPickup},
};

} // namespace

} // namespace tether::app
