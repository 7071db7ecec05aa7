// The scene's cave mesh: hands a generated mesh to the `cave` holder and puts
// an edge collider along every outline (or, in wall mode, the hanging wall
// mesh with a mesh collider). The mesh is built flat in x-z; the play plane
// is x-y, so holders and colliders get (x, z) as their (x, y).
#pragma once

#include "CaveMesh.h"
#include "platform/Behaviour.h"
#include "platform/Components.h"

class MeshGenerator : public tether::Behaviour {
public:
    bool is2D = true;
    tether::Ref<tether::MeshHolder> cave;  // set by the scene
    tether::Ref<tether::MeshHolder> walls; // set by the scene (wall mode)

    /// Builds the mesh of a bordered grid and gives it to the scene.
    void GenerateMesh(const cave::Grid& map, float squareSize);
    /// Gives an already built mesh to the scene.
    void apply(const cave::CaveMesh& mesh);

    TETHER_BEHAVIOUR(MeshGenerator)

private:
    int outlineCount_ = 0;
};

/// The play-plane form of a generator mesh: (x, y, z) becomes (x, z, -y).
std::shared_ptr<tether::Mesh> toPlayPlane(const cave::MeshData& m);
/// Edge colliders along the outlines of a 2-D mesh, on `o` (earlier ones removed).
void setEdgeColliders(tether::Object& o, const cave::CaveMesh& mesh);
