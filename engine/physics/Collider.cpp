/*
 * Connects a collider to the physics world: enabling adds it, disabling removes it, and changes to
 * a registered collider ask the world for a rebuild. The ColliderState allocated in the
 * constructor carries the flags, shape and owner that these methods read. Without a world, the
 * calls that need one are skipped.
 */
#include "engine/physics/Collider.h"

#include "engine/assets/Visitor.h"
#include "engine/core/Assert.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/PhysicsInternal.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

using namespace physics_detail;

Collider::Collider() : state_(std::make_unique<ColliderState>()) {}

Collider::~Collider() {
    PC_ASSERT(!state_->inWorld, "a collider leaves the world (OnDisable, destroy) before it is freed");
    if (state_->registered)
        if (PhysicsWorld* w = PhysicsWorld::Get()) w->RemoveCollider(this);
}

void Collider::OnEnable() {
    if (PhysicsWorld* w = PhysicsWorld::Get()) w->AddCollider(this);
}

void Collider::OnDisable() {
    if (PhysicsWorld* w = PhysicsWorld::Get()) w->RemoveCollider(this);
}

void Collider::Reflect(Visitor& v) {
    v.Field("isTrigger", isTrigger_);
}

void Collider::isTrigger(bool value) {
    if (value == isTrigger_) return;
    isTrigger_ = value;
    if (!state_->registered) return;
    if (PhysicsWorld* w = PhysicsWorld::Get()) w->RebuildCollider(this);
}

Rigidbody* Collider::attachedRigidbody() const {
    PhysicsWorld* w = PhysicsWorld::Get();
    // The cached owner is used only while no topology change is pending; otherwise the hierarchy
    // is searched, so a recent reparenting is not missed.
    if (state_->registered && w && !w->topologyPending()) return state_->owner;
    return GetComponentInParent<Rigidbody>();
}

void Collider::MarkShapeDirty() {
    state_->shapeDirty = true;
    if (state_->registered)
        if (PhysicsWorld* w = PhysicsWorld::Get()) w->MarkDirty();
}

Bounds Collider::bounds() const {
    // Sync comes first because it may bring the shape and transforms read below up to date.
    if (PhysicsWorld* w = PhysicsWorld::Get(); w && state_->registered) w->Sync();
    const ColliderState& s = *state_;
    if (!s.shape) return Bounds(transform()->position(), Vector3::zero);
    btTransform t;
    // The pose comes from the collider's own collision object, else from the owning body combined
    // with the shape's offset in it, else from the scene transform.
    if (s.object)
        t = s.object->getWorldTransform();
    else if (s.owner && s.owner->state()->body)
        t = s.owner->state()->body->getCenterOfMassTransform() * s.shapeToBody;
    else
        t = ToBt(transform()->TransformPoint(shapeCenter()), transform()->rotation());
    btVector3 lo, hi;
    s.shape->getAabb(t, lo, hi);
    Bounds b;
    b.SetMinMax(FromBt(lo), FromBt(hi));
    return b;
}

}  // namespace engine
