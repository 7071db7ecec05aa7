// Marching squares over a bordered cave grid: the wall mesh with shared vertices and texture
// coordinates, the per-vertex triangle lists, and from them the outlines, the 2-D edge collider
// point lists or the hanging wall mesh. The mesh lies in the x-z plane (grid x along x, grid y
// along z); a 2-D game reads (x, z) as its (x, y).
#pragma once

#include "CaveGrid.h"

#include <cstdint>
#include <span>
#include <vector>

namespace cave {

/// Depth of the hanging wall in wall mode, in world units below the cave plane.
inline constexpr float kWallHeight = 5.0f;

struct Node {
    Vec3 position;
    int32_t vertexIndex = -1; ///< -1 until the node is put into the vertex list

    Node() = default;
    explicit Node(Vec3 pos) : position(pos) {}
};

/// A grid cell at a square corner; owns the midpoint nodes half a square toward +z and +x.
struct ControlNode : Node {
    bool active = false; ///< wall cell
    Node above;
    Node right;

    ControlNode() = default;
    ControlNode(Vec3 pos, bool isActive, float squareSize);
};

/// Four control nodes and the four shared edge midpoints between them. "Top" is the larger z,
/// "right" the larger x. Points into the SquareGrid that owns the nodes.
struct Square {
    ControlNode* topLeft = nullptr;
    ControlNode* topRight = nullptr;
    ControlNode* bottomRight = nullptr;
    ControlNode* bottomLeft = nullptr;
    Node* centreTop = nullptr;
    Node* centreRight = nullptr;
    Node* centreBottom = nullptr;
    Node* centreLeft = nullptr;
    int32_t configuration = 0; ///< 8 TL + 4 TR + 2 BR + 1 BL, for the active corners

    Square() = default;
    Square(ControlNode* topLeft, ControlNode* topRight, ControlNode* bottomRight, ControlNode* bottomLeft);
};

/// The control nodes of a grid, centred on the origin, and the squares between them. A square is
/// made when asked for, from the nodes it points into: storing every square would double the
/// grid's memory for nothing. A grid can be moved but not copied.
class SquareGrid {
public:
    SquareGrid() = default;
    SquareGrid(const Grid& map, float squareSize);
    SquareGrid(const SquareGrid&) = delete;
    SquareGrid& operator=(const SquareGrid&) = delete;
    SquareGrid(SquareGrid&&) = default;
    SquareGrid& operator=(SquareGrid&&) = default;

    int32_t squareCountX() const { return squareCountX_; }
    int32_t squareCountY() const { return squareCountY_; }
    /// Square (x, y): top-left node (x, y + 1), top-right (x + 1, y + 1), bottom-right
    /// (x + 1, y), bottom-left (x, y).
    Square square(int32_t x, int32_t y) {
        return Square(node(x, y + 1), node(x + 1, y + 1), node(x + 1, y), node(x, y));
    }
    ControlNode* node(int32_t x, int32_t y) {
        return &controlNodes_[static_cast<std::size_t>(x) * static_cast<std::size_t>(nodeCountY_) +
                              static_cast<std::size_t>(y)];
    }

private:
    std::vector<ControlNode> controlNodes_;
    int32_t nodeCountY_ = 0;
    int32_t squareCountX_ = 0;
    int32_t squareCountY_ = 0;
};

struct Triangle {
    int32_t vertexIndexA = 0;
    int32_t vertexIndexB = 0;
    int32_t vertexIndexC = 0;
    int32_t vertices[3] = {0, 0, 0};

    Triangle() = default;
    Triangle(int32_t a, int32_t b, int32_t c) : vertexIndexA(a), vertexIndexB(b), vertexIndexC(c), vertices{a, b, c} {}

