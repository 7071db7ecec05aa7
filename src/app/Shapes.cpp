#include "app/Shapes.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <string>

namespace tether::app {

namespace {

constexpr float kPi = 3.14159265358979323846f;

float cross(Vec2 o, Vec2 a, Vec2 b) { return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x); }

float signedArea(const std::vector<Vec2>& p) {
    float a = 0;
    for (size_t i = 0, n = p.size(); i < n; ++i) a += p[i].x * p[(i + 1) % n].y - p[(i + 1) % n].x * p[i].y;
    return a / 2;
}

bool inTriangle(Vec2 p, Vec2 a, Vec2 b, Vec2 c) {
    return cross(a, b, p) >= 0 && cross(b, c, p) >= 0 && cross(c, a, p) >= 0;
}

Color rgb(float r, float g, float b, float a = 1) { return {r, g, b, a}; }

bool convex(const std::vector<Vec2>& p) {
    for (size_t i = 0, n = p.size(); i < n; ++i)
        if (cross(p[i], p[(i + 1) % n], p[(i + 2) % n]) < 0) return false;
    return p.size() >= 3;
}

// Across a convex outline from both ends: triangles of even size, where a fan
// from one corner would make slivers that cost software rasterisers dearly.
std::vector<int> zigzag(size_t n) {
    std::vector<int> order;
    for (size_t lo = 0, hi = n - 1; lo <= hi; ++lo, --hi) {
        order.push_back(int(lo));
        if (hi != lo) order.push_back(int(hi));
        if (hi == 0) break;
    }
    std::vector<int> out;
    for (size_t i = 0; i + 2 < order.size(); ++i) {
        // Keep every triangle counter-clockwise.
        if (i % 2 == 0) out.insert(out.end(), {order[i], order[i + 2], order[i + 1]});
        else out.insert(out.end(), {order[i], order[i + 1], order[i + 2]});
    }
    return out;
}

class Builder {
public:
    Shape shape;

    ShapePart& poly(std::vector<Vec2> pts, Color c) {
        if (signedArea(pts) < 0) std::reverse(pts.begin(), pts.end());
        ShapePart part;
        part.triangles = convex(pts) ? zigzag(pts.size()) : triangulate(pts);
        std::vector<int> loop(pts.size());
        for (size_t i = 0; i < pts.size(); ++i) loop[i] = int(i);
        part.outlines.push_back(std::move(loop));
        part.points = std::move(pts);
        part.color = c;
        shape.parts.push_back(std::move(part));
        return shape.parts.back();
    }

    // Right half of a left-right symmetric outline, from the top down; points on
    // the centre line are not doubled.
    ShapePart& mirrored(const std::vector<Vec2>& right, Color c) {
        std::vector<Vec2> pts = right;
        for (size_t i = right.size(); i-- > 0;) {
            if (std::fabs(right[i].x) < 1e-6f) continue;
            pts.push_back({-right[i].x, right[i].y});
        }
        return poly(std::move(pts), c);
    }

    ShapePart& ellipse(Vec2 centre, float rx, float ry, Color c, int n = 40) {
        std::vector<Vec2> pts;
        for (int i = 0; i < n; ++i) {
            float a = 2 * kPi * float(i) / float(n);
            pts.push_back({centre.x + rx * std::cos(a), centre.y + ry * std::sin(a)});
        }
        return poly(std::move(pts), c);
    }

    ShapePart& circle(Vec2 centre, float r, Color c, int n = 40) { return ellipse(centre, r, r, c, n); }

    ShapePart& ring(Vec2 centre, float inner, float outer, Color c, int n = 56) {
        ShapePart part;
        std::vector<int> out, in;
        for (int i = 0; i < n; ++i) {
            float a = 2 * kPi * float(i) / float(n);
            Vec2 d{std::cos(a), std::sin(a)};
            part.points.push_back(centre + d * outer);
            part.points.push_back(centre + d * inner);
            int o0 = 2 * i, i0 = 2 * i + 1, o1 = 2 * ((i + 1) % n), i1 = o1 + 1;
            part.triangles.insert(part.triangles.end(), {o0, o1, i1, o0, i1, i0});
            out.push_back(o0);
            in.push_back(i0);
        }
        std::reverse(in.begin(), in.end());  // a hole winds clockwise
        part.outlines = {out, in};
        part.color = c;
        shape.parts.push_back(std::move(part));
        return shape.parts.back();
    }

