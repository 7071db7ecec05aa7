/*
 * Turns outlines, ellipses and rings into indexed triangles with outline loops, and appends each
 * to the builder's shape in call order. Boxes, stars, mirrored hulls and pairs all end in poly,
 * which makes the winding counter-clockwise and then picks a zigzag for convex outlines or
 * triangulate for the rest. Ellipses take the same path; rings lay out their own triangles. Both
 * also carry copies of themselves with fewer sides.
 */
#include "app/shapes/ShapeBuilder.h"

#include <algorithm>
#include <cmath>

namespace tether::app {

namespace {

float cross(Vec2 o, Vec2 a, Vec2 b) { return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x); }

// Positive when the points run counter-clockwise; the modulo closes the loop from the last point
// to the first.
float signedArea(const std::vector<Vec2>& p) {
    float a = 0;
    for (size_t i = 0, n = p.size(); i < n; ++i) a += p[i].x * p[(i + 1) % n].y - p[(i + 1) % n].x * p[i].y;
    return a / 2;
}

// Expects counter-clockwise points, so a right turn means a dent. Points in a straight line pass.
// Only turns are tested, so the outline must not cross itself.
bool convex(const std::vector<Vec2>& p) {
    for (size_t i = 0, n = p.size(); i < n; ++i)
        if (cross(p[i], p[(i + 1) % n], p[(i + 2) % n]) < 0) return false;
    return p.size() >= 3;
}

// Across a convex outline from both ends: triangles of even size, where a fan
// from one corner would make slivers that cost software rasterisers dearly.
std::vector<int> zigzag(size_t n) {
    std::vector<int> order;
    // For n = 6 the order is 0 5 1 4 2 3, which gives the triangles 0 1 5, 5 1 4, 1 2 4 and 4 2 3.
    // n must not be 0, or n - 1 wraps; convex sees to that.
    for (size_t lo = 0, hi = n - 1; lo <= hi; ++lo, --hi) {
        order.push_back(int(lo));
        if (hi != lo) order.push_back(int(hi));
        // hi is unsigned: with a single point, the decrement would wrap and the loop would run on.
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

} // namespace

namespace {

ShapePart polyPart(std::vector<Vec2> pts, Color c) {
    // Must come before convex, which takes a clockwise outline for a dented one.
    if (signedArea(pts) < 0) std::reverse(pts.begin(), pts.end());
    ShapePart part;
    part.triangles = convex(pts) ? zigzag(pts.size()) : triangulate(pts);
    std::vector<int> loop(pts.size());
    for (size_t i = 0; i < pts.size(); ++i) loop[i] = int(i);
    part.outlines.push_back(std::move(loop));
    // Moved last, since the triangles and the loop above are worked out from pts and index into
    // it.
    part.points = std::move(pts);
    part.color = c;
    return part;
}

// A part's versions with fewer sides go down to this many.
constexpr int kFewestSides = 8;

} // namespace

ShapePart& ShapeBuilder::poly(std::vector<Vec2> pts, Color c) {
    shape.parts.push_back(polyPart(std::move(pts), c));
    return shape.parts.back();
}

ShapePart& ShapeBuilder::mirrored(const std::vector<Vec2>& right, Color c) {
    std::vector<Vec2> pts = right;
    // Walks back up from the last point, so the left side carries on where the right one ended and
    // the outline stays one loop.
    for (size_t i = right.size(); i-- > 0;) {
        if (std::fabs(right[i].x) < 1e-6f) continue;
        pts.push_back({-right[i].x, right[i].y});
    }
    return poly(std::move(pts), c);
}

namespace {

ShapePart ellipsePart(Vec2 centre, float rx, float ry, Color c, int n) {
    std::vector<Vec2> pts;
    for (int i = 0; i < n; ++i) {
        float a = 2 * kShapePi * float(i) / float(n);
        pts.push_back({centre.x + rx * std::cos(a), centre.y + ry * std::sin(a)});
    }
    ShapePart part = polyPart(std::move(pts), c);
    part.sides = n;
    return part;
}

ShapePart ringPart(Vec2 centre, float inner, float outer, Color c, int n) {
    ShapePart part;
    std::vector<int> out, in;
    for (int i = 0; i < n; ++i) {
        float a = 2 * kShapePi * float(i) / float(n);
        Vec2 d{std::cos(a), std::sin(a)};
        part.points.push_back(centre + d * outer);
        part.points.push_back(centre + d * inner);
        // Outer points have even indices and inner ones odd. The modulo joins the last segment to
        // the first: with n = 56 it uses 110, 111, 0 and 1.
        int o0 = 2 * i, i0 = 2 * i + 1, o1 = 2 * ((i + 1) % n), i1 = o1 + 1;
        part.triangles.insert(part.triangles.end(), {o0, o1, i1, o0, i1, i0});
        out.push_back(o0);
        in.push_back(i0);
    }
    std::reverse(in.begin(), in.end()); // a hole winds clockwise
    part.outlines = {out, in};
    part.color = c;
    part.sides = n;
    return part;
}

// Gives a round part its versions with fewer sides, for when it is small on screen.
template <class Make> void addFewer(ShapePart& part, float radius, Make make) {
    part.radius = radius;
    // Each a quarter fewer: a shape a few dozen pixels across needs about half
    // its sides, a dot on a far-off enemy a fifth.
    for (int n = part.sides * 3 / 4; n >= kFewestSides; n = n * 3 / 4) part.fewer.push_back(make(n));
}

} // namespace

ShapePart& ShapeBuilder::ellipse(Vec2 centre, float rx, float ry, Color c, int n) {
    shape.parts.push_back(ellipsePart(centre, rx, ry, c, n));
    // The longer radius counts, so a long thin ellipse is not taken for a small one.
    addFewer(shape.parts.back(), std::max(rx, ry), [&](int sides) { return ellipsePart(centre, rx, ry, c, sides); });
    return shape.parts.back();
}

ShapePart& ShapeBuilder::ring(Vec2 centre, float inner, float outer, Color c, int n) {
    shape.parts.push_back(ringPart(centre, inner, outer, c, n));
    addFewer(shape.parts.back(), outer, [&](int sides) { return ringPart(centre, inner, outer, c, sides); });
    return shape.parts.back();
}

ShapePart& ShapeBuilder::rect(Vec2 centre, Vec2 half, Color c) {
    return poly({{centre.x - half.x, centre.y - half.y},
                 {centre.x + half.x, centre.y - half.y},
                 {centre.x + half.x, centre.y + half.y},
                 {centre.x - half.x, centre.y + half.y}},
                c);
}

ShapePart& ShapeBuilder::star(Vec2 centre, int spikes, float inner, float outer, Color c, float turn) {
    std::vector<Vec2> pts;
    for (int i = 0; i < 2 * spikes; ++i) {
        // Points alternate between outer and inner radius: five spikes make ten points, 36 degrees
        // apart, from straight up.
        float a = kShapePi / 2 + turn + kShapePi * float(i) / float(spikes);
        float r = (i % 2) ? inner : outer;
        pts.push_back({centre.x + r * std::cos(a), centre.y + r * std::sin(a)});
    }
    return poly(std::move(pts), c);
}

// Adds two separate parts, where mirrored joins both halves into one. Flipping x reverses the
// winding, which poly puts right.
void ShapeBuilder::pair(const std::vector<Vec2>& right, Color c) {
    poly(right, c);
    std::vector<Vec2> left;
    for (Vec2 p : right) left.push_back({-p.x, p.y});
    poly(std::move(left), c);
}

} // namespace tether::app
