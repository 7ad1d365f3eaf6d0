#pragma once

#include "engine/assets/EnumNames.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/core/Component.h"
#include "engine/math/Color.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Ray.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

#include <memory>
#include <vector>

namespace engine {

class RenderTexture;
class Visitor;

/// What a camera fills its view with before drawing.
enum class CameraClearFlags { Skybox, SolidColor, Depth, Nothing };
PC_ENUM_NAMES(CameraClearFlags, "Skybox", "SolidColor", "Depth", "Nothing")

/// A view into the scene from its object's pose: the projection settings the renderer draws with
/// and the conversions between world, screen and viewport points. The view fills the whole game
/// view (Screen), so its aspect ratio is the screen's.
///
/// Screen points are in pixels from the bottom-left corner of the game view, viewport points in
/// 0..1 from the same corner; the z of either is the distance ahead of the camera along its
/// forward axis, in world units.
class Camera : public Behaviour {
    PC_COMPONENT(Camera)
public:
    /// Tag that makes a camera the main one.
    static constexpr const char* kMainCameraTag = "MainCamera";

    /// The first enabled camera tagged "MainCamera", else the first enabled camera, else null.
    static Camera* main();
    /// Every enabled camera, in the order they were enabled.
    static std::vector<Camera*> allCameras();
    /// The same into `out` (cleared first), reusing its storage.
    static void CollectCameras(std::vector<Camera*>& out);

    /// Vertical field of view of a perspective camera, degrees.
    float fieldOfView() const { return fieldOfView_; }
    void fieldOfView(float value) { fieldOfView_ = value; }
    /// Parallel projection instead of perspective.
    bool orthographic() const { return orthographic_; }
    void orthographic(bool value) { orthographic_ = value; }
    /// Half the view's height in world units when orthographic.
    float orthographicSize() const { return orthographicSize_; }
    void orthographicSize(float value) { orthographicSize_ = value; }
    /// Distance of the near clipping plane, world units.
    float nearClipPlane() const { return nearClipPlane_; }
    void nearClipPlane(float value) { nearClipPlane_ = value; }
    /// Distance of the far clipping plane, world units.
    float farClipPlane() const { return farClipPlane_; }
    void farClipPlane(float value) { farClipPlane_ = value; }
    /// Colour the view is cleared to (with SolidColor).
    const Color& backgroundColor() const { return backgroundColor_; }
    void backgroundColor(const Color& value) { backgroundColor_ = value; }
    /// How the view is cleared before drawing.
    CameraClearFlags clearFlags() const { return clearFlags_; }
    void clearFlags(CameraClearFlags value) { clearFlags_ = value; }

    /// Layers drawn: bit n set draws objects on layer n (all of them unless set).
    int cullingMask() const { return cullingMask_; }
    void cullingMask(int value) { cullingMask_ = value; }
    /// Whether an object on `layer` is drawn by this camera.
    bool DrawsLayer(int layer) const { return layer >= 0 && layer < 32 && (cullingMask_ >> layer & 1) != 0; }
    /// Size of the texture this camera draws into instead of the game view; 0 × 0 draws into
    /// the game view. A camera with a target is never the main camera.
    const Vector2& targetSize() const { return targetSize_; }
    void targetSize(const Vector2& value) { targetSize_ = value; }
    /// The texture this camera draws into (made at targetSize when first asked), or null for a
    /// camera of the game view.
    const std::shared_ptr<RenderTexture>& targetTexture() const;

    /// Width over height of what the camera draws into (its target, else the game view).
    float aspect() const;
    /// OpenGL projection of this camera (perspective or orthographic) at the current aspect.
    Matrix4x4 projectionMatrix() const;
    /// View matrix from the object's world pose (see Matrix4x4::WorldToCamera).
    Matrix4x4 worldToCameraMatrix() const;

    /// Screen pixels of a world point; z is its distance ahead of the camera.
    Vector3 WorldToScreenPoint(const Vector3& position) const;
    /// Viewport coordinates (0..1) of a world point; z is its distance ahead of the camera.
    Vector3 WorldToViewportPoint(const Vector3& position) const;
    /// The world point at screen pixel (x, y), z world units ahead of the camera.
    Vector3 ScreenToWorldPoint(const Vector3& position) const;
    /// The world point at viewport (x, y), z world units ahead of the camera.
    Vector3 ViewportToWorldPoint(const Vector3& position) const;
    /// The ray from the near plane through screen pixel (x, y) (z is ignored).
    Ray ScreenPointToRay(const Vector3& position) const;

    /// The serialised settings, in declaration order (then cullingMask and targetSize).
    void Reflect(Visitor& v);

    void OnEnable() override;
    void OnDisable() override;

private:
    /// A point given in the camera's own axes (+z ahead) from normalised device x, y in -1..1.
    Vector3 LocalPointFromNdc(float ndcX, float ndcY, float distance) const;

    float fieldOfView_ = 60.0f;
    bool orthographic_ = false;
    float orthographicSize_ = 5.0f;
    float nearClipPlane_ = 0.3f;
    float farClipPlane_ = 1000.0f;
    Color backgroundColor_{0.19f, 0.3f, 0.47f, 1.0f};
    CameraClearFlags clearFlags_ = CameraClearFlags::SolidColor;
    int cullingMask_ = -1;
    Vector2 targetSize_{0.0f, 0.0f};
    mutable std::shared_ptr<RenderTexture> target_;
};

}  // namespace engine
