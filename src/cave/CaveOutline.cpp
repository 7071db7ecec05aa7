// Outline tracing and the two things made from outlines: 2-D edge colliders and the hanging
// wall mesh. Part of MeshGenerator (CaveMesh.h).
#include "CaveMesh.h"

namespace cave {

// An edge on the mesh's border belongs to one triangle, while an inner edge, such as a fan
// diagonal, belongs to two. This works only because neighbouring squares share vertices. Two
// vertices without a common triangle give a count of 0 and also fail.
bool MeshGenerator::isOutlineEdge(int32_t vertexA, int32_t vertexB) const {
    int32_t sharedTriangleCount = 0;
    for (int32_t t : triangleDictionary.at(vertexA)) {
        if (triangleDictionary.triangle(t).Contains(vertexB)) {
            ++sharedTriangleCount;
            if (sharedTriangleCount > 1) break;
        }
    }
    return sharedTriangleCount == 1;
}

int32_t MeshGenerator::GetConnectedOutlineVertex(int32_t vertexIndex) const {
    for (int32_t t : triangleDictionary.at(vertexIndex)) {
        const Triangle triangle = triangleDictionary.triangle(t);
        for (int j = 0; j < 3; ++j) {
            const int32_t vertexB = triangle[j];
            // Skipping checked vertices keeps the walk from turning back; the cheap tests come
            // before the triangle scan.
            if (vertexB != vertexIndex && !isChecked(vertexB) && isOutlineEdge(vertexIndex, vertexB)) return vertexB;
        }
    }
    return -1;
}

// Needs an unchecked start vertex. Each step checks one more vertex, so the walk ends, and the
// reference stays valid because outlines doesn't grow meanwhile.
void MeshGenerator::FollowOutline(int32_t vertexIndex, int32_t outlineIndex) {
    std::vector<int32_t>& outline = outlines[static_cast<std::size_t>(outlineIndex)];
    // An outline can run around a whole cave, so it is walked rather than recursed.
    while (vertexIndex != -1) {
        outline.push_back(vertexIndex);
        check(vertexIndex);
        vertexIndex = GetConnectedOutlineVertex(vertexIndex);
    }
}

void MeshGenerator::CalculateMeshOutlines() {
    const int32_t vertexCount = static_cast<int32_t>(vertices.size());
    for (int32_t vertexIndex = 0; vertexIndex < vertexCount; ++vertexIndex) {
        if (isChecked(vertexIndex)) continue;
        const int32_t newOutlineVertex = GetConnectedOutlineVertex(vertexIndex);
        if (newOutlineVertex == -1) continue;
        // The start is checked before the walk so that it can't be picked again; it is appended
        // afterwards to close the loop, as in 5, 9, 7, 5.
        check(vertexIndex);
        outlines.push_back(std::vector<int32_t>{vertexIndex});
        const int32_t outlineIndex = static_cast<int32_t>(outlines.size()) - 1;
        FollowOutline(newOutlineVertex, outlineIndex);
        outlines[static_cast<std::size_t>(outlineIndex)].push_back(vertexIndex);
    }
}

void MeshGenerator::Generate2DColliders() {
    // A new generation replaces every edge collider of the last one.
    edgeColliders.clear();
    CalculateMeshOutlines();
    edgeColliders.reserve(outlines.size());
    for (const std::vector<int32_t>& outline : outlines) {
        std::vector<Vec2> edgePoints;
        edgePoints.reserve(outline.size());
        // The mesh is flat in y, so only x and z carry over to the 2-D points.
        for (int32_t v : outline) {
            const Vec3& p = vertices[static_cast<std::size_t>(v)];
            edgePoints.push_back(Vec2{p.x, p.z});
        }
        edgeColliders.push_back(std::move(edgePoints));
    }
}

// Gives each outline edge its own four vertices, top a and b, then bottom a and b, and two
// triangles. An outline stored as 5, 9, 7, 5 has three edges, so it adds 12 vertices and 18
// indices.
void MeshGenerator::CreateWallMesh() {
    CalculateMeshOutlines();
    wallVertices.clear();
    wallTriangles.clear();
    for (const std::vector<int32_t>& outline : outlines) {
        for (std::size_t i = 0; i + 1 < outline.size(); ++i) {
            const int32_t startIndex = static_cast<int32_t>(wallVertices.size());
            const Vec3 a = vertices[static_cast<std::size_t>(outline[i])];
            const Vec3 b = vertices[static_cast<std::size_t>(outline[i + 1])];
            wallVertices.push_back(a);
            wallVertices.push_back(b);
            wallVertices.push_back(Vec3{a.x, a.y - kWallHeight, a.z});
            wallVertices.push_back(Vec3{b.x, b.y - kWallHeight, b.z});
            for (int32_t k : {startIndex, startIndex + 2, startIndex + 3, startIndex + 3, startIndex + 1, startIndex})
                wallTriangles.push_back(k);
        }
    }
}

} // namespace cave
