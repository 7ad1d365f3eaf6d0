// Colliders whose world scale changes (objects growing in, shrinking away, pieces of a scaled
// parent) get a shape of the new size in place: the new shape takes the old one's place in the
// body (or the collider's own object), and the body is refitted around it. Body, joints,
// velocities and interpolation stay; only the contact points cached against the old shape are
// dropped (they describe a surface that is no longer there).
//
// A refit does what a build would do with the new shapes, in place: centre of mass (the body's
// frame moves so that its transform stays put, and the linear velocity becomes that of the new
// centre; a kinematic body is put on its target at rest, as a build puts it, so that a body
// placed while it grows does not drag what is jointed to it), collider frames, compound children and bounds,
// inertia (mass is the body's own and does not follow the volume), the broadphase box, and joint frames,
// whose anchors scale with their body. Joints keep the connected anchor they were set up with.
//
// Scale read back from a rotated world matrix carries rounding, so a change smaller than 1e-5 of
// the scale is not one.
#include "engine/core/Assert.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Joint.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/PhysicsWorldImpl.h"
#include "engine/physics/Rigidbody.h"

#include <algorithm>
#include <cmath>

namespace engine {

using namespace physics_detail;

namespace physics_detail {

bool ScaleChanged(const Vector3& built, const Vector3& now) {
    for (int k = 0; k < 3; ++k) {
        const float tolerance = 1e-5f * std::max(std::fabs(built[k]), std::fabs(now[k]));
        if (!(std::fabs(built[k] - now[k]) <= tolerance)) return true;
    }
    return false;
}

}  // namespace physics_detail

namespace {

/// Drops the pairs (collision algorithms and contact points) of one collision object.
void DropObjectPairs(PhysicsWorld::Impl& m, btCollisionObject* object) {
    if (!object->getBroadphaseHandle()) return;
    m.broadphase.getOverlappingPairCache()->cleanProxyFromPairs(object->getBroadphaseHandle(), &m.dispatcher);
}

}  // namespace

bool PhysicsWorld::RescaleCollider(Collider* c, const Vector3& scale) {
    Impl& m = *impl_;
    ColliderState& s = *c->state();
    if (!s.shape || s.shapeDirty) return false;
    BodyState* body = s.owner ? s.owner->state() : nullptr;
    if (body && (!body->body || !body->inWorld || body->shapeDirty)) return false;
    const bool solid = body && !c->isTrigger();
    if (solid && s.childIndex < 0) return false;  // not part of the built shape
    if (!solid && !(s.object && s.inWorld)) return false;

    std::unique_ptr<btCollisionShape> shape(c->CreateShape(scale));
    if (!shape) return false;
    shape->setUserPointer(c);
    ++shapesRescaled_;
    s.builtScale = scale;

    if (solid) {
        // The pairs go first: their algorithms may still look at the old shape.
        DropObjectPairs(m, body->body.get());
        if (body->compound) {
            PC_ASSERT(s.childIndex < body->compound->getNumChildShapes(),
                      "a solid's child index is in its compound");
            btCompoundShapeChild& child = body->compound->getChildList()[s.childIndex];
            child.m_childShape = shape.get();
            child.m_childShapeType = shape->getShapeType();
            child.m_childMargin = shape->getMargin();
        } else {
            PC_ASSERT(body->body->getCollisionShape() == s.shape.get(), "a single solid is its body's shape");
            body->body->setCollisionShape(shape.get());
        }
        s.shape = std::move(shape);
        if (!body->refitPending) {
            body->refitPending = true;
            m.refitBodies.push_back(s.owner);
        }
        return true;
    }

    DropObjectPairs(m, s.object.get());
    s.object->setCollisionShape(shape.get());
    s.shape = std::move(shape);
    btTransform placed;
    if (body) {
        // A trigger riding its body: the frame from the body's centre of mass.
        PlaceTrigger(c, s.owner, body->comLocal);
        placed = body->body->getCenterOfMassTransform() * s.shapeToBody;
    } else {
        Transform* t = c->transform();
        placed = ToBt(t->TransformPoint(c->shapeCenter()), t->rotation());
        s.builtRelative = t->localToWorldMatrix();
    }
    s.object->setWorldTransform(placed);
    s.object->setInterpolationWorldTransform(placed);
    m.world->updateSingleAabb(s.object.get());
    return true;
}

bool PhysicsWorld::RefitBody(Rigidbody* rb) {
    Impl& m = *impl_;
    BodyState& s = *rb->state();
    const BodyPose pose = PoseOf(*rb->transform());
    const Vector3 com = rb->explicitCenterOfMass_ ? rb->centerOfMass_ : VolumeCentre(s.solids, pose);
    if (!s.compound) {
        // A single shape stays the body's shape only while it sits on the centre of mass.
        PC_ASSERT(s.solids.size() == 1, "a body without a compound has one solid");
        Collider* only = s.solids[0];
        Transform* ct = only->transform();
        const Vector3 center = ct->TransformPoint(only->shapeCenter());
        const btTransform frame = ToBt(pose.inverseRotation * (center - pose.position) - com,
                                       pose.inverseRotation * ct->rotation());
        if (!NearIdentity(frame)) return false;
    }
    const Vector3 shift = com - s.comLocal;
    s.comLocal = com;
    PlaceColliders(m.colliders, rb, pose, com);
    if (s.compound) {
        const int children = s.compound->getNumChildShapes();
        for (int i = 0; i < children; ++i)
            s.compound->updateChildTransform(i, s.solids[static_cast<size_t>(i)]->state()->shapeToBody,
                                             i == children - 1);
    }

    btRigidBody* body = s.body.get();
    if (rb->isKinematic()) {
        // Placed on its target, not driven there, in a step that changes its size (as a build
        // places it): what hangs on it is not dragged by the speed of its placement.
        const btTransform placed = ToBt(s.targetPosition + s.targetRotation * com, s.targetRotation);
        body->setCenterOfMassTransform(placed);
        body->setInterpolationWorldTransform(placed);
        body->setLinearVelocity(btVector3(0, 0, 0));
        body->setAngularVelocity(btVector3(0, 0, 0));
        s.substepVelocity = s.substepAngularVelocity = Vector3::zero;
    } else if (shift.sqrMagnitude() > 0.0f) {
        // The transform stays where it is; the body's frame (its centre of mass) moves under it.
        btTransform moved = body->getCenterOfMassTransform();
        const btVector3 offset = moved.getBasis() * ToBt(shift);
        moved.setOrigin(moved.getOrigin() + offset);
        body->setCenterOfMassTransform(moved);
        body->setInterpolationWorldTransform(moved);
        body->setLinearVelocity(body->getLinearVelocity() + body->getAngularVelocity().cross(offset));
    }
    const btVector3 inertia = BodyInertia(s.solids, rb->mass());
    s.inertia = FromBt(inertia);
    if (!rb->isKinematic()) body->setMassProps(rb->mass(), inertia);
    body->updateInertiaTensor();
    ApplyBodyFlags(rb);  // the swept sphere of continuous detection follows the shape's size
    m.world->updateSingleAabb(body);
    body->activate(true);
    RefitJointFrames(rb);
    return true;
}

void PhysicsWorld::UpdateMass(Rigidbody* rb) {
    BodyState& s = *rb->state();
    PC_ASSERT(s.body && !s.shapeDirty, "only a built body takes a new mass in place");
    const btVector3 inertia = BodyInertia(s.solids, rb->mass());
    s.inertia = FromBt(inertia);
    if (!rb->isKinematic()) {
        s.body->setMassProps(rb->mass(), inertia);
        s.body->updateInertiaTensor();  // the weight follows in setMassProps
        s.body->activate(true);
    }
}

void PhysicsWorld::RefitJointFrames(const Rigidbody* rb) {
    for (Joint* j : impl_->joints) {
        JointState& js = *j->state();
        if (!js.constraint || js.broken || js.framesDirty) continue;
        if (js.owner != rb && js.connected != rb) continue;
        // Frames sit in their body's centre-of-mass frame: the anchor at the body's scale, less
        // the centre of mass. Rotations do not change with scale.
        btTransform frameA = js.constraint->getFrameOffsetA();
        btTransform frameB = js.constraint->getFrameOffsetB();
        const BodyState& owner = *js.owner->state();
        frameB.setOrigin(
            ToBt(Vector3::Scale(js.owner->transform()->lossyScale(), j->anchor()) - owner.comLocal));
        if (js.connected) {
            const BodyState& connected = *js.connected->state();
            frameA.setOrigin(
                ToBt(Vector3::Scale(js.connected->transform()->lossyScale(), js.connectedAnchor) -
                     connected.comLocal));
        }
        js.constraint->setFrames(frameA, frameB);
        js.constraint->getRigidBodyA().activate(true);
        js.constraint->getRigidBodyB().activate(true);
    }
}

}  // namespace engine
