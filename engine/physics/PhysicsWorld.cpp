// The physics world's lifetime and the body changes that reach the simulation at once
// (teleports, kinematic switches, frozen axes, gravity, continuous detection). The world is one of
// the engine's systems: every engine makes its own (the factory below) and destroys it after its
// objects, so a world never outlives the components it simulates. The step is in PhysicsStep.cpp,
// joining and leaving in PhysicsRegistration.cpp, building the Bullet objects in PhysicsSync.cpp,
// contacts and events in PhysicsEvents.cpp; how the tuning was chosen is in docs/physics-tuning.md.
//
// Invariants: a registered component's state is owned by the component and its Bullet objects are
// in the world exactly when `inWorld` is set; every Bullet object's user pointer names an
// ObjectInfo inside a live state. Components leave the world in OnDisable (and OnObjectDestroyed),
// before they are freed.
#include "engine/physics/PhysicsWorld.h"

#include "engine/core/Engine.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Joint.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorldImpl.h"
#include "engine/physics/Rigidbody.h"

#include <algorithm>

// Every engine of a program that links the physics module gets a world.
[[maybe_unused]] static const bool kSystemRegistered = engine::Engine::RegisterSystem(
    engine::PhysicsWorld::kOrder, [](engine::Engine&) -> std::unique_ptr<engine::EngineSystem> {
        return std::make_unique<engine::PhysicsWorld>();
    });

namespace engine {

using namespace physics_detail;

// ---------------------------------------------------------------------------------------------
// Lifetime

PhysicsWorld::PhysicsWorld() : impl_(std::make_unique<Impl>()) {
    impl_->world->getSolverInfo().m_numIterations = Physics::defaultSolverIterations;
    InstallChildFilters(true);
}

PhysicsWorld::~PhysicsWorld() {
    // Take every Bullet object out before the world goes; the states stay with their components.
    for (Joint* j : std::vector<Joint*>(impl_->joints))
        RemoveJoint(j);
    for (Collider* c : std::vector<Collider*>(impl_->colliders))
        RemoveCollider(c);
    for (Rigidbody* b : std::vector<Rigidbody*>(impl_->bodies))
        RemoveBody(b);
    InstallChildFilters(false);
}

PhysicsWorld* PhysicsWorld::Get() {
    Engine* e = Engine::current();
    return e ? e->SystemAs<PhysicsWorld>(kOrder) : nullptr;
}

// ---------------------------------------------------------------------------------------------
// Teleports and flags

void PhysicsWorld::TeleportBody(Rigidbody* rb, const Vector3& position, const Quaternion& rotation) {
    // Bodies nested under this one move with it from their simulated poses, not the shown ones.
    RestoreSimulatedPoses();
    BodyState& s = *rb->state();
    const Quaternion q = rotation.normalized();
    Transform* t = rb->transform();
    t->SetPositionAndRotation(position, q);
    s.syncedPosition = t->position();
    s.syncedRotation = t->rotation();
    s.synced = true;
    s.rendered = false;
    s.prevPosition = s.currPosition = position;
    s.prevRotation = s.currRotation = q;
    if (!s.body) return;
    const btTransform com = ToBt(position + q * s.comLocal, q);
    s.body->setCenterOfMassTransform(com);
    s.body->setInterpolationWorldTransform(com);
    s.body->setInterpolationLinearVelocity(s.body->getLinearVelocity());
    s.body->setInterpolationAngularVelocity(s.body->getAngularVelocity());
    if (rb->isKinematic()) {
        s.targetPosition = position;
        s.targetRotation = q;
    }
    if (s.inWorld) {
        impl_->world->updateSingleAabb(s.body.get());
        s.body->activate(true);
    }
    // Triggers riding on the body follow at once, so a query right after sees them there.
    for (Collider* c : impl_->colliders) {
        ColliderState& cs = *c->state();
        if (cs.owner != rb || !cs.object || !cs.inWorld) continue;
        cs.object->setWorldTransform(com * cs.shapeToBody);
        cs.object->setInterpolationWorldTransform(cs.object->getWorldTransform());
        impl_->world->updateSingleAabb(cs.object.get());
    }
}

void PhysicsWorld::ApplyBodyFlags(Rigidbody* rb) {
    BodyState& s = *rb->state();
    if (!s.body) return;
    btRigidBody* body = s.body.get();
    const bool wasIn = s.inWorld;
    const bool kinematic = rb->isKinematic();
    const bool kinematicNow = body->isKinematicObject();
    if (kinematic != kinematicNow) {
        if (wasIn) impl_->world->removeRigidBody(body);
        int flags = body->getCollisionFlags() &
                    ~(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_KINEMATIC_OBJECT);
        if (kinematic) {
            body->setMassProps(0, btVector3(0, 0, 0));
            body->setCollisionFlags(flags | btCollisionObject::CF_KINEMATIC_OBJECT);
            body->forceActivationState(DISABLE_DEACTIVATION);
            s.targetPosition = rb->position();
            s.targetRotation = rb->rotation();
        } else {
            body->setMassProps(rb->mass(), ToBt(s.inertia));
            body->setCollisionFlags(flags);
            body->forceActivationState(ACTIVE_TAG);
            body->setDeactivationTime(0);
        }
        body->updateInertiaTensor();
        body->setLinearVelocity(btVector3(0, 0, 0));
        body->setAngularVelocity(btVector3(0, 0, 0));
        if (wasIn) impl_->world->addRigidBody(body);
    }
    body->setFlags(body->getFlags() | BT_DISABLE_WORLD_GRAVITY);
    body->setGravity(rb->useGravity() && !kinematic ? ToBt(Physics::gravity) : btVector3(0, 0, 0));
    const RigidbodyConstraints c = rb->constraints();
    auto frozen = [c](RigidbodyConstraints f) { return HasAll(c, f) ? btScalar(0) : btScalar(1); };
    body->setLinearFactor(btVector3(frozen(RigidbodyConstraints::FreezePositionX),
                                    frozen(RigidbodyConstraints::FreezePositionY),
                                    frozen(RigidbodyConstraints::FreezePositionZ)));
    body->setAngularFactor(btVector3(frozen(RigidbodyConstraints::FreezeRotationX),
                                     frozen(RigidbodyConstraints::FreezeRotationY),
                                     frozen(RigidbodyConstraints::FreezeRotationZ)));
    // Continuous detection: a swept sphere inside the body, used once it moves more than half of it.
    if (rb->collisionDetectionMode() == CollisionDetectionMode::Continuous &&
        body->getCollisionShape()->isConvex()) {
        btVector3 lo, hi;
        body->getCollisionShape()->getAabb(btTransform::getIdentity(), lo, hi);
        const btVector3 half = (hi - lo) * btScalar(0.5);
        const btScalar radius = btScalar(0.4) * std::min(half.x(), std::min(half.y(), half.z()));
        body->setCcdSweptSphereRadius(radius);
        body->setCcdMotionThreshold(radius * btScalar(0.5));
    } else {
        body->setCcdSweptSphereRadius(0);
        body->setCcdMotionThreshold(0);
    }
    s.info.detectCollisions = rb->detectCollisions();
    s.flagsDirty = false;
}

int64_t PhysicsWorld::totalChainsProjected() const {
    return impl_->solver.projections();
}

}  // namespace engine
