#pragma once

#include "engine/core/EngineSystem.h"
#include "engine/core/SystemOrder.h"
#include "engine/ui/CanvasFrame.h"
#include "engine/ui/Graphic.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace engine {

class Engine;
class Material;
class Mesh;
class Texture2D;

/// Counts of the interface's last frame.
struct CanvasDrawStats {
    /// Graphics drawn (visible, not fully transparent).
    int graphics = 0;
    /// Quads after masking.
    int quads = 0;
    /// Batches handed to the renderer: one draw call each.
    int batches = 0;
    /// Batches whose geometry changed and was sent again.
    int rebuiltBatches = 0;
};

/// Draws the canvases: each frame, just before the renderer, it walks them (CanvasFrame),
/// asks each visible graphic for its quads, maps them to game-view pixels, crops them to the
/// masks, fades them by their canvas groups and merges consecutive quads that sample the same
/// texture into one mesh, drawn over the 3D scene with Graphics::DrawMeshOnScreen. A screen of
/// elements cut from one atlas is thus a single draw call; a batch's mesh is only sent to the
/// GPU again when its geometry changed.
class CanvasRenderSystem : public EngineSystem {
public:
    static constexpr SystemOrder kOrder = SystemOrder::InterfaceDraw;

    CanvasRenderSystem();
    ~CanvasRenderSystem() override;

    /// The canvas render system of `engine`, or of the current engine.
    static CanvasRenderSystem* Of(Engine& engine);
    static CanvasRenderSystem* current();

    void OnRender(float alpha) override;
    /// Builds and submits this frame's batches now (OnRender does this).
    void Draw();

    const CanvasDrawStats& lastFrame() const { return stats_; }
    /// The graphics of the last frame in drawing order.
    const std::vector<UiElement>& lastElements() const { return elements_; }

private:
    struct Batch {
        std::shared_ptr<Mesh> mesh;
        std::shared_ptr<Material> material;
        std::vector<Vector3> vertices;
        std::vector<Vector2> uv;
        std::vector<Color> colors;
        std::vector<int> triangles;
        const Texture2D* texture = nullptr;
    };

    Batch& NextBatch(const std::shared_ptr<Texture2D>& texture);
    void AddQuad(const UiQuad& quad, const UiElement& e, const Color& tint);
    void Submit(Batch& batch);

    std::vector<UiElement> elements_;
    UiGeometry geometry_;
    std::vector<std::unique_ptr<Batch>> batches_;
    size_t used_ = 0;
    CanvasDrawStats stats_;
};

}  // namespace engine
