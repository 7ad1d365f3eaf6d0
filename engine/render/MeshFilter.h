#pragma once

#include "engine/assets/Asset.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/core/Component.h"

#include <memory>

namespace engine {

class Mesh;
class Visitor;

/// Holds the mesh a MeshRenderer on the same object draws: a shared asset ("builtin:cube", a
/// mesh file) or a mesh of this object's own (a per-object copy, or geometry made in code that
/// may change every frame).
class MeshFilter : public Component {
    PC_COMPONENT(MeshFilter)
public:
    /// The mesh as held: the shared asset, or this object's own mesh once it has one.
    const Asset<Mesh>& sharedMesh() const { return mesh_; }
    void sharedMesh(Asset<Mesh> value);
    /// Holds a mesh made in code, shared with whoever else holds it.
    void sharedMesh(std::shared_ptr<Mesh> value);
    /// This object's own mesh, to change freely: the first call copies the shared mesh (named
    /// "<name> Instance"), or makes an empty mesh when there is none; later calls return the
    /// same mesh until another is set.
    Mesh* mesh();
    /// Makes `value` this object's own mesh (no copy).
    void mesh(std::shared_ptr<Mesh> value);
    /// Whether the mesh held is this object's own (made by mesh() or given to mesh(value)).
    bool ownsMesh() const { return owned_ && mesh_.shared() == owned_; }

    /// The serialised field: "mesh".
    void Reflect(Visitor& v);

private:
    Asset<Mesh> mesh_;
    std::shared_ptr<Mesh> owned_;
};

}  // namespace engine
