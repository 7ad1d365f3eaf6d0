// Cameras that draw into a render texture (a 3D preview in the interface). Each such camera
// collects the renderers on its layers on its own, culls them against its own view, sorts them
// as the main view does and has the back end draw them into its texture before the main view
// is drawn, so the interface samples this frame's picture. Lights, ambient and fog are the
// scene's; blob shadows are left to the main view.
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderBounds.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Renderer.h"

#include <array>
#include <cmath>

namespace engine {

namespace {

/// Whether a box lies at least partly inside the six planes of a clip matrix.
bool InsideView(const Matrix4x4& m, const Bounds& b) {
    const Vector4 r0 = m.GetRow(0), r1 = m.GetRow(1), r2 = m.GetRow(2), r3 = m.GetRow(3);
    const std::array<Vector4, 6> planes{r3 + r0, r3 - r0, r3 + r1, r3 - r1, r3 + r2, r3 - r2};
    const Vector3 c = b.center(), e = b.extents();
    for (const Vector4& p : planes) {
        const float reach = std::fabs(p.x) * e.x + std::fabs(p.y) * e.y + std::fabs(p.z) * e.z;
        if (p.x * c.x + p.y * c.y + p.z * c.z + p.w + reach < 0.0f) return false;
    }
    return true;
}

}  // namespace

void RenderSystem::RenderCameraTargets(RenderBackend& backend) {
    Camera::CollectCameras(cameras_);
    for (Camera* camera : cameras_) {
        const std::shared_ptr<RenderTexture>& target = camera->targetTexture();
        if (!target) continue;
        targetQueue_.Clear();
        targetOpaque_.clear();
        targetTransparent_.clear();
        for (Renderer* r : renderers_) {
            if (!camera->DrawsLayer(r->gameObject()->layer())) continue;
            targetQueue_.submitter = r;
            r->Render(targetQueue_);
        }
        targetQueue_.submitter = nullptr;
        const Matrix4x4 viewProjection = camera->projectionMatrix() * camera->worldToCameraMatrix();
        const Vector3 eye = camera->transform()->position();
        const Vector3 forward = camera->transform()->forward();
        for (DrawItem& item : targetQueue_.items()) {
            if (!item.mesh || !item.material) continue;
            const MeshEntry& entry = Track(*item.mesh);
            if (!entry.valid) continue;
            item.worldBounds = RenderBounds::Transform(entry.bounds, item.localToWorld);
            if (!InsideView(viewProjection, item.worldBounds)) continue;
            if (!BuiltinShaders::Find(item.material->shader(), item.shader)) item.shader = ShaderKind::Lit;
            item.queue = item.material->renderQueue();
            item.depth = Vector3::Dot(item.worldBounds.center() - eye, forward);
            (item.queue > Material::kTransparentQueueStart ? targetTransparent_ : targetOpaque_)
                .push_back(&item);
        }
        RenderQueue::SortForDrawing(targetOpaque_);
        RenderQueue::SortForDrawing(targetTransparent_);
        Upload(backend, targetOpaque_);
        Upload(backend, targetTransparent_);

        backend.DrawToTexture(*target, CameraFrame(*camera), targetOpaque_, targetTransparent_);
        last_.targetDrawCalls += static_cast<int64_t>(targetOpaque_.size() + targetTransparent_.size());
    }
    targetQueue_.Clear();
    targetOpaque_.clear();
    targetTransparent_.clear();
}

}  // namespace engine
