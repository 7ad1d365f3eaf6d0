// Interface batching. Quads go out in drawing order; a batch closes when the next quad samples
// another texture, so order (and thus overlap) is kept exactly. Masks crop axis-aligned quads
// to the clip rectangle, texture coordinates with them; other quads are dropped when wholly
// outside and kept whole otherwise. Batches are pooled across frames: each keeps its mesh and
// material, and its mesh is rewritten only when the new geometry differs from the last.
#include "engine/ui/CanvasRenderSystem.h"

#include "engine/core/Engine.h"
#include "engine/render/Graphics.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/Texture.h"

#include <algorithm>

namespace engine {

[[maybe_unused]] static const bool kSystemRegistered = Engine::RegisterSystem(
    CanvasRenderSystem::kOrder,
    [](Engine&) -> std::unique_ptr<EngineSystem> { return std::make_unique<CanvasRenderSystem>(); });

CanvasRenderSystem::CanvasRenderSystem() = default;
CanvasRenderSystem::~CanvasRenderSystem() = default;

CanvasRenderSystem* CanvasRenderSystem::Of(Engine& engine) {
    return engine.SystemAs<CanvasRenderSystem>(kOrder);
}

CanvasRenderSystem* CanvasRenderSystem::current() {
    Engine* engine = Engine::current();
    return engine ? Of(*engine) : nullptr;
}

void CanvasRenderSystem::OnRender(float) {
    Draw();
}

// Only the most recently opened batch can be extended. Quads with textures A, A, B, A therefore
// make three batches: joining the last A to the first would draw it beneath B.
CanvasRenderSystem::Batch& CanvasRenderSystem::NextBatch(const std::shared_ptr<Texture2D>& texture) {
    if (used_ > 0 && batches_[used_ - 1]->texture == texture.get()) return *batches_[used_ - 1];
    // The pool grows only when this frame needs more batches than it holds; otherwise a slot from
    // an earlier frame is taken over, whatever texture it had then.
    if (used_ == batches_.size()) {
        auto batch = std::make_unique<Batch>();
        batch->mesh = std::make_shared<Mesh>("Interface");
        batch->mesh->MarkDynamic();
        batch->material = std::make_shared<Material>("builtin:unlit");
        batch->material->name = "Interface";
        batches_.push_back(std::move(batch));
    }
    Batch& b = *batches_[used_++];
    b.texture = texture.get();
    if (b.material->GetTexture() != texture) b.material->SetTexture(texture);
    // Clearing keeps the vectors' capacity, so a slot refilled with similar geometry need not
    // allocate. The mesh still holds its last geometry, which Submit compares against.
    b.vertices.clear();
    b.uv.clear();
    b.colors.clear();
    b.triangles.clear();
    return b;
}

void CanvasRenderSystem::AddQuad(const UiQuad& quad, const UiElement& e, const Color& tint) {
    Vector2 p[4], uv[4];
    for (int i = 0; i < 4; ++i) {
        p[i] = e.toScreen.Apply(quad.position[i]);
        uv[i] = quad.uv[i];
    }
    if (e.clipped) {
        const Rect& c = e.clip;
        float x0 = p[0].x, x1 = p[0].x, y0 = p[0].y, y1 = p[0].y;
        for (const Vector2& q : p) {
            x0 = std::min(x0, q.x), x1 = std::max(x1, q.x);
            y0 = std::min(y0, q.y), y1 = std::max(y1, q.y);
        }
        // A quad that merely touches the clip's edge covers none of it and is dropped too.
        if (x1 <= c.xMin() || x0 >= c.xMax() || y1 <= c.yMin() || y0 >= c.yMax()) return;
        // Both the quad and its map must be upright for cropping to give a rectangle again. Quads
        // lying fully inside skip the work and keep their corners.
        if (quad.axisAligned && e.toScreen.AxisAligned() &&
            (x0 < c.xMin() || x1 > c.xMax() || y0 < c.yMin() || y1 > c.yMax())) {
            // Crop each corner to the clip rectangle, moving its texture coordinate in step.
            const float w = x1 - x0, h = y1 - y0;
            // The mapping below divides by the width and height, so a flat quad leaves here.
            if (w <= 0.0f || h <= 0.0f) return;
            // The texture coordinates of the lowest and highest corners are looked up by position
            // rather than index, because a mirroring scale changes which index ends up lowest.
            Vector2 uvLo = uv[0], uvHi = uv[0];
            for (int i = 0; i < 4; ++i) {
                if (p[i].x == x0 && p[i].y == y0) uvLo = uv[i];
                if (p[i].x == x1 && p[i].y == y1) uvHi = uv[i];
            }
            const float cx0 = std::max(x0, c.xMin()), cx1 = std::min(x1, c.xMax());
            const float cy0 = std::max(y0, c.yMin()), cy1 = std::min(y1, c.yMax());
            // Linear interpolation along the edge: for a quad from x = 0 to 100 with u from 0 to
            // 1, a clip starting at 25 moves the left edge to x = 25 and u to 0.25.
            auto mapU = [&](float x) { return uvLo.x + (uvHi.x - uvLo.x) * (x - x0) / w; };
            auto mapV = [&](float y) { return uvLo.y + (uvHi.y - uvLo.y) * (y - y0) / h; };
            // The corners are rewritten lower left, upper left, upper right, lower right;
            // positions and texture coordinates must use the same order.
            p[0] = {cx0, cy0}, p[1] = {cx0, cy1}, p[2] = {cx1, cy1}, p[3] = {cx1, cy0};
            uv[0] = {mapU(cx0), mapV(cy0)}, uv[1] = {mapU(cx0), mapV(cy1)};
            uv[2] = {mapU(cx1), mapV(cy1)}, uv[3] = {mapU(cx1), mapV(cy0)};
        }
    }
    // The tint multiplies all four channels, while the group's alpha fades the opacity alone.
    const Color color{quad.color.r * tint.r, quad.color.g * tint.g, quad.color.b * tint.b,
                      quad.color.a * tint.a * e.group.alpha};
    // Leaving before NextBatch matters: an invisible quad with another texture would otherwise
    // split a batch for nothing.
    if (color.a <= 0.0f) return;
    // The quad's texture is an index into the list of the graphic now being drawn, so it has to be
    // resolved before Draw clears the geometry for the next one.
    const std::shared_ptr<Texture2D>& texture = geometry_.textures[static_cast<size_t>(quad.texture)];
    Batch& b = NextBatch(texture);
    const int base = static_cast<int>(b.vertices.size());
    for (int i = 0; i < 4; ++i) {
        b.vertices.push_back({p[i].x, p[i].y, 0.0f});
        b.uv.push_back(uv[i]);
        b.colors.push_back(color);
    }
    // Two triangles share the diagonal from the first corner to the third. For the second quad of
    // a batch base is 4, giving 4, 5, 6 and 4, 6, 7.
    b.triangles.insert(b.triangles.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    ++stats_.quads;
}

void CanvasRenderSystem::Submit(Batch& b) {
    Mesh& mesh = *b.mesh;
    // Batches are matched to meshes by their place in the frame, so a batch added early on shifts
    // the later ones and can make them differ as well.
    const bool same = mesh.vertices() == b.vertices && mesh.uv() == b.uv && mesh.colors() == b.colors &&
                      mesh.GetTriangles(0) == b.triangles;
    if (!same) {
        mesh.Clear();
        mesh.vertices(b.vertices);
        mesh.uv(b.uv);
        mesh.colors(b.colors);
        mesh.SetTriangles(b.triangles, 0);
        mesh.RecalculateBounds();
        ++stats_.rebuiltBatches;
    }
    Graphics::DrawMeshOnScreen(mesh, Matrix4x4::identity, *b.material);
}

void CanvasRenderSystem::Draw() {
    stats_ = {};
    // Only the count is reset; the batches stay in the pool for NextBatch to hand out again.
    used_ = 0;
    CanvasFrame::Build(elements_);
    for (const UiElement& e : elements_) {
        Graphic* g = e.graphic;
        // Fully transparent graphics are skipped before Populate, which saves building quads that
        // AddQuad would discard.
        if (e.group.alpha <= 0.0f || g->color().a <= 0.0f) continue;
        geometry_.Clear();
        // Set after Clear and before Populate, so that the graphic can take its size in pixels
        // into account.
        geometry_.pixelsPerUnit = e.toScreen.Scale();
        g->Populate(e.rect, geometry_);
        if (geometry_.quads.empty()) continue;
        ++stats_.graphics;
        for (const UiQuad& q : geometry_.quads)
            AddQuad(q, e, g->stateTint());
    }
    // Submission waits until all quads are in, since a batch may keep growing until a quad with
    // another texture arrives.
    for (size_t i = 0; i < used_; ++i)
        if (!batches_[i]->vertices.empty()) {
            Submit(*batches_[i]);
            ++stats_.batches;
        }
}

}  // namespace engine
