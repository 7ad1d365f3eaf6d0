// Bodies, colliders and joints joining and leaving the physics world. Adding only records the
// component and marks what the next Sync() must build; removing takes its Bullet objects out at
// once (joints on a removed body lose their constraint, colliders on it their owner), so nothing
// in the world points at a component that left.
//
// Invariants: a component is in the world's lists exactly while its state says `registered`; a
// removed collider's contact pairs and ignored pairs go with it; a removed joint's pending break
// is cleared so no event names it.
#include "engine/core/Assert.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Joint.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/PhysicsWorldImpl.h"
#include "engine/physics/Rigidbody.h"

#include <algorithm>

namespace engine {

using namespace physics_detail;

namespace {

template <typename T>
void EraseValue(std::vector<T*>& list, T* value) {
    list.erase(std::remove(list.begin(), list.end(), value), list.end());
}

}  // namespace

void PhysicsWorld::AddBody(Rigidbody* rb) {
    BodyState& s = *rb->state();
    if (s.registered) return;
    s.rb = rb;
    s.registered = true;
    s.shapeDirty = true;
    s.flagsDirty = true;
    s.synced = false;
    impl_->bodies.push_back(rb);
    topologyDirty_ = true;
    impl_->anyDirty = true;
}

void PhysicsWorld::RemoveBody(Rigidbody* rb) {
    BodyState& s = *rb->state();
    if (!s.registered) return;
    // Joints on or to this body lose their constraint.
    for (Joint* j : impl_->joints) {
        JointState& js = *j->state();
        if (js.owner == rb || js.connected == rb) {
            RemoveJointConstraint(j);
            js.framesDirty = true;
            js.newRestPose = true;
        }
    }
    for (Collider* c : impl_->colliders) {
        ColliderState& cs = *c->state();
        if (cs.owner != rb) continue;
        RemoveOwnObject(c);
        cs.owner = nullptr;
        cs.shapeDirty = true;
    }
    if (s.body && s.inWorld) impl_->world->removeRigidBody(s.body.get());
    s.inWorld = false;
    PC_ASSERT(!s.body || s.body->getWorldArrayIndex() < 0, "a body leaves the world before it is deleted");
    s.body.reset();
    s.compound.reset();
    s.emptyShape.reset();
    s.solids.clear();
    s.registered = false;
    EraseValue(impl_->bodies, rb);
    topologyDirty_ = true;
    impl_->anyDirty = true;
}

void PhysicsWorld::AddCollider(Collider* c) {
    ColliderState& s = *c->state();
    if (s.registered) return;
    s.collider = c;
    s.registered = true;
    s.shapeDirty = true;
    s.owner = nullptr;
    impl_->colliders.push_back(c);
    topologyDirty_ = true;
    impl_->anyDirty = true;
}

void PhysicsWorld::RemoveCollider(Collider* c) {
    ColliderState& s = *c->state();
    if (!s.registered) return;
    DropPairs(c);
    RemoveOwnObject(c);
    if (s.owner) s.owner->state()->shapeDirty = true;
    s.owner = nullptr;
    s.shape.reset();
    s.registered = false;
    EraseValue(impl_->colliders, c);
    // Ignored pairs are forgotten with the collider.
    auto& ignored = Filters().ignoredPairs;
    const int64_t id = c->GetInstanceID();
    for (auto it = ignored.begin(); it != ignored.end();)
        it = (it->first == id || it->second == id) ? ignored.erase(it) : std::next(it);
    topologyDirty_ = true;
    impl_->anyDirty = true;
}

void PhysicsWorld::MarkDirty() {
    impl_->anyDirty = true;
}

void PhysicsWorld::RebuildCollider(Collider* c) {
    ColliderState& s = *c->state();
    if (!s.registered) return;
    DropPairs(c);
    RemoveOwnObject(c);
    s.shapeDirty = true;
    if (s.owner) s.owner->state()->shapeDirty = true;
    impl_->anyDirty = true;
}

void PhysicsWorld::AddJoint(Joint* j) {
    JointState& s = *j->state();
    if (s.registered) return;
    s.joint = j;
    s.registered = true;
    s.framesDirty = true;
    s.settingsDirty = true;
    impl_->joints.push_back(j);
    impl_->anyDirty = true;
}

void PhysicsWorld::RemoveJoint(Joint* j) {
    JointState& s = *j->state();
    if (!s.registered) return;
    RemoveJointConstraint(j);
    s.constraint.reset();
    s.registered = false;
    s.hasRest = false;
    EraseValue(impl_->joints, j);
    for (JointBreak& b : impl_->breaks)
        if (b.joint.get() == j) b.joint.reset();
}

void PhysicsWorld::OnObjectDestroyed(Object* object) {
    if (auto* rb = dynamic_cast<Rigidbody*>(object)) {
        RemoveBody(rb);
    } else if (auto* c = dynamic_cast<Collider*>(object)) {
        RemoveCollider(c);
    } else if (auto* j = dynamic_cast<Joint*>(object)) {
        RemoveJoint(j);
    }
}

}  // namespace engine
