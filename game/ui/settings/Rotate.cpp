/*
 * Turns the object a little each frame, scaled by deltaTime to be independent of frame rate: the
 * defaults give 45 degrees in 0.5 s.
 */
#include "game/ui/settings/Rotate.h"

#include "engine/assets/Visitor.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace Orvane::Visual {

PC_REGISTER_COMPONENT(Rotate)

void Rotate::Update() {
    transform()->Rotate(eulerAngles * (speed * engine::Time::deltaTime));
}

void Rotate::Reflect(engine::Visitor& v) {
    v.Field("speed", speed);
    v.Field("eulerAngles", eulerAngles);
}

}  // namespace Orvane::Visual
