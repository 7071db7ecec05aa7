/*
 * Turns a grid of wall and open cells into a triangle mesh by marching squares. GenerateMesh
 * builds the nodes, cuts each square into a fan of triangles, indexes the triangles by vertex,
 * computes texture coordinates and last makes either the edge colliders or the hanging wall.
 * Neighbouring squares share midpoint nodes, and a node's vertexIndex makes them reuse one vertex,
 * which outline tracing depends on. checkedVertices grows in step with vertices. The dictionary
 * points at the triangle list, so it is built after the last triangle and cleared before the list
 * changes.
 */
#include "CaveMesh.h"

#include "platform/Assert.h"

#include <algorithm>

namespace cave {

ControlNode::ControlNode(Vec3 pos, bool isActive, float squareSize)
    : Node(pos), active(isActive), above(Vec3{pos.x, pos.y, pos.z + squareSize / 2}),
      right(Vec3{pos.x + squareSize / 2, pos.y, pos.z}) {}

Square::Square(ControlNode* topLeft_, ControlNode* topRight_, ControlNode* bottomRight_, ControlNode* bottomLeft_)
    : topLeft(topLeft_), topRight(topRight_), bottomRight(bottomRight_), bottomLeft(bottomLeft_) {
    // Each midpoint belongs to one control node, so two squares with a common side get the same
    // pointer: the right midpoint of square (0, 0) and the left midpoint of square (1, 0) are both
    // node (1, 0)'s above.
    centreTop = &topLeft->right;
    centreRight = &bottomRight->above;
    centreBottom = &bottomLeft->right;
    centreLeft = &bottomLeft->above;
    configuration = 0;
    if (topLeft->active) configuration += 8;
    if (topRight->active) configuration += 4;
    if (bottomRight->active) configuration += 2;
    if (bottomLeft->active) configuration += 1;
}

SquareGrid::SquareGrid(const Grid& map, float squareSize) {
    const int32_t nodeCountX = map.width();
    const int32_t nodeCountY = map.height();
    const float mapWidth = static_cast<float>(nodeCountX) * squareSize;
    const float mapHeight = static_cast<float>(nodeCountY) * squareSize;
    controlNodes_.reserve(static_cast<std::size_t>(nodeCountX) * static_cast<std::size_t>(nodeCountY));
    for (int32_t x = 0; x < nodeCountX; ++x) {
        for (int32_t y = 0; y < nodeCountY; ++y) {
            // Centres the nodes on the origin: with 4 cells of size 1, mapWidth is 4 and x runs
            // from -1.5 to 1.5.
            const Vec3 pos{-mapWidth / 2 + static_cast<float>(x) * squareSize + squareSize / 2, 0,
                           -mapHeight / 2 + static_cast<float>(y) * squareSize + squareSize / 2};
            // Nodes are appended column by column, which is the order node() relies on for its x *
            // nodeCountY_ + y index.
            controlNodes_.emplace_back(pos, map.at(x, y) == 1, squareSize);
        }
    }
    nodeCountY_ = nodeCountY;
    squareCountX_ = nodeCountX > 1 ? nodeCountX - 1 : 0;
    squareCountY_ = nodeCountY > 1 ? nodeCountY - 1 : 0;
    if (squareCountX_ == 0 || squareCountY_ == 0) squareCountX_ = squareCountY_ = 0;
}

void TriangleDictionary::clear() {
    triangles_ = nullptr;
    offsets_.clear();
    entries_.clear();
}

void TriangleDictionary::build(const std::vector<int32_t>& triangles, std::size_t vertexCount) {
    triangles_ = &triangles;
    offsets_.assign(vertexCount + 1, 0);
    for (int32_t v : triangles) ++offsets_[static_cast<std::size_t>(v) + 1];
    for (std::size_t i = 1; i < offsets_.size(); ++i) offsets_[i] += offsets_[i - 1];
    entries_.resize(triangles.size());
    std::vector<uint32_t> next(offsets_.begin(), offsets_.end() - 1);
    // Walking the triangles in creation order keeps each vertex's list in creation order.
    for (std::size_t i = 0; i < triangles.size(); ++i)
        entries_[next[static_cast<std::size_t>(triangles[i])]++] = static_cast<int32_t>(i / 3);
}

std::span<const int32_t> TriangleDictionary::at(int32_t vertexIndex) const {
    const std::size_t i = static_cast<std::size_t>(vertexIndex);
    // After clear() offsets_ is empty, so this test also turns any lookup in an unbuilt dictionary
    // into an empty span.
    if (vertexIndex < 0 || i + 1 >= offsets_.size()) return {};
    return std::span<const int32_t>(entries_.data() + offsets_[i], offsets_[i + 1] - offsets_[i]);
}

float InverseLerp(float a, float b, float t) {
    // Avoids dividing by zero, which a grid one cell wide would cause, since GenerateMesh's half
    // is then 0.
    if (a == b) return 0.0f;
    const float f = (t - a) / (b - a);
    return f < 0.0f ? 0.0f : (f > 1.0f ? 1.0f : f);
}

void MeshGenerator::check(int32_t vertexIndex) {
    uint8_t& flag = checkedVertices[static_cast<std::size_t>(vertexIndex)];
    // The count rises only on the first mark, so a corner shared by several full squares is
    // counted once.
    if (flag == 0) {
        flag = 1;
        ++checkedVertexCount;
    }
}

int64_t outlineEdgesBetweenColumns(const Grid& map, int32_t x) {
    if (x < 0 || x + 1 >= map.width()) return 0;
    const int32_t lastY = map.height() - 2;
    int64_t edges = 0;
    for (int32_t y = 0; y <= lastY; ++y) {
        const int32_t configuration = (map.at(x, y + 1) == 1 ? 8 : 0) + (map.at(x + 1, y + 1) == 1 ? 4 : 0) +
                                      (map.at(x + 1, y) == 1 ? 2 : 0) + (map.at(x, y) == 1 ? 1 : 0);
        if (configuration == 0 || configuration == 15)
            continue; // no edge crosses it; a full square's
                      // corners are never on an outline
        edges += configuration == 5 || configuration == 10 ? 2 : 1;
        // On a 2 x 2 grid the single square touches all four rims, so with one active corner it
        // gives 1 + 8 = 9.
        const int rimSides = (x == 0) + (x + 2 == map.width()) + (y == 0) + (y == lastY);
        edges += 2 * rimSides;
    }
    return edges;
}

int64_t outlineEdgeBound(const Grid& map) {
    int64_t edges = 0;
    for (int32_t x = 0; x + 1 < map.width(); ++x) edges += outlineEdgesBetweenColumns(map, x);
    return edges;
}

void MeshGenerator::GenerateMesh(const Grid& map, float SquareSize) {
    triangleDictionary.clear();
    outlines.clear();
    checkedVertices.clear();
    checkedVertexCount = 0;
    edgeColliders.clear();
    wallVertices.clear();
    wallTriangles.clear();

    squareGrid = SquareGrid(map, SquareSize);
    vertices.clear();
    triangles.clear();
    // Sized from the cases up front: growing these lists square by square costs more than
    // building the mesh.
    static constexpr int kPoints[16] = {0, 3, 3, 4, 3, 6, 4, 5, 3, 4, 6, 5, 4, 5, 5, 4};
    // A fan of n points gives n - 2 triangles: configuration 5 has 6 points and 4 triangles. The
    // triangle count is exact, while the point count can be too high because shared points are
    // counted once per square.
    std::size_t pointCount = 0;
    std::size_t triangleCount = 0;
    for (int32_t x = 0; x < squareGrid.squareCountX(); ++x) {
        for (int32_t y = 0; y < squareGrid.squareCountY(); ++y) {
            const int points = kPoints[squareGrid.square(x, y).configuration];
            pointCount += static_cast<std::size_t>(points);
            triangleCount += points > 2 ? static_cast<std::size_t>(points - 2) : 0;
        }
    }
    const std::size_t nodeCount = static_cast<std::size_t>(map.width()) * static_cast<std::size_t>(map.height()) * 3;
    vertices.reserve(std::min(pointCount, nodeCount));
    checkedVertices.reserve(std::min(pointCount, nodeCount));
    triangles.reserve(triangleCount * 3);
    for (int32_t x = 0; x < squareGrid.squareCountX(); ++x)
        for (int32_t y = 0; y < squareGrid.squareCountY(); ++y) TriangulateSquare(squareGrid.square(x, y));
    triangleDictionary.build(triangles, vertices.size());

    // The texture repeats ten times across the grid's width, on both axes.
    const int32_t tileAmount = 10;
    const float half = static_cast<float>(map.width() / 2) * SquareSize;
    uv.resize(vertices.size());
    for (std::size_t i = 0; i < vertices.size(); ++i) {
        uv[i] = Vec2{InverseLerp(-half, half, vertices[i].x) * tileAmount,
                     InverseLerp(-half, half, vertices[i].z) * tileAmount};
    }

    if (is2D) Generate2DColliders();
    else CreateWallMesh();
}

void MeshGenerator::TriangulateSquare(const Square& s) {
    ControlNode* TL = s.topLeft;
    ControlNode* TR = s.topRight;
    ControlNode* BR = s.bottomRight;
    ControlNode* BL = s.bottomLeft;
    Node* cT = s.centreTop;
    Node* cR = s.centreRight;
    Node* cB = s.centreBottom;
    Node* cL = s.centreLeft;
    // Every case lists its points clockwise, seen with x to the right and z up, so all triangles
    // face the same way. Keep that order when changing a case.
    switch (s.configuration) {
    case 0: break;
    // one corner
    case 1: MeshFromPoints({cL, cB, BL}); break;
    case 2: MeshFromPoints({BR, cB, cR}); break;
    case 4: MeshFromPoints({TR, cR, cT}); break;
    case 8: MeshFromPoints({TL, cT, cL}); break;
    // two corners
    case 3: MeshFromPoints({cR, BR, BL, cL}); break;
    case 6: MeshFromPoints({cT, TR, BR, cB}); break;
    case 9: MeshFromPoints({TL, cT, cB, BL}); break;
    case 12: MeshFromPoints({TL, TR, cR, cL}); break;
    // Diagonal corners are joined through the middle into one hexagon, leaving the two open
    // corners cut off separately.
    case 5: MeshFromPoints({cT, TR, cR, cB, BL, cL}); break;
    case 10: MeshFromPoints({TL, cT, cR, BR, cB, cL}); break;
    // three corners
    case 7: MeshFromPoints({cT, TR, BR, BL, cL}); break;
    case 11: MeshFromPoints({TL, cT, cR, BR, BL}); break;
    case 13: MeshFromPoints({TL, TR, cR, cB, BL}); break;
    case 14: MeshFromPoints({TL, TR, BR, cB, cL}); break;
    // all four: the corners lie inside solid wall and can never be on an outline
    case 15:
        MeshFromPoints({TL, TR, BR, BL});
        // The flags can be set only after MeshFromPoints, which gives the corners their
        // vertexIndex and their slots in checkedVertices.
        check(TL->vertexIndex);
        check(TR->vertexIndex);
        check(BR->vertexIndex);
        check(BL->vertexIndex);
        break;
    default: TETHER_ASSERT(!"square configuration out of range"); // drawn as open
    }
}

// Fans the polygon out from its first point, so five points give triangles (0,1,2), (0,2,3) and
// (0,3,4). This needs a convex polygon with its points in order, as the cases in TriangulateSquare
// supply.
void MeshGenerator::MeshFromPoints(std::initializer_list<Node*> points) {
    AssignVertices(points);
    Node* const* p = points.begin();
    const std::size_t count = points.size();
    if (count >= 3) CreateTriangle(*p[0], *p[1], *p[2]);
    if (count >= 4) CreateTriangle(*p[0], *p[2], *p[3]);
    if (count >= 5) CreateTriangle(*p[0], *p[3], *p[4]);
    if (count >= 6) CreateTriangle(*p[0], *p[4], *p[5]);
}

void MeshGenerator::AssignVertices(std::initializer_list<Node*> points) {
    for (Node* point : points) {
        // -1 means no square has used the node yet; later squares skip it and reuse its index.
        if (point->vertexIndex == -1) {
            point->vertexIndex = static_cast<int32_t>(vertices.size());
            vertices.push_back(point->position);
            checkedVertices.push_back(0);
        }
    }
}

void MeshGenerator::CreateTriangle(const Node& a, const Node& b, const Node& c) {
    triangles.push_back(a.vertexIndex);
    triangles.push_back(b.vertexIndex);
    triangles.push_back(c.vertexIndex);
}

CaveMesh MeshGenerator::result() const {
    CaveMesh mesh;
    mesh.cave.vertices = vertices;
    mesh.cave.triangles = triangles;
    mesh.cave.uv = uv;
    mesh.outlines = outlines;
    mesh.checkedVertexCount = checkedVertexCount;
    mesh.is2D = is2D;
    mesh.edgeColliders = edgeColliders;
    mesh.walls.vertices = wallVertices;
    mesh.walls.triangles = wallTriangles;
    return mesh;
}

CaveMesh MeshGenerator::takeResult() {
    // The dictionary holds a pointer to triangles, whose contents move out below.
    triangleDictionary.clear();
    CaveMesh mesh;
    mesh.cave.vertices = std::move(vertices);
    mesh.cave.triangles = std::move(triangles);
    mesh.cave.uv = std::move(uv);
    mesh.outlines = std::move(outlines);
    mesh.checkedVertexCount = checkedVertexCount;
    mesh.is2D = is2D;
    mesh.edgeColliders = std::move(edgeColliders);
    mesh.walls.vertices = std::move(wallVertices);
    mesh.walls.triangles = std::move(wallTriangles);
    return mesh;
}

CaveMesh buildCaveMesh(const Grid& map, float squareSize, bool is2D) {
    MeshGenerator generator;
    generator.is2D = is2D;
    generator.GenerateMesh(map, squareSize);
    return generator.takeResult();
}

} // namespace cave
