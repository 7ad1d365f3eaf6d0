/*
 * Gathers the draws requested during a frame into two process-wide queues, one for the scene and
 * one for the screen. Submitting and reading both go through Current, so the first access of
 * either kind in a new frame empties that queue. Each queue has its own frame stamp, so the two
 * are emptied independently.
 */
#include "engine/render/Graphics.h"

#include "engine/core/ProcessState.h"
#include "engine/core/Time.h"
#include "engine/render/RenderQueue.h"

namespace engine {

namespace {

struct Pending {
    RenderQueue queue;
    // Value of Time::frameCount the queued draws belong to; -1 before the first access.
    int64_t frame = -1;
};

Pending& SceneDraws() {
    static Pending pending;
    return pending;
}

Pending& ScreenDraws() {
    static Pending pending;
    return pending;
}

/// The queue of the running frame, emptied first when it still holds an older frame's draws.
RenderQueue& Current(Pending& p) {
    // A draw left from frame 7 is dropped when frame 8 first touches this queue, even if that
    // touch only reads it; later calls in frame 8 append.
    const int64_t frame = Time::frameCount;
    if (p.frame != frame) {
        p.queue.Clear();
        p.frame = frame;
    }
    return p.queue;
}

}  // namespace

void Graphics::DrawMesh(const Mesh& mesh, const Matrix4x4& matrix, const Material& material, int subMesh) {
    Current(SceneDraws()).Submit(mesh, matrix, material, subMesh);
}

void Graphics::DrawMesh(std::shared_ptr<const Mesh> mesh, const Matrix4x4& matrix,
                        std::shared_ptr<const Material> material, int subMesh) {
    Current(SceneDraws()).Submit(std::move(mesh), matrix, std::move(material), subMesh);
}

void Graphics::DrawMeshOnScreen(const Mesh& mesh, const Matrix4x4& matrix, const Material& material,
                                int subMesh) {
    Current(ScreenDraws()).Submit(mesh, matrix, material, subMesh);
}

void Graphics::DrawMeshOnScreen(std::shared_ptr<const Mesh> mesh, const Matrix4x4& matrix,
                                std::shared_ptr<const Material> material, int subMesh) {
    Current(ScreenDraws()).Submit(std::move(mesh), matrix, std::move(material), subMesh);
}

RenderQueue& Graphics::pending() {
    return Current(SceneDraws());
}

RenderQueue& Graphics::pendingScreen() {
    return Current(ScreenDraws());
}

// Draws queued for a frame that has not rendered yet.
PC_PROCESS_STATE_RESET(Engine, "queued draws", [] {
    // Clearing here drops the held draws at once instead of at the next access.
    for (Pending* p : {&SceneDraws(), &ScreenDraws()}) {
        p->queue.Clear();
        p->frame = -1;
    }
});

}  // namespace engine
