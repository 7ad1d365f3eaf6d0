// Camera projection and point conversions. World → screen goes through the same view and
// projection matrices the renderer draws with, so a point lands on the pixel it is drawn at.
// Screen → world inverts that projection directly: for a distance d ahead of the camera, the
// visible half-extents are d·tan(fov/2) (× aspect horizontally) in perspective and
// orthographicSize (× aspect) in orthographic.
#include "engine/render/Camera.h"

#include "engine/assets/Visitor.h"
#include "engine/core/Transform.h"
#include "engine/input/Screen.h"
#include "engine/math/Mathf.h"
#include "engine/math/Vector4.h"
#include "engine/render/RenderTexture.h"

#include <algorithm>

namespace engine {

PC_REGISTER_COMPONENT(Camera)

namespace {

/// Enabled cameras in enable order; freed ones read as none and are skipped.
std::vector<Ref<Camera>>& EnabledCameras() {
    static std::vector<Ref<Camera>> cameras;
    return cameras;
}

}  // namespace

Camera* Camera::main() {
    Camera* first = nullptr;
    // A tagged camera ends the search at once, while the first untagged one is only remembered as
    // the fallback. Cameras that draw into a texture are passed over even when tagged.
    for (const Ref<Camera>& ref : EnabledCameras()) {
        Camera* camera = ref.get();
        if (!camera || !camera->isActiveAndEnabled() || camera->targetSize().x >= 1.0f) continue;
        if (camera->CompareTag(kMainCameraTag)) return camera;
        if (!first) first = camera;
    }
    return first;
}

std::vector<Camera*> Camera::allCameras() {
    std::vector<Camera*> out;
    CollectCameras(out);
    return out;
}

void Camera::CollectCameras(std::vector<Camera*>& out) {
    out.clear();
    for (const Ref<Camera>& ref : EnabledCameras()) {
        Camera* camera = ref.get();
        if (camera && camera->isActiveAndEnabled()) out.push_back(camera);
    }
}

void Camera::OnEnable() {
    auto& cameras = EnabledCameras();
    // Removing an older entry before appending keeps one entry per camera and moves a re-enabled
    // camera to the end, which matters because main() picks by this order.
    std::erase_if(cameras, [this](const Ref<Camera>& ref) { return !ref || ref.get() == this; });
    cameras.emplace_back(this);
}

void Camera::OnDisable() {
    std::erase_if(EnabledCameras(), [this](const Ref<Camera>& ref) { return !ref || ref.get() == this; });
}

const std::shared_ptr<RenderTexture>& Camera::targetTexture() const {
    // Sizes are cut to whole pixels, so 0.9 counts as 0 and releases the texture. The result
    // refers to the member itself, so a call after targetSize changes can replace what an earlier
    // caller still refers to; copy the shared_ptr to keep a texture alive.
    const int w = static_cast<int>(targetSize_.x), h = static_cast<int>(targetSize_.y);
    if (w < 1 || h < 1) {
        target_.reset();
    } else if (!target_ || target_->width() != w || target_->height() != h) {
        target_ = std::make_shared<RenderTexture>(std::min(w, 4096), std::min(h, 4096));
    }
    return target_;
}

float Camera::aspect() const {
    if (targetSize_.x >= 1.0f && targetSize_.y >= 1.0f) return targetSize_.x / targetSize_.y;
    return static_cast<float>(Screen::width()) / static_cast<float>(Screen::height());
}

Matrix4x4 Camera::projectionMatrix() const {
    const float a = aspect();
    if (orthographic_) {
        // With size 5 and aspect 1.6 the view spans -8..8 across and -5..5 up.
        const float h = orthographicSize_;
        return Matrix4x4::Ortho(-h * a, h * a, -h, h, nearClipPlane_, farClipPlane_);
    }
    return Matrix4x4::Perspective(fieldOfView_, a, nearClipPlane_, farClipPlane_);
}

Matrix4x4 Camera::worldToCameraMatrix() const {
    // Only position and rotation go in, so scaling the object doesn't change the view.
    return Matrix4x4::WorldToCamera(transform()->position(), transform()->rotation());
}

Vector3 Camera::WorldToViewportPoint(const Vector3& position) const {
    const Vector3 view = worldToCameraMatrix().MultiplyPoint3x4(position);
    // Dividing by clip.w below applies the perspective foreshortening. The result in -1..1 is then
    // moved to 0..1: -1 gives 0, 0 gives 0.5 and 1 gives 1.
    const Vector4 clip = projectionMatrix() * Vector4{view.x, view.y, view.z, 1.0f};
    // View space looks down -z, so the distance ahead is -z.
    return {(clip.x / clip.w + 1.0f) * 0.5f, (clip.y / clip.w + 1.0f) * 0.5f, -view.z};
}

Vector3 Camera::WorldToScreenPoint(const Vector3& position) const {
    const Vector3 v = WorldToViewportPoint(position);
    return {v.x * static_cast<float>(Screen::width()), v.y * static_cast<float>(Screen::height()), v.z};
}

Vector3 Camera::LocalPointFromNdc(float ndcX, float ndcY, float distance) const {
    const float a = aspect();
    // At 60 degrees and distance 10 the half height is 10 × tan(30°), about 5.77, and at aspect 2
    // the right edge lies about 11.55 to the side. Orthographic extents don't depend on the
    // distance.
    const float halfHeight =
        orthographic_ ? orthographicSize_ : distance * Mathf::Tan(fieldOfView_ * Mathf::Deg2Rad * 0.5f);
    return {ndcX * halfHeight * a, ndcY * halfHeight, distance};
}

Vector3 Camera::ViewportToWorldPoint(const Vector3& position) const {
    const Vector3 local = LocalPointFromNdc(position.x * 2.0f - 1.0f, position.y * 2.0f - 1.0f, position.z);
    // The local point has +z ahead, unlike view space, so the object's rotation applies to it
    // directly with no sign change.
    return transform()->position() + transform()->rotation() * local;
}

Vector3 Camera::ScreenToWorldPoint(const Vector3& position) const {
    return ViewportToWorldPoint({position.x / static_cast<float>(Screen::width()),
                                 position.y / static_cast<float>(Screen::height()), position.z});
}

Ray Camera::ScreenPointToRay(const Vector3& position) const {
    // Unprojecting the same pixel at both clip distances works for either projection: the two
    // points line up with the eye in perspective and run parallel to the forward axis in
    // orthographic.
    const Vector3 nearPoint = ScreenToWorldPoint({position.x, position.y, nearClipPlane_});
    const Vector3 farPoint = ScreenToWorldPoint({position.x, position.y, farClipPlane_});
    return Ray(nearPoint, farPoint - nearPoint);
}

void Camera::Reflect(Visitor& v) {
    v.Field("fieldOfView", fieldOfView_);
    v.Field("orthographic", orthographic_);
    v.Field("orthographicSize", orthographicSize_);
    v.Field("nearClipPlane", nearClipPlane_);
    v.Field("farClipPlane", farClipPlane_);
    v.Field("backgroundColor", backgroundColor_);
    v.Field("clearFlags", clearFlags_);
    v.Field("cullingMask", cullingMask_);
    // The texture itself isn't visited, since targetTexture() builds it from this size on demand.
    v.Field("targetSize", targetSize_);
}

}  // namespace engine
