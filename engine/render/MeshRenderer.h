#pragma once

#include "engine/assets/TypeRegistry.h"
#include "engine/render/Renderer.h"

namespace engine {

class Mesh;
class Visitor;

/// Draws the mesh of the MeshFilter on the same object: sub-mesh i with material slot i (a
/// sub-mesh without a material, or with an empty slot, is not drawn).
class MeshRenderer : public Renderer {
    PC_COMPONENT(MeshRenderer)
public:
    /// The mesh drawn: the MeshFilter's (its own mesh when it has one), or null.
    const Mesh* drawnMesh() const;

    Bounds bounds() const override;
    void Render(RenderQueue& queue) override;

    /// The serialised settings (those of Renderer).
    void Reflect(Visitor& v);
};

}  // namespace engine
