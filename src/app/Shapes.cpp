/*
 * Keeps a program-wide table from shape names to drawing functions and turns polygons into
 * triangles. Registrations store just the function pointer; the first findShape() of a name runs
 * it and caches the Shape in the same entry. A look-up can therefore write to the table, and
 * nothing here locks it. Triangulation stands apart from the table and works on indices into the
 * caller's points.
 */
#include "app/Shapes.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <optional>
#include <string>

namespace tether::app {

namespace {

// Entries are not erased, and map nodes stay put when others are added, so pointers into them
// last.
struct LibraryEntry {
    ShapeDrawFn draw;
    std::optional<Shape> shape; // drawn on the first look-up
};

// Reached through a function so that registrations from other files' static
// initialisers find it built, whatever order the files are initialised in.
std::map<std::string, LibraryEntry, std::less<>>& library() {
    // std::less<> lets find() take a string_view without building a std::string.
    static std::map<std::string, LibraryEntry, std::less<>> lib;
    return lib;
}

// Twice the signed area of the triangle, positive when it runs counter-clockwise with y up: (0,0),
// (1,0), (0,1) gives 1.
float orientation(Vec2 o, Vec2 a, Vec2 b) { return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x); }

// Shoelace sum; a counter-clockwise unit square gives 1, a clockwise one -1.
float outlineArea(const std::vector<Vec2>& p) {
    float a = 0;
    for (size_t i = 0, n = p.size(); i < n; ++i) a += p[i].x * p[(i + 1) % n].y - p[(i + 1) % n].x * p[i].y;
    return a / 2;
}

// Expects a, b, c counter-clockwise; points on an edge count as inside.
bool inTriangle(Vec2 p, Vec2 a, Vec2 b, Vec2 c) {
    return orientation(a, b, p) >= 0 && orientation(b, c, p) >= 0 && orientation(c, a, p) >= 0;
}

} // namespace

bool registerShape(std::string_view name, ShapeDrawFn draw) {
    if (!draw) {
        std::fprintf(stderr, "tether: shape '%.*s' is registered without a drawing; ignored\n", int(name.size()),
                     name.data());
        return false;
    }
    if (!library().try_emplace(std::string(name), LibraryEntry{draw, std::nullopt}).second) {
        std::fprintf(stderr, "tether: shape '%.*s' is registered twice; the first drawing is kept\n", int(name.size()),
                     name.data());
        return false;
    }
    return true;
}

std::vector<int> triangulate(const std::vector<Vec2>& polygon) {
    std::vector<int> out;
    size_t n = polygon.size();
    if (n < 3) return out;
    std::vector<int> v(n);
    for (size_t i = 0; i < n; ++i) v[i] = int(i);
    // Ear clipping below expects counter-clockwise order. Only the index list is turned round, so
    // results still refer to the caller's points.
    if (outlineArea(polygon) < 0) std::reverse(v.begin(), v.end());
    // A pass removes one corner or returns, so this ends. The square 0, 1, 2, 3 loses corner 0 as
    // {3, 0, 1} and leaves {1, 2, 3}.
    while (v.size() > 3) {
        bool clipped = false;
        for (size_t i = 0; i < v.size() && !clipped; ++i) {
            int a = v[(i + v.size() - 1) % v.size()], b = v[i], c = v[(i + 1) % v.size()];
            Vec2 pa = polygon[size_t(a)], pb = polygon[size_t(b)], pc = polygon[size_t(c)];
            if (orientation(pa, pb, pc) <= 1e-9f) continue; // reflex or flat corner
            bool empty = true;
            for (int k : v) {
                if (k == a || k == b || k == c) continue;
                Vec2 pk = polygon[size_t(k)];
                // A point repeated at a corner's position would count as inside and block a good
                // ear.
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
    if (it == lib.end()) return nullptr;
    LibraryEntry& e = it->second;
    if (!e.shape) e.shape = e.draw();
    return &*e.shape;
}

std::vector<std::string_view> shapeNames() {
    std::vector<std::string_view> names;
    // The views point at the map's own keys, which come sorted.
    for (auto& [name, entry] : library()) names.push_back(name);
    return names;
}

} // namespace tether::app