    ShapePart& rect(Vec2 centre, Vec2 half, Color c) {
        return poly({{centre.x - half.x, centre.y - half.y},
                     {centre.x + half.x, centre.y - half.y},
                     {centre.x + half.x, centre.y + half.y},
                     {centre.x - half.x, centre.y + half.y}},
                    c);
    }

    ShapePart& star(Vec2 centre, int spikes, float inner, float outer, Color c, float turn = 0) {
        std::vector<Vec2> pts;
        for (int i = 0; i < 2 * spikes; ++i) {
            float a = kPi / 2 + turn + kPi * float(i) / float(spikes);
            float r = (i % 2) ? inner : outer;
            pts.push_back({centre.x + r * std::cos(a), centre.y + r * std::sin(a)});
        }
        return poly(std::move(pts), c);
    }

    // The same outline on both sides of the centre line.
    void pair(const std::vector<Vec2>& right, Color c) {
        poly(right, c);
        std::vector<Vec2> left;
        for (Vec2 p : right) left.push_back({-p.x, p.y});
        poly(std::move(left), c);
    }
};

const Color kEngine = rgb(1, 0.62f, 0.25f);
const Color kCanopy = rgb(0.16f, 0.26f, 0.42f);
const Color kGlint = rgb(0.85f, 0.95f, 1, 0.75f);

Shape ship1() {  // the dart: slim nose, swept wings
    Builder b;
    b.mirrored({{0, .5f}, {.1f, .28f}, {.16f, .02f}, {.46f, -.32f}, {.48f, -.46f}, {.2f, -.38f}, {.13f, -.5f}, {0, -.44f}},
               rgb(0.84f, 0.89f, 0.97f));
    b.pair({{.19f, -.06f}, {.44f, -.33f}, {.45f, -.41f}, {.21f, -.32f}}, rgb(0.3f, 0.55f, 0.95f));
    b.ellipse({0, .1f}, .075f, .14f, kCanopy);
    b.ellipse({-.02f, .16f}, .025f, .05f, kGlint, 16);
    b.rect({0, -.47f}, {.07f, .03f}, kEngine);
    return b.shape;
}

Shape ship2() {  // the manta: a broad delta
    Builder b;
    b.mirrored({{0, .5f}, {.12f, .2f}, {.5f, -.28f}, {.42f, -.42f}, {.16f, -.32f}, {.1f, -.48f}, {0, -.4f}},
               rgb(1, 0.8f, 0.42f));
    b.ellipse({0, -.05f}, .09f, .32f, rgb(0.78f, 0.47f, 0.2f));
    b.ellipse({0, .16f}, .06f, .1f, kCanopy);
    b.circle({.44f, -.34f}, .03f, rgb(0.35f, 1, 0.45f), 12);
    b.circle({-.44f, -.34f}, .03f, rgb(1, 0.3f, 0.3f), 12);
    b.rect({0, -.45f}, {.06f, .03f}, kEngine);
    return b.shape;
}

Shape ship3() {  // the bulb: a round pod on three fins
    Builder b;
    b.pair({{.2f, -.1f}, {.5f, -.38f}, {.48f, -.5f}, {.16f, -.36f}}, rgb(0.28f, 0.6f, 0.36f));
    b.rect({0, -.42f}, {.04f, .08f}, rgb(0.28f, 0.6f, 0.36f));
    b.ellipse({0, .02f}, .3f, .46f, rgb(0.58f, 0.92f, 0.52f));
    b.rect({0, -.16f}, {.285f, .03f}, rgb(0.36f, 0.72f, 0.42f));
    b.ellipse({0, .2f}, .16f, .12f, kCanopy);
    b.ellipse({-.05f, .24f}, .05f, .03f, kGlint, 16);
    return b.shape;
}

Shape ship4() {  // the twin: two pods and a bridge
    Builder b;
    for (float s : {1.f, -1.f}) {
        b.poly({{s * .3f, .42f}, {s * .42f, .2f}, {s * .42f, -.45f}, {s * .18f, -.45f}, {s * .18f, .2f}},
               rgb(0.95f, 0.36f, 0.3f));
        b.rect({s * .3f, -.47f}, {.09f, .03f}, kEngine);
        b.rect({s * .3f, .05f}, {.1f, .025f}, rgb(0.98f, 0.92f, 0.9f));
    }
    b.rect({0, -.08f}, {.2f, .1f}, rgb(0.9f, 0.9f, 0.93f));
    b.ellipse({0, .1f}, .1f, .22f, rgb(0.9f, 0.9f, 0.93f));
    b.ellipse({0, .15f}, .05f, .09f, kCanopy);
    return b.shape;
}

Shape ship5() {  // the fork: a heavy hull with two prongs
    Builder b;
    b.mirrored({{0, .1f}, {.1f, .12f}, {.15f, .5f}, {.28f, .44f}, {.36f, 0}, {.3f, -.38f}, {.14f, -.5f}, {0, -.42f}},
               rgb(0.7f, 0.52f, 1));
    b.ellipse({0, -.1f}, .16f, .2f, rgb(0.34f, 0.2f, 0.6f));
    b.circle({0, -.1f}, .075f, rgb(1, 0.62f, 1), 24);
    b.pair({{.22f, .3f}, {.27f, .3f}, {.29f, .05f}, {.24f, .05f}}, rgb(0.5f, 0.35f, 0.85f));
    b.rect({0, -.47f}, {.1f, .03f}, kEngine);
    return b.shape;
}

Shape ship6() {  // the needle: a thin body on forward-swept wings
    Builder b;
    b.pair({{.06f, -.22f}, {.46f, .06f}, {.5f, -.01f}, {.07f, -.4f}}, rgb(0.38f, 0.85f, 0.95f));
    b.pair({{.06f, -.36f}, {.22f, -.5f}, {.07f, -.5f}}, rgb(0.38f, 0.85f, 0.95f));
    b.mirrored({{0, .5f}, {.05f, .34f}, {.08f, -.4f}, {.05f, -.5f}, {0, -.5f}}, rgb(0.93f, 0.96f, 1));
    b.ellipse({0, .2f}, .04f, .1f, kCanopy);
    b.rect({0, -.47f}, {.04f, .025f}, kEngine);
    return b.shape;
}

Shape ball() {
    Builder b;
    b.circle({0, 0}, .5f, rgb(0.72f, 0.74f, 0.8f), 48);
    b.circle({-.035f, .035f}, .43f, rgb(0.95f, 0.96f, 1), 48);
    b.ellipse({-.16f, .18f}, .13f, .09f, rgb(1, 1, 1, 0.8f), 24);
    return b.shape;
}

Shape moonBall() {  // grey, with craters
    Builder b;
    b.circle({0, 0}, .5f, rgb(0.55f, 0.57f, 0.62f), 48);
    b.circle({-.03f, .03f}, .44f, rgb(0.78f, 0.8f, 0.84f), 48);
    b.circle({.14f, .12f}, .1f, rgb(0.62f, 0.64f, 0.7f), 20);
    b.circle({-.16f, -.14f}, .13f, rgb(0.62f, 0.64f, 0.7f), 20);
    b.circle({.12f, -.22f}, .06f, rgb(0.62f, 0.64f, 0.7f), 16);
    b.ellipse({-.18f, .2f}, .1f, .06f, rgb(1, 1, 1, 0.45f), 16);
    return b.shape;
}

Shape sunBall() {  // a small sun with a corona
    Builder b;
    b.star({0, 0}, 12, .36f, .5f, rgb(1, 0.55f, 0.1f, 0.85f));
    b.circle({0, 0}, .38f, rgb(1, 0.72f, 0.15f), 40);
    b.circle({-.03f, .03f}, .3f, rgb(1, 0.92f, 0.45f), 40);
    b.ellipse({-.12f, .14f}, .09f, .06f, rgb(1, 1, 0.9f, 0.7f), 16);
    return b.shape;
}

Shape goal() {  // a framed net
    Builder b;
    b.rect({0, 0}, {.5f, .5f}, rgb(0.3f, 1, 0.55f, 0.14f));
    for (float t : {-.3f, -.1f, .1f, .3f}) {
        b.rect({t, 0}, {.006f, .47f}, rgb(0.65f, 1, 0.78f, 0.28f));
        b.rect({0, t}, {.47f, .006f}, rgb(0.65f, 1, 0.78f, 0.28f));
    }
    Color post = rgb(0.92f, 1, 0.94f);
    b.rect({-.47f, 0}, {.03f, .5f}, post);
    b.rect({.47f, 0}, {.03f, .5f}, post);
    b.rect({0, .47f}, {.5f, .03f}, post);
    b.rect({0, -.47f}, {.5f, .03f}, post);
    return b.shape;
}

Shape coin() {
    Builder b;
    b.circle({0, 0}, .5f, rgb(0.86f, 0.62f, 0.16f), 40);
    b.circle({0, 0}, .41f, rgb(1, 0.86f, 0.36f), 40);
    b.star({0, 0}, 5, .1f, .24f, rgb(1, 0.97f, 0.76f));
    b.ellipse({-.18f, .2f}, .08f, .05f, rgb(1, 1, 1, 0.6f), 16);
    return b.shape;
}

Shape heart() {
    Builder b;
    std::vector<Vec2> pts;
    for (int i = 0; i < 48; ++i) {
        float t = 2 * kPi * float(i) / 48;
        float x = 16 * std::pow(std::sin(t), 3.f);
        float y = 13 * std::cos(t) - 5 * std::cos(2 * t) - 2 * std::cos(3 * t) - std::cos(4 * t);
        pts.push_back({x / 34, (y + 2.5f) / 31});
    }
    b.poly(pts, rgb(1, 0.3f, 0.4f));
    b.ellipse({-.2f, .16f}, .09f, .06f, rgb(1, 1, 1, 0.5f), 16);
    return b.shape;
}

Shape shield() {  // a bubble: thin body, bright rim
    Builder b;
    b.circle({0, 0}, .5f, rgb(0.45f, 0.75f, 1, 0.13f), 56);
    b.ring({0, 0}, .455f, .5f, rgb(0.62f, 0.87f, 1, 0.8f));
    b.ring({0, 0}, .36f, .375f, rgb(0.62f, 0.87f, 1, 0.22f));
    b.ellipse({-.2f, .25f}, .11f, .05f, rgb(1, 1, 1, 0.35f), 20);
    return b.shape;
}

Shape turret() {  // barrel along +y
    Builder b;
    b.rect({0, .18f}, {.085f, .32f}, rgb(0.5f, 0.52f, 0.58f));
    b.rect({0, .47f}, {.11f, .03f}, rgb(0.38f, 0.4f, 0.46f));
    std::vector<Vec2> dome;
    for (int i = 0; i <= 20; ++i) {
        float a = kPi * float(i) / 20;
        dome.push_back({.42f * std::cos(a), -.34f + .42f * std::sin(a)});
    }
    b.poly(dome, rgb(0.62f, 0.64f, 0.7f));
    b.rect({0, -.42f}, {.5f, .08f}, rgb(0.4f, 0.42f, 0.48f));
    b.circle({0, -.14f}, .1f, rgb(1, 0.25f, 0.2f), 20);
    return b.shape;
}

Shape shot() {
    Builder b;
    b.ellipse({0, 0}, .5f, .5f, rgb(1, 0.55f, 0.2f, 0.3f), 28);
    b.ellipse({0, 0}, .3f, .42f, rgb(1, 0.85f, 0.45f), 24);
    b.ellipse({0, .03f}, .14f, .22f, rgb(1, 1, 0.9f), 16);
    return b.shape;
}

Shape hazard() {  // a spiked mine
    Builder b;
    b.star({0, 0}, 12, .3f, .5f, rgb(0.95f, 0.3f, 0.2f));
    b.circle({0, 0}, .27f, rgb(0.55f, 0.1f, 0.1f), 32);
    b.circle({0, 0}, .11f, rgb(1, 0.62f, 0.2f), 20);
    return b.shape;
}

Shape starField() {
    Builder b;
    uint32_t s = 12345;
    auto rnd = [&] {
        s = s * 1664525u + 1013904223u;
        return float(s >> 8) / float(1 << 24);
    };
    for (int i = 0; i < 220; ++i) {
        float r = 0.0015f + 0.004f * rnd() * rnd();
        Vec2 c{(rnd() - 0.5f) * (1 - 2 * r), (rnd() - 0.5f) * (1 - 2 * r)};
        float a = 0.25f + 0.7f * rnd();
        float blue = rnd() < 0.3f ? 1 : 0.85f + 0.15f * rnd();
        ShapePart& p = b.poly({{c.x, c.y - r}, {c.x + r, c.y}, {c.x, c.y + r}, {c.x - r, c.y}}, rgb(blue * 0.9f, 0.93f, 1, a));
        p.outlines.clear();  // dots need no soft edge
    }
    return b.shape;
}

Shape plain(int kind) {
    Builder b;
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

const std::map<std::string, Shape, std::less<>>& library() {
    static const std::map<std::string, Shape, std::less<>> lib = {
        {"ship1", ship1()},   {"ship2", ship2()},   {"ship3", ship3()},         {"ship4", ship4()},
        {"ship5", ship5()},   {"ship6", ship6()},   {"ball", ball()},  {"ball_normal", ball()}, {"ball_moon", moonBall()}, {"ball_sun", sunBall()},           {"goal", goal()},
        {"coin", coin()},     {"heart", heart()},   {"shield", shield()},       {"turret", turret()},
        {"shot", shot()},     {"hazard", hazard()}, {"star field", starField()}, {"circle", plain(0)},
        {"ring", plain(1)},   {"triangle", plain(2)}, {"arrow", plain(3)},      {"square", plain(4)},
    };
    return lib;
}

} // namespace

std::vector<int> triangulate(const std::vector<Vec2>& polygon) {
    std::vector<int> out;
    size_t n = polygon.size();
    if (n < 3) return out;
    std::vector<int> v(n);
    for (size_t i = 0; i < n; ++i) v[i] = int(i);
    if (signedArea(polygon) < 0) std::reverse(v.begin(), v.end());
    while (v.size() > 3) {
        bool clipped = false;
        for (size_t i = 0; i < v.size() && !clipped; ++i) {
            int a = v[(i + v.size() - 1) % v.size()], b = v[i], c = v[(i + 1) % v.size()];
            Vec2 pa = polygon[size_t(a)], pb = polygon[size_t(b)], pc = polygon[size_t(c)];
            if (cross(pa, pb, pc) <= 1e-9f) continue;  // reflex or flat corner
            bool empty = true;
            for (int k : v) {
                if (k == a || k == b || k == c) continue;
                Vec2 pk = polygon[size_t(k)];
                if (pk == pa || pk == pb || pk == pc) continue;
                if (inTriangle(pk, pa, pb, pc)) {
                    empty = false;
                    break;
                }
            }
            if (!empty) continue;
            out.insert(out.end(), {a, b, c});
            v.erase(v.begin() + long(i));
            clipped = true;
        }
        if (!clipped) {
            // Self-touching or degenerate: a fan covers what is left.
            for (size_t i = 1; i + 1 < v.size(); ++i) out.insert(out.end(), {v[0], v[i], v[i + 1]});
            return out;
        }
    }
    out.insert(out.end(), {v[0], v[1], v[2]});
    return out;
}

const Shape* findShape(std::string_view name) {
    auto& lib = library();
    auto it = lib.find(name);
    return it == lib.end() ? nullptr : &it->second;
}

std::vector<std::string_view> shapeNames() {
    std::vector<std::string_view> names;
    for (auto& [name, shape] : library()) names.push_back(name);
    return names;
}

} // namespace tether::app
