// The sky and the plain forms that menus and labs use.
#include "app/shapes/ShapeBuilder.h"

#include <cmath>

namespace tether::app {

namespace {

// Scatters 220 diamond dots for the sky and draws five plain white forms, all listed by name at
// the end. The fixed seed gives the same sky on every call.
Shape starField() {
    ShapeBuilder b;
    uint32_t s = 12345;
    auto rnd = [&] {
        s = s * 1664525u + 1013904223u;
        // The top 24 bits fit a float exactly, so the result is at least 0 and below 1.
        return float(s >> 8) / float(1 << 24);
    };
    for (int i = 0; i < 220; ++i) {
        float r = 0.0015f + 0.004f * rnd() * rnd();
        // Scaling by 1 - 2r keeps the whole dot inside the square: the centre stays within .5 - r.
        Vec2 c{(rnd() - 0.5f) * (1 - 2 * r), (rnd() - 0.5f) * (1 - 2 * r)};
        float a = 0.25f + 0.7f * rnd();
        // The second draw happens only when the first is .3 or more, so a changed threshold moves
        // all later stars.
        float blue = rnd() < 0.3f ? 1 : 0.85f + 0.15f * rnd();
        ShapePart& p =
            b.poly({{c.x, c.y - r}, {c.x + r, c.y}, {c.x, c.y + r}, {c.x - r, c.y}}, rgb(blue * 0.9f, 0.93f, 1, a));
        p.outlines.clear(); // dots need no soft edge
    }
    return b.shape;
}

Shape plain(int kind) {
    ShapeBuilder b;
    switch (kind) {
    case 0: b.circle({0, 0}, .5f, Color::white(), 40); break;
    case 1: b.ring({0, 0}, .4f, .5f, Color::white()); break;
    case 2: b.poly({{0, .5f}, {-.5f, -.5f}, {.5f, -.5f}}, Color::white()); break;
    case 3:
        b.poly({{0, .5f}, {.5f, 0}, {.2f, 0}, {.2f, -.5f}, {-.2f, -.5f}, {-.2f, 0}, {-.5f, 0}}, Color::white());
        break;
    default: b.rect({0, 0}, {.5f, .5f}, Color::white()); break;
    }
    return b.shape;
}

const ShapeRegistration miscShapes{
    {"star field", starField},          {"circle", [] { return plain(0); }},
    {"ring", [] { return plain(1); }},  {"triangle", [] { return plain(2); }},
    {"arrow", [] { return plain(3); }}, {"square", [] { return plain(4); }},
};

} // namespace

} // namespace tether::app