    int32_t operator[](int i) const { return vertices[i]; }
    bool Contains(int32_t vertexIndex) const {
        return vertexIndex == vertexIndexA || vertexIndex == vertexIndexB || vertexIndex == vertexIndexC;
    }
};

/// Every triangle that uses a vertex, in creation order. Built once the triangles are all
/// made, as one flat table over the triangle list, since the lists are only read after that.
class TriangleDictionary {
public:
    void clear();
    /// Lists every triangle of `triangles` (three indices each) under each of its three
    /// indices, A then B then C.
    void build(const std::vector<int32_t>& triangles, std::size_t vertexCount);
    /// Triangle numbers (position in the triangle list / 3) of the triangles using the vertex.
    std::span<const int32_t> at(int32_t vertexIndex) const;
    bool contains(int32_t vertexIndex) const { return !at(vertexIndex).empty(); }
    /// Triangle number t of the list the dictionary was built from.
    Triangle triangle(int32_t t) const {
        const int32_t* p = triangles_->data() + 3 * static_cast<std::size_t>(t);
        return Triangle(p[0], p[1], p[2]);
    }

private:
    const std::vector<int32_t>* triangles_ = nullptr;
    std::vector<uint32_t> offsets_;
    std::vector<int32_t> entries_;
};

/// A mesh without normals: positions, three vertex indices per triangle, optional texture
/// coordinates (one per vertex).
struct MeshData {
    std::vector<Vec3> vertices;
    std::vector<int32_t> triangles;
    std::vector<Vec2> uv;
};

/// Everything a MeshGenerator run hands to the scene.
struct CaveMesh {
    MeshData cave;                              ///< the wall area of the grid, with uv
    std::vector<std::vector<int32_t>> outlines; ///< vertex indices, first repeated at the end
    int32_t checkedVertexCount = 0;             ///< size of checkedVertices after the outlines
    bool is2D = true;
    /// 2-D mode: one closed point list (vertex x, vertex z) per outline, in outline order.
    std::vector<std::vector<Vec2>> edgeColliders;
    /// Wall mode: the hanging wall, for a mesh holder and a mesh collider.
    MeshData walls;
};

/// The pure mesh builder; its fields are those of the scene behaviour, so a binding can show
/// them as they are.
class MeshGenerator {
public:
    MeshGenerator() = default;
    // The triangle dictionary refers to `triangles`, so a generator stays where it was made.
    MeshGenerator(const MeshGenerator&) = delete;
    MeshGenerator& operator=(const MeshGenerator&) = delete;

    bool is2D = true;

    SquareGrid squareGrid;
    std::vector<Vec3> vertices;
    std::vector<int32_t> triangles;
    std::vector<Vec2> uv;
    TriangleDictionary triangleDictionary;
    std::vector<std::vector<int32_t>> outlines;
    std::vector<uint8_t> checkedVertices; ///< flag per vertex index
    int32_t checkedVertexCount = 0;
    std::vector<std::vector<Vec2>> edgeColliders;
    std::vector<Vec3> wallVertices;
    std::vector<int32_t> wallTriangles;

    /// Builds the mesh, the uv, then the outlines with edge colliders (is2D) or the wall mesh.
    void GenerateMesh(const Grid& map, float SquareSize);

    void TriangulateSquare(const Square& square);
    void MeshFromPoints(std::initializer_list<Node*> points);
    void AssignVertices(std::initializer_list<Node*> points);
    void CreateTriangle(const Node& a, const Node& b, const Node& c);

    void CalculateMeshOutlines();
    int32_t GetConnectedOutlineVertex(int32_t vertexIndex) const;
    bool isOutlineEdge(int32_t vertexA, int32_t vertexB) const;
    void FollowOutline(int32_t vertexIndex, int32_t outlineIndex);
    void Generate2DColliders();
    void CreateWallMesh();

    bool isChecked(int32_t vertexIndex) const { return checkedVertices[static_cast<std::size_t>(vertexIndex)] != 0; }
    void check(int32_t vertexIndex);

    /// Copies the results out for the scene.
    CaveMesh result() const;
    /// Moves the results out; the generator's lists are left empty.
    CaveMesh takeResult();
};

/// One MeshGenerator run on a grid.
CaveMesh buildCaveMesh(const Grid& map, float squareSize, bool is2D);

/// The most outline edges the squares between grid columns x and x + 1 can give, read from the
/// cells alone: one for a square with wall and open corners, two for a diagonal pair (it has
/// two walls to meet), and up to two along each side that lies on the grid's rim. Every edge
/// collider point after an outline's first is one of these edges, so the sum over all columns
/// bounds what the physics is handed before anything is built.
int64_t outlineEdgesBetweenColumns(const Grid& map, int32_t x);
/// The sum of outlineEdgesBetweenColumns over the grid.
int64_t outlineEdgeBound(const Grid& map);

/// The fraction (t - a) / (b - a) clamped to 0..1; 0 when a = b.
float InverseLerp(float a, float b, float t);

} // namespace cave
