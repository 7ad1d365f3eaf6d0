#pragma once

#include "engine/assets/TypeRegistry.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class Bounds;
class Camera;
class Visitor;
}  // namespace engine

namespace Orvane::Shop::UI {

/// Frames the shop preview: moves the preview camera level with an object and zooms its
/// orthographic view so that the object fills the picture.
class FillScreen : public engine::GameBehaviour {
    PC_COMPONENT(FillScreen)
public:
    /// The preview camera (the camera on this object, taken on start); none before.
    static inline engine::Ref<engine::Camera> cam;

    /// The warning logged for a perspective camera.
    static constexpr const char* kPerspectiveWarning =
        "This script does only work with orthographic cameras and you camera is in perspective mode. "
        "Nothing will happen";

    /// Centres the camera on the bounds' height and sizes its view to a sphere around the bounds'
    /// centre whose diameter is the bounds' diagonal (world space).
    static void RecalculateSize(const engine::Bounds& bounds);

    void Start() override;
    void OnDestroy() override;
    void Reflect(engine::Visitor& v);
};

}  // namespace Orvane::Shop::UI
