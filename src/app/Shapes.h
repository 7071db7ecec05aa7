// The library of vector drawings the game names by SpriteRenderer::shape and
// Image::sprite. Each drawing lives in a unit box ([-0.5, 0.5] on both axes,
// y up, "forward" is +y) that the renderer stretches to the sprite's size.
#pragma once

#include "platform/Math.h"

#include <string_view>
#include <vector>

namespace tether::app {

struct ShapePart {
    std::vector<Vec2> points;
    std::vector<int> triangles;  // three indices into `points` each
    /// Closed boundary loops (indices into `points`) that get a soft edge:
    /// counter-clockwise around filled area, clockwise around holes.
    std::vector<std::vector<int>> outlines;
    Color color;  // multiplied by the sprite's tint
};

struct Shape {
    std::vector<ShapePart> parts;  // drawn in order
};

/// The drawing of a named shape; nullptr when the library has none of that name.
const Shape* findShape(std::string_view name);

/// The names the library knows, for tests and the debug view.
std::vector<std::string_view> shapeNames();

/// Triangles of a simple polygon (either winding), by ear clipping. A polygon
/// that is not simple still gets some triangles, never a hang.
std::vector<int> triangulate(const std::vector<Vec2>& polygon);

} // namespace tether::app
