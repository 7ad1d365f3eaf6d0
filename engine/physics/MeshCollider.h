#pragma once

#include "engine/assets/Asset.h"
#include "engine/assets/MeshData.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/physics/Collider.h"

namespace engine {

/// A collider made from a mesh. On a moving body (or with `convex` set) it is the convex hull of
/// the vertices, with a 2 mm margin outside the hull; on a static object it is the exact triangle
/// mesh. Changing the mesh or its vertices needs `sharedMesh` to be set again. The mesh is read
/// as MeshData (the renderer's Mesh is one), so physics does not depend on the renderer.
class MeshCollider : public Collider {
    PC_COMPONENT(MeshCollider)
public:
    /// The mesh the shape is made from (none: no shape).
    const Asset<MeshData>& sharedMesh() const { return sharedMesh_; }
    void sharedMesh(const Asset<MeshData>& value);
    /// Sets the mesh from a shared object without an asset path (generated meshes).
    void sharedMesh(std::shared_ptr<MeshData> value);
    /// Use the convex hull even on a static object (always used on a body).
    bool convex() const { return convex_; }
    void convex(bool value);

    /// Serialised fields: isTrigger, sharedMesh, convex.
    void Reflect(Visitor& v);

    btCollisionShape* CreateShape(const Vector3& lossyScale) const override;
    Vector3 shapeCenter() const override { return Vector3::zero; }
    float Volume(const Vector3& lossyScale) const override;

private:
    Asset<MeshData> sharedMesh_;
    bool convex_ = false;
};

}  // namespace engine
