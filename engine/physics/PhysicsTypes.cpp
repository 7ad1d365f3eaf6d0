/*
 * Names the fields of the four joint settings structs to a Visitor. Reflect itself checks no
 * values, so a min above max or a negative spring is not caught here.
 */
#include "engine/physics/PhysicsTypes.h"

#include "engine/assets/Visitor.h"

namespace engine {

void JointSpring::Reflect(Visitor& v) {
    v.Field("spring", spring);
    v.Field("damper", damper);
    v.Field("targetPosition", targetPosition);
}

void JointLimits::Reflect(Visitor& v) {
    v.Field("min", min);
    v.Field("max", max);
}

void SoftJointLimit::Reflect(Visitor& v) {
    v.Field("limit", limit);
}

void JointDrive::Reflect(Visitor& v) {
    v.Field("positionSpring", positionSpring);
    v.Field("positionDamper", positionDamper);
    v.Field("maximumForce", maximumForce);
}

}  // namespace engine
