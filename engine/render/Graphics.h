#pragma once

#include "engine/math/Matrix4x4.h"

#include <memory>

namespace engine {

class Material;
class Mesh;
class RenderQueue;

/// Draws without a renderer component: each call adds one draw to the current frame only (the
/// render system takes them at the end of the frame, after the renderers' own draws). Calls made
/// in a frame that is never rendered are dropped when the next frame starts drawing.
class Graphics {
public:
    /// Draws sub-mesh `subMesh` of `mesh` at `matrix` (object to world) with `material` this
    /// frame. Mesh and material must stay alive until the frame has been drawn.
    static void DrawMesh(const Mesh& mesh, const Matrix4x4& matrix, const Material& material,
                         int subMesh = 0);
    /// As DrawMesh, keeping the shared mesh and material alive until the frame has been drawn.
    static void DrawMesh(std::shared_ptr<const Mesh> mesh, const Matrix4x4& matrix,
                         std::shared_ptr<const Material> material, int subMesh = 0);

    /// Draws on top of the finished scene in game-view pixels (x right, y up from the bottom-left
    /// corner; `matrix` maps the mesh into those pixels), in call order, without depth, culling,
    /// light or fog, alpha blended: interface panels, overlays. Same lifetime rules as DrawMesh.
    static void DrawMeshOnScreen(const Mesh& mesh, const Matrix4x4& matrix, const Material& material,
                                 int subMesh = 0);
    /// As DrawMeshOnScreen, keeping the shared mesh and material alive until the frame has been
    /// drawn.
    static void DrawMeshOnScreen(std::shared_ptr<const Mesh> mesh, const Matrix4x4& matrix,
                                 std::shared_ptr<const Material> material, int subMesh = 0);

    /// The scene draws gathered for the current frame (for the render system).
    static RenderQueue& pending();
    /// The screen draws gathered for the current frame (for the render system).
    static RenderQueue& pendingScreen();
};

}  // namespace engine
