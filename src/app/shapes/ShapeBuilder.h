// What the shapes files draw with: filled outlines, ellipses, rings, boxes and
// stars, each one part of a Shape in the unit box, in the order it is added.
#pragma once

#include "app/Shapes.h"

namespace tether::app {

constexpr float kShapePi = 3.14159265358979323846f;

inline Color rgb(float r, float g, float b, float a = 1) { return {r, g, b, a}; }

class ShapeBuilder {
public:
    Shape shape;

    /// A filled outline of either winding, with a soft edge all round.
    ShapePart& poly(std::vector<Vec2> pts, Color c);
    /// Right half of a left-right symmetric outline, from the top down; points
    /// on the centre line are not doubled.
    ShapePart& mirrored(const std::vector<Vec2>& right, Color c);
    ShapePart& ellipse(Vec2 centre, float rx, float ry, Color c, int n = 40);
    ShapePart& circle(Vec2 centre, float r, Color c, int n = 40) { return ellipse(centre, r, r, c, n); }
    ShapePart& ring(Vec2 centre, float inner, float outer, Color c, int n = 56);
    ShapePart& rect(Vec2 centre, Vec2 half, Color c);
    /// `turn` in radians; the first spike points up.
    ShapePart& star(Vec2 centre, int spikes, float inner, float outer, Color c, float turn = 0);
    /// The same outline on both sides of the centre line.
    void pair(const std::vector<Vec2>& right, Color c);
};

} // namespace tether::app
