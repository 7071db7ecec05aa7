/*
 * Puts a generated cave mesh into the scene. Vertices are turned into the play plane for the mesh
 * holders; the outlines then become chain colliders on this object or, in wall mode, the wall mesh
 * gets a mesh collider on its holder's object.
 */
#include "MeshGenerator.h"

#include "platform/Physics.h"
#include "platform/Runtime.h"

using namespace tether;

std::shared_ptr<Mesh> toPlayPlane(const cave::MeshData& m) {
    auto mesh = std::make_shared<Mesh>();
    mesh->vertices.reserve(m.vertices.size());
    // A quarter turn, not a mirror, so triangles keep their winding and the indices can be copied
    // unchanged: (1, 2, 3) becomes (1, 3, -2).
    for (const cave::Vec3& v : m.vertices) mesh->vertices.push_back({v.x, v.z, -v.y});
    mesh->triangles.assign(m.triangles.begin(), m.triangles.end());
    for (const cave::Vec2& u : m.uv) mesh->uv.push_back({u.x, u.y});
    return mesh;
}

void setEdgeColliders(Object& o, const cave::CaveMesh& mesh) {
    // Without this a second cave would keep the first one's edges too; colliders of other shapes
    // stay.
    for (Collider* c : o.getAll<Collider>())
        if (c->def().shape == ShapeType::Chain) o.remove(*c);
    for (const auto& outline : mesh.edgeColliders) {
        ColliderDef def;
        def.shape = ShapeType::Chain;
        def.twoSided = true; // the ship meets the wall from the open side, whichever way it winds
        for (const cave::Vec2& p : outline) def.points.push_back({p.x, p.y});
        o.add<Collider>(std::move(def));
    }
}

void MeshGenerator::GenerateMesh(const cave::Grid& map, float squareSize) {
    apply(cave::buildCaveMesh(map, squareSize, is2D));
}

void MeshGenerator::apply(const cave::CaveMesh& mesh) {
    if (MeshHolder* h = cave.get()) h->mesh = toPlayPlane(mesh.cave);
    outlineCount_ = int(mesh.outlines.size());
    // The flag carried by the mesh decides here, not this component's own is2D.
    if (mesh.is2D) {
        setEdgeColliders(object(), mesh);
    } else if (MeshHolder* w = walls.get()) {
        w->mesh = toPlayPlane(mesh.walls);
        w->object().add<MeshCollider>().mesh = w->mesh;
    }
}

TETHER_DESCRIBE(MeshGenerator, d) {
    d.field("is2D", &MeshGenerator::is2D)
        .field("cave", &MeshGenerator::cave)
        .field("walls", &MeshGenerator::walls)
        .computed("outlines", [](const MeshGenerator& m) { return m.outlineCount_; })
        .computed("edgeColliders", [](const MeshGenerator& m) {
            int edges = 0;
            for (Collider* c : m.object().getAll<Collider>())
                if (c->def().shape == ShapeType::Chain) edges++;
            return edges;
        });
}
