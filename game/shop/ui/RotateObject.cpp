/*
 * Adds a small turn each frame, scaled by the frame time so that the speed does not depend on the
 * frame rate.
 */
#include "game/shop/ui/RotateObject.h"

#include "engine/assets/Visitor.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"

namespace Orvane::Shop::UI {

PC_REGISTER_COMPONENT(RotateObject)

void RotateObject::Update() {
    // A zero axis gives no direction to turn about.
    if (rotateAxis.sqrMagnitude() <= 0.0f) return;
    const engine::Quaternion turn =
        engine::Quaternion::AngleAxis(speed * engine::Time::deltaTime, rotateAxis);
    // Multiplying on the right applies the turn in the object's own space.
    transform()->localRotation(transform()->localRotation() * turn);
}

void RotateObject::Reflect(engine::Visitor& v) {
    v.Field("speed", speed);
    v.Field("rotateAxis", rotateAxis);
}

}  // namespace Orvane::Shop::UI
