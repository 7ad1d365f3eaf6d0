/*
 * Draws the mesh held by the MeshFilter on the same object. Render submits one queue entry for
 * each sub-mesh that has both triangles and a material, and bounds carries the mesh's own box into
 * world space, or gives a zero-size box at the object's position when there is no mesh.
 */
#include "engine/render/MeshRenderer.h"

#include "engine/assets/Visitor.h"
#include "engine/core/Transform.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/RenderBounds.h"
#include "engine/render/RenderQueue.h"

#include <algorithm>

namespace engine {

PC_REGISTER_COMPONENT(MeshRenderer)

const Mesh* MeshRenderer::drawnMesh() const {
    const MeshFilter* filter = GetComponent<MeshFilter>();
    return filter ? filter->sharedMesh().get() : nullptr;
}

Bounds MeshRenderer::bounds() const {
    const Mesh* mesh = drawnMesh();
    if (!mesh) return Bounds(transform()->position(), Vector3::zero);
    return RenderBounds::Transform(RenderBounds::OfMesh(*mesh), transform()->localToWorldMatrix());
}

void MeshRenderer::Render(RenderQueue& queue) {
    const MeshFilter* filter = GetComponent<MeshFilter>();
    if (!filter || !filter->sharedMesh()) return;
    const Mesh& mesh = *filter->sharedMesh();
    // Sub-meshes and slots pair up by index, so the shorter list decides: 3 sub-meshes with 2
    // materials draw sub-meshes 0 and 1.
    const int count = std::min(mesh.subMeshCount(), materialCount());
    const Matrix4x4& localToWorld = transform()->localToWorldMatrix();
    for (int i = 0; i < count; ++i) {
        const Material* material = sharedMaterials()[static_cast<size_t>(i)].get();
        if (!material || mesh.GetTriangles(i).empty()) continue;
        queue.Submit(mesh, localToWorld, *material, i);
    }
}

void MeshRenderer::Reflect(Visitor& v) {
    Renderer::Reflect(v);
}

}  // namespace engine
