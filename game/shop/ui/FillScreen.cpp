/*
 * Fits the shop's preview camera to an object's bounds. Start publishes the camera in a static
 * reference, which lets RecalculateSize be called without an instance; before Start, or with a
 * perspective camera, that call does nothing.
 */
#include "game/shop/ui/FillScreen.h"

#include "engine/assets/Visitor.h"
#include "engine/core/Debug.h"
#include "engine/core/ProcessState.h"
#include "engine/core/Transform.h"
#include "engine/math/Bounds.h"
#include "engine/render/Camera.h"

namespace Orvane::Shop::UI {

PC_REGISTER_COMPONENT(FillScreen)
PC_PROCESS_STATE_RESET(Game, "shop preview camera", [] { FillScreen::cam.reset(); });

void FillScreen::Start() {
    engine::Camera* camera = GetComponent<engine::Camera>();
    cam = camera;
    if (camera && !camera->orthographic()) engine::Debug::LogWarning(kPerspectiveWarning);
}

void FillScreen::OnDestroy() {
    // Clears the reference only if it points to this object's camera, so a FillScreen that started
    // later keeps its own.
    if (engine::Camera* camera = cam.get(); camera && camera->gameObject() == gameObject()) cam.reset();
}

void FillScreen::RecalculateSize(const engine::Bounds& bounds) {
    engine::Camera* camera = cam.get();
    if (!camera || !camera->orthographic()) return;
    engine::Transform* t = camera->transform();
    engine::Vector3 p = t->position();
    p.y = bounds.center().y;
    t->position(p);
    const float radius = bounds.extents().magnitude();
    if (radius <= 0.0f) return;
    // Half the view's height must hold the sphere; on a narrow target its width decides.
    const float aspect = camera->aspect();
    // A radius of 2 at aspect 0.5 gives size 4, whose half width is 4 × 0.5 = 2.
    camera->orthographicSize(aspect > 0.0f && aspect < 1.0f ? radius / aspect : radius);
}

void FillScreen::Reflect(engine::Visitor&) {}

}  // namespace Orvane::Shop::UI
