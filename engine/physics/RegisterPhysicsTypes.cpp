/*
 * Names seven concrete physics components through PC_KEEP_TYPE and returns their number, so a type
 * added here also raises the 7.
 */
#include "engine/assets/TypeRegistry.h"
#include "engine/physics/Physics.h"

namespace engine {

int RegisterPhysicsTypes() {
    PC_KEEP_TYPE(Rigidbody);
    PC_KEEP_TYPE(BoxCollider);
    PC_KEEP_TYPE(SphereCollider);
    PC_KEEP_TYPE(CapsuleCollider);
    PC_KEEP_TYPE(MeshCollider);
    PC_KEEP_TYPE(HingeJoint);
    PC_KEEP_TYPE(ConfigurableJoint);
    return 7;
}

}  // namespace engine
