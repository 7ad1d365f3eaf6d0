#pragma once

#include "engine/math/Bounds.h"
#include "engine/math/Matrix4x4.h"
#include "engine/render/BuiltinShaders.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace engine {

class Material;
class Mesh;
class Renderer;

/// One draw of the frame: a sub-mesh with a material at a world pose.
struct DrawItem {
    const Mesh* mesh = nullptr;
    int subMesh = 0;
    /// Object to world.
    Matrix4x4 localToWorld = Matrix4x4::identity;
    const Material* material = nullptr;
    /// The component that submitted the draw (marked visible when it is drawn); null for draws
    /// made through Graphics::DrawMesh.
    Renderer* renderer = nullptr;
    /// Keeps mesh and material alive until the frame is drawn, when the submitter shared them.
    std::shared_ptr<const void> keepMesh, keepMaterial;

    // Filled in by the render system.
    /// World-space box around the sub-mesh's mesh.
    Bounds worldBounds;
    /// The material's render queue.
    int queue = 0;
    ShaderKind shader = ShaderKind::Lit;
    /// Distance of the box centre ahead of the camera, world units.
    float depth = 0.0f;
    /// Order of submission in the frame.
    uint32_t sequence = 0;
};

/// The frame's list of draws. Renderers add theirs from Renderer::Render(); anything else adds
/// through Graphics::DrawMesh. The render system then culls the list against the camera, sorts
/// it (opaque queues by shader and material, transparent queues back to front) and hands it to
/// the back end. Geometry may change every frame: a mesh whose version() moved is uploaded again
/// once, the first time it is drawn in a frame.
class RenderQueue {
public:
    /// Draws sub-mesh `subMesh` of `mesh` at `localToWorld` with `material`. Both must stay alive
    /// until the frame has been drawn (true for anything a renderer owns during Render()).
    void Submit(const Mesh& mesh, const Matrix4x4& localToWorld, const Material& material, int subMesh = 0);
    /// As Submit, keeping shared mesh and material alive until the frame has been drawn.
    void Submit(std::shared_ptr<const Mesh> mesh, const Matrix4x4& localToWorld,
                std::shared_ptr<const Material> material, int subMesh = 0);

    /// The draws submitted so far, in submission order.
    const std::vector<DrawItem>& items() const { return items_; }
    std::vector<DrawItem>& items() { return items_; }
    /// Number of draws submitted so far.
    size_t size() const { return items_.size(); }
    /// Forgets every draw.
    void Clear() { items_.clear(); }

    /// The renderer whose draws are being collected (the render system sets it around each
    /// Renderer::Render call); null otherwise.
    Renderer* submitter = nullptr;

    /// Sorts draws into drawing order: by queue; within an opaque queue by shader, material and
    /// mesh; within a transparent queue back to front by depth (ties keep submission order).
    static void SortForDrawing(std::vector<const DrawItem*>& draws);

private:
    std::vector<DrawItem> items_;
};

}  // namespace engine
