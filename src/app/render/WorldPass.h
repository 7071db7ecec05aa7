// Internals of the renderer: the camera's view of the world. Every drawable
// component of an active object (sprites, meshes, particles, lines, the
// tether's cord) is one item; items are drawn by their order, then in scene
// order, each by its kind.
#pragma once

#include "app/render/Batch.h"

#include <map>
#include <vector>

namespace tether {
class Component;
class LineRenderer;
struct Mesh;
class MeshHolder;
class MeshRenderer;
class Object;
class Runtime;
class SpringJoint;
class SpriteRenderer;
} // namespace tether

namespace tether::app::detail {

class Particles;

/// Joins pieces of a mesh's rim (vertex pairs) that continue one another in a
/// straight line along an axis into one piece, where no third piece meets them.
void joinStraightRuns(std::vector<std::pair<int, int>>& rim, const Mesh& mesh);

enum class DrawableKind : uint8_t { Sprite, Mesh, Particles, Line, Tether };

class WorldPass {
public:
    /// Fills the screen with the camera's background, sets `f.world` and
    /// `f.pixelsPerUnit` from the camera, and batches the world's items. A
    /// scene without a camera gets the background only. `dt` moves particles on.
    /// `hidden`: a widget covers the whole screen, so the items are not drawn.
    void draw(Runtime& rt, Frame& f, Batch& batch, Particles& particles, float dt, bool hidden);
    /// Forgets the looks of meshes not drawn in the last few frames.
    void evict(uint64_t frame);

private:
    struct Drawable {
        int order;
        size_t seq; // scene order, among items of one order
        const Object* object;
        const Component* component;
        DrawableKind kind;
    };
    // A square of the mesh's own space and the triangles whose centres lie in
    // it, with their own copies of the vertices: a frame transforms and sends
    // only the bins it can see.
    struct MeshBin {
        Vec2 lo, hi; // what the bin's triangles and rim cover
        std::vector<Vec2> points;
        std::vector<SDL_Color> colors;
        std::vector<int> triangles;           // into points
        std::vector<std::pair<int, int>> rim; // into points
    };
    // A mesh's looks, built once per mesh (and again if it or its colours change).
    struct MeshLook {
        std::vector<MeshBin> bins;
        size_t vertexCount = 0, triangleCount = 0;
        Color color, secondary;
        bool opaque = false; // every vertex wholly opaque: drawn without blending
        uint64_t lastUsed = 0;
        // An opaque mesh's triangles (their place in its list, over 3) by square
        // cells of its own space, each in every cell its bounding box touches:
        // what tells what the mesh hides.
        std::vector<uint32_t> cellFirst, cellTriangles;
        Vec2 cellLo;
        float cellW = 1, cellH = 1;
        int cellCols = 0, cellRows = 0;
    };
    // An opaque mesh drawn after the items before it, and where the screen lies in its space.
    struct Cover {
        const Mesh* mesh;
        const MeshLook* look;
        Affine toMesh;
        size_t item;
    };

    void collect(Runtime& rt);
    void drawSprite(const Object& o, const SpriteRenderer& s);
    void drawStarField(const Affine& m, Color tint);
    void buildLook(MeshLook& look, const Mesh& mesh, const MeshRenderer& mr);
    /// The mesh's looks, built when it is new or has changed; nullptr when nothing is drawn.
    MeshLook* lookFor(const MeshHolder& h, const MeshRenderer& mr);
    /// The pixels to mesh space map of the mesh drawn at `o`.
    Affine meshToPixel(const Object& o) const;
    void findCovers();
    /// Whether an opaque mesh drawn after the current item hides the whole disc.
    bool hidden(Vec2 centre, float radius) const;
    void drawMesh(const Object& o, const MeshHolder& h, const MeshRenderer& mr);
    void drawTether(const Object& o, const SpringJoint& j);
    void drawLine(const LineRenderer& l);

    // Valid during draw().
    Frame* f_ = nullptr;
    Batch* batch_ = nullptr;

    std::vector<Drawable> items_;
    size_t current_ = 0; // the item being drawn
    std::vector<Cover> covers_;
    std::map<const Mesh*, MeshLook> meshes_;
    std::vector<Vec2> scratch_;
    std::vector<std::pair<const MeshBin*, size_t>> shownBins_; // with their first point in scratch_
    std::vector<int> remap_;                                   // mesh vertex to bin point while the bins are built
    std::vector<int> edgeTriangles_;                           // batch indices of the mesh's triangles at the edges
};

} // namespace tether::app::detail
