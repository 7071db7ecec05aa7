// The library of vector drawings the game names by SpriteRenderer::shape and
// Image::sprite. Each drawing lives in a unit box ([-0.5, 0.5] on both axes,
// y up, "forward" is +y) that the renderer stretches to the sprite's size.
//
// Adding a shape takes one file and one registration, and no central list:
// put a function that draws it with a ShapeBuilder in the shapes file of its
// theme under src/app/shapes/ (or a new file there, such as EnemyShapes.cpp
// for new enemies), and register it at file scope:
//
//     #include "app/shapes/ShapeBuilder.h"
//     namespace tether::app {
//     namespace {
//     Shape drone() {
//         ShapeBuilder b;
//         b.circle({0, 0}, .5f, rgb(0.8f, 0.3f, 0.3f));
//         return b.shape;
//     }
//     const ShapeRegistration shapes{{"drone", drone}};
//     } // namespace
//     } // namespace tether::app
//
// The build takes every .cpp under src/app/ and links the front end whole, so
// a registration is never dropped for being unreferenced. A name the library
// does not know is drawn as a placeholder, and logged once.
#pragma once

#include "platform/Math.h"

#include <initializer_list>
#include <string_view>
#include <utility>
#include <vector>

namespace tether::app {

struct ShapePart {
    std::vector<Vec2> points;
    std::vector<int> triangles; // three indices into `points` each
    /// Closed boundary loops (indices into `points`) that get a soft edge:
    /// counter-clockwise around filled area, clockwise around holes.
    std::vector<std::vector<int>> outlines;
    Color color; // multiplied by the sprite's tint
    /// A round part (an ellipse or a ring) is also kept with fewer points, for
    /// when it is small on screen: `radius` is its largest in the unit box, and
    /// each of `fewer` has fewer `sides` than the one before. 0 and empty for others.
    float radius = 0;
    int sides = 0;
    std::vector<ShapePart> fewer;
};

struct Shape {
    std::vector<ShapePart> parts; // drawn in order
};

/// Draws a shape from scratch; the library calls it once, on the first look-up.
using ShapeDrawFn = Shape (*)();

/// Adds a named drawing to the library. False (and a message on stderr) when
/// the name is taken: the first drawing of a name is kept.
bool registerShape(std::string_view name, ShapeDrawFn draw);

/// Registers a file's shapes from its static initialiser (see the top of this file).
struct ShapeRegistration {
    ShapeRegistration(std::initializer_list<std::pair<std::string_view, ShapeDrawFn>> shapes) {
        for (auto [name, draw] : shapes) registerShape(name, draw);
    }
};

/// The drawing of a named shape; nullptr when the library has none of that
/// name. The pointer stays valid for the life of the program.
const Shape* findShape(std::string_view name);

/// The names the library knows, in order, for tests and the debug view.
std::vector<std::string_view> shapeNames();

/// Triangles of a simple polygon (either winding), by ear clipping. A polygon
/// that is not simple still gets some triangles, never a hang.
std::vector<int> triangulate(const std::vector<Vec2>& polygon);

} // namespace tether::app
