/*
 * Turns a mesh asset into a Bullet collision shape, either a convex hull or an exact triangle
 * mesh. The setters only store their value and mark the shape dirty; the geometry is read when
 * CreateShape runs. Scale is multiplied into every vertex there, so a shape fits only the scale it
 * was built with. A null result means there is nothing to collide with.
 */
#include "engine/physics/MeshCollider.h"

#include "engine/assets/Visitor.h"
#include "engine/core/Debug.h"
#include "engine/core/Format.h"
#include "engine/physics/PhysicsInternal.h"
#include "engine/physics/Rigidbody.h"

#include <algorithm>
#include <cmath>

namespace engine {

PC_REGISTER_COMPONENT(MeshCollider)

namespace {

/// Keeps the triangle data alive for as long as the shape that reads it (bases are destroyed in
/// reverse order, so the data outlives the shape).
struct TriangleData {
    std::unique_ptr<btTriangleMesh> mesh;
};
class OwnedTriangleMeshShape : private TriangleData, public btBvhTriangleMeshShape {
public:
    // `data` is already empty once the first base has taken it, so the shape is given the pointer
    // held by TriangleData.
    explicit OwnedTriangleMeshShape(std::unique_ptr<btTriangleMesh> data)
        : TriangleData{std::move(data)}, btBvhTriangleMeshShape(TriangleData::mesh.get(), true) {}
};

}  // namespace

void MeshCollider::sharedMesh(const Asset<MeshData>& value) {
    sharedMesh_ = value;
    MarkShapeDirty();
}

void MeshCollider::sharedMesh(std::shared_ptr<MeshData> value) {
    sharedMesh_ = Asset<MeshData>(std::string(), std::move(value));
    MarkShapeDirty();
}

void MeshCollider::convex(bool value) {
    convex_ = value;
    MarkShapeDirty();
}

void MeshCollider::Reflect(Visitor& v) {
    Collider::Reflect(v);
    v.Field("sharedMesh", sharedMesh_);
    v.Field("convex", convex_);
}

btCollisionShape* MeshCollider::CreateShape(const Vector3& s) const {
    const MeshData* mesh = sharedMesh_.get();
    if (!mesh || mesh->vertices().empty()) return nullptr;
    const std::vector<Vector3>& vertices = mesh->vertices();
    // A static trigger gets the hull too, even with `convex` off.
    if (convex_ || attachedRigidbody() || isTrigger()) {
        auto* hull = new btConvexHullShape();
        // Passing false leaves the bounds stale while points are added; recalcLocalAabb then works
        // them out once for the whole set.
        for (const Vector3& p : vertices)
            hull->addPoint(btVector3(p.x * s.x, p.y * s.y, p.z * s.z), false);
        hull->recalcLocalAabb();
        hull->optimizeConvexHull();
        hull->setMargin(0.002f);
        return hull;
    }
    const std::vector<int> triangles = mesh->triangles();
    if (triangles.size() < 3) return nullptr;
    auto data = std::make_unique<btTriangleMesh>();
    const int count = static_cast<int>(vertices.size());
    // One or two leftover indices are ignored: 7 indices give two triangles.
    for (size_t i = 0; i + 2 < triangles.size(); i += 3) {
        const int a = triangles[i], b = triangles[i + 1], c = triangles[i + 2];
        if (a < 0 || b < 0 || c < 0 || a >= count || b >= count || c >= count) {
            Debug::LogOnce(LogLevel::Warning, Fmt("physics-mesh-{}", GetInstanceID()),
                           Fmt("PHYSICS: {}: mesh collider skips triangles with bad indices", name()));
            continue;
        }
        auto scaled = [&](int k) {
            const Vector3& p = vertices[static_cast<size_t>(k)];
            return btVector3(p.x * s.x, p.y * s.y, p.z * s.z);
        };
        data->addTriangle(scaled(a), scaled(b), scaled(c));
    }
    if (data->getNumTriangles() == 0) return nullptr;
    return new OwnedTriangleMeshShape(std::move(data));
}

float MeshCollider::Volume(const Vector3& s) const {
    const MeshData* mesh = sharedMesh_.get();
    if (!mesh) return 0.0f;
    const Vector3 e = mesh->bounds().size();
    // Volume of the scaled bounding box, not of the mesh itself. A mirrored scale would make it
    // negative: size (2, 1, 1) at scale (-1, 1, 3) gives -6, returned as 6.
    return std::fabs(e.x * s.x * e.y * s.y * e.z * s.z);
}

}  // namespace engine
