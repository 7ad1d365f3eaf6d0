// Building the simulation from the components: which body owns which collider, the shapes,
// bodies (single shape or compound, centre of mass, inertia), own objects of static and trigger
// colliders, and joint constraints. Everything here runs from Sync(), only for what changed.
//
// A body's Bullet frame is its centre of mass with the transform's rotation; compound children
// and joint frames are stored relative to it. The inertia of a compound is computed here from the
// children (mass shared by volume, parallel-axis shifted) because Bullet's own compound inertia
// is a bounding-box estimate; products of inertia are dropped (Bullet keeps a diagonal tensor).
#include "engine/core/Debug.h"
#include "engine/core/Format.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/HingeJoint.h"
#include "engine/physics/Joint.h"
#include "engine/physics/LeanHingeConstraint.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/PhysicsWorldImpl.h"
#include "engine/physics/Rigidbody.h"

#include <algorithm>
#include <cmath>

namespace engine {

using namespace physics_detail;

namespace physics_detail {

Matrix4x4 RelativeToBody(const Transform& body, const Transform& t) {
    Matrix4x4 relative = Matrix4x4::identity;
    for (const Transform* p = &t; p; p = p->parent()) {
        if (p == &body) return relative;
        relative = Matrix4x4::TRS(p->localPosition(), p->localRotation(), p->localScale()) * relative;
    }
    return body.worldToLocalMatrix() * t.localToWorldMatrix();
}

bool RelativePoseChanged(const Matrix4x4& a, const Matrix4x4& b) {
    // Column-major: entries 0-11 hold the rotation and scale, 12-14 the translation.
    float linear = 0.0f;
    for (int k = 0; k < 12; ++k)
        linear = std::max(linear, std::fabs(b.m[k]));
    const float tolLinear = 1e-6f * std::max(1.0f, linear);
    for (int k = 0; k < 12; ++k)
        if (!(std::fabs(a.m[k] - b.m[k]) <= tolLinear)) return true;
    const float length = std::sqrt(b.m[12] * b.m[12] + b.m[13] * b.m[13] + b.m[14] * b.m[14]);
    const float tolMove = 1e-6f * std::max(1.0f, length);
    for (int k = 12; k < 15; ++k)
        if (!(std::fabs(a.m[k] - b.m[k]) <= tolMove)) return true;
    return a.m[15] != b.m[15];
}

// The offset must be under 1e-6 units. The test takes the absolute w because q and -q are the same
// rotation; with w = cos(angle/2), 1e-7 allows a turn of about 0.0009 rad.
bool NearIdentity(const btTransform& t) {
    const btVector3& o = t.getOrigin();
    const btQuaternion q = t.getRotation();
    return o.length2() < 1e-12f && std::fabs(std::fabs(q.w()) - 1.0f) < 1e-7f;
}

BodyPose PoseOf(const Transform& t) {
    BodyPose pose;
    pose.position = t.position();
    pose.rotation = t.rotation();
    pose.inverseRotation = Quaternion::Inverse(pose.rotation);
    return pose;
}

/// Volume-weighted centre of the solid colliders, body axes from the transform origin (zero when
/// they have no volume).
Vector3 VolumeCentre(const std::vector<Collider*>& solids, const BodyPose& pose) {
    Vector3 com;
    float total = 0.0f;
    for (Collider* c : solids) {
        const float vol = c->Volume(c->state()->builtScale);
        const Vector3 center = c->transform()->TransformPoint(c->shapeCenter());
        com += (pose.inverseRotation * (center - pose.position)) * vol;
        total += vol;
    }
    return total > 0.0f ? com / total : Vector3::zero;
}

/// Stores each collider of `rb` (triggers too) relative to the body: its shape frame from the
/// centre of mass `com`, and its transform relative to the body's transform.
void PlaceColliders(const std::vector<Collider*>& colliders, const Rigidbody* rb, const BodyPose& pose,
                    const Vector3& com) {
    for (Collider* c : colliders) {
        ColliderState& cs = *c->state();
        if (cs.owner != rb) continue;
        Transform* ct = c->transform();
        const Vector3 center = ct->TransformPoint(c->shapeCenter());
        cs.shapeToBody = ToBt(pose.inverseRotation * (center - pose.position) - com,
                              pose.inverseRotation * ct->rotation());
        cs.builtRelative = RelativeToBody(*rb->transform(), *ct);
    }
}

/// Stores one trigger of `rb` relative to the built body (as PlaceColliders does), for a trigger
/// whose shape changed: it rides the body on its own object, so the body itself stays as built.
void PlaceTrigger(Collider* c, const Rigidbody* rb, const Vector3& com) {
    ColliderState& cs = *c->state();
    const BodyPose pose = PoseOf(*rb->transform());
    Transform* ct = c->transform();
    const Vector3 center = ct->TransformPoint(c->shapeCenter());
    cs.shapeToBody =
        ToBt(pose.inverseRotation * (center - pose.position) - com, pose.inverseRotation * ct->rotation());
    cs.builtRelative = RelativeToBody(*rb->transform(), *ct);
}

/// Diagonal inertia about the centre of mass: the solids share `mass` by volume (evenly when
/// none has volume), each child's tensor rotated into body axes and moved by the parallel-axis
/// term. A body without solids gets 0.1·mass on every axis.
btVector3 BodyInertia(const std::vector<Collider*>& solids, float mass) {
    btVector3 inertia(0, 0, 0);
    if (solids.empty()) {
        const float i = 0.1f * mass;
        inertia.setValue(i, i, i);
        return inertia;
    }
    float total = 0.0f;
    for (Collider* c : solids)
        total += c->Volume(c->state()->builtScale);
    btMatrix3x3 sum(0, 0, 0, 0, 0, 0, 0, 0, 0);
    for (Collider* c : solids) {
        const ColliderState& cs = *c->state();
        const float share =
            total > 0.0f ? c->Volume(cs.builtScale) / total : 1.0f / static_cast<float>(solids.size());
        const float mi = mass * share;
        btVector3 li;
        cs.shape->calculateLocalInertia(mi, li);
        const btMatrix3x3& r = cs.shapeToBody.getBasis();
        btMatrix3x3 diag(li.x(), 0, 0, 0, li.y(), 0, 0, 0, li.z());
        btMatrix3x3 rotated = r * diag * r.transpose();
        const btVector3& d = cs.shapeToBody.getOrigin();
        const btScalar d2 = d.length2();
        for (int a = 0; a < 3; ++a)
            for (int b = 0; b < 3; ++b)
                rotated[a][b] += mi * ((a == b ? d2 : 0) - d[a] * d[b]);
        sum = sum + rotated;
    }
    inertia.setValue(std::max(sum[0][0], btScalar(1e-9)), std::max(sum[1][1], btScalar(1e-9)),
                     std::max(sum[2][2], btScalar(1e-9)));
    return inertia;
}

}  // namespace physics_detail

namespace {

// Broadphase groups: what may pair with what before the dispatcher's finer filtering.
constexpr int kGroupDynamic = 1;
constexpr int kGroupFixed = 2;  // static colliders and kinematic bodies
constexpr int kGroupTrigger = 4;
constexpr int kMaskDynamic = kGroupDynamic | kGroupFixed | kGroupTrigger;
// Bullet pairs two objects only when each one's group is in the other's mask. Leaving kGroupFixed
// out keeps two objects added as fixed from pairing, while a trigger still meets fixed ones.
constexpr int kMaskFixed = kGroupDynamic | kGroupTrigger;
constexpr int kMaskTrigger = kGroupDynamic | kGroupFixed | kGroupTrigger;

// Walks from the collider's own object towards the root and returns the nearest registered
// Rigidbody. An unregistered one is passed over, so the collider may fall to a body further up;
// null makes it a static collider.
Rigidbody* FindOwner(const Collider* c) {
    for (GameObject* go = c->gameObject(); go; go = go->parentObject()) {
        for (const auto& comp : go->components()) {
            if (auto* rb = dynamic_cast<Rigidbody*>(comp.get()); rb && rb->state()->registered) return rb;
        }
    }
    return nullptr;
}

// Builds a joint basis with X on the axis and Y on the part of the secondary axis perpendicular to
// it. A zero axis becomes right. If the two are parallel, a world axis well away from X stands in:
// axis and secondary (0,1,0) leave no remainder, |x.y| is not below 0.9, so forward becomes Y.
Quaternion BasisRotation(const Vector3& axis, const Vector3& secondary) {
    Vector3 x = axis.normalized();
    if (x == Vector3::zero) x = Vector3::right;
    Vector3 y = secondary - x * Vector3::Dot(secondary, x);
    if (y.magnitude() < 1e-4f) {
        const Vector3 trial = std::fabs(x.y) < 0.9f ? Vector3::up : Vector3::forward;
        y = trial - x * Vector3::Dot(trial, x);
    }
    y.Normalize();
    const Vector3 z = Vector3::Cross(x, y);
    return Quaternion::LookRotation(z, y);
}

void AddToWorld(btDiscreteDynamicsWorld& world, btRigidBody* body, bool fixed) {
    PC_ASSERT(body->getWorldArrayIndex() < 0, "a body joins the world once");
    PC_ASSERT(body->getUserPointer() != nullptr, "every object in the world carries its ObjectInfo");
    world.addRigidBody(body, fixed ? kGroupFixed : kGroupDynamic, fixed ? kMaskFixed : kMaskDynamic);
}

// ---------------------------------------------------------------------------------------------
// The steps of PhysicsWorld::BuildBody, in the order it takes them.

/// Velocities of the body being rebuilt, carried over to the new build.
struct KeptVelocities {
    btVector3 linear{0, 0, 0};
    btVector3 angular{0, 0, 0};
};

/// Takes the built body (if any) out of the world and returns its velocities.
KeptVelocities TakeOutOfWorld(btDiscreteDynamicsWorld& world, BodyState& s) {
    KeptVelocities kept;
    if (s.body) {
        kept.linear = s.body->getLinearVelocity();
        kept.angular = s.body->getAngularVelocity();
        if (s.inWorld) world.removeRigidBody(s.body.get());
        s.inWorld = false;
    }
    return kept;
}

/// Lists the solid colliders of `rb` (with a shape, not triggers) in collider order, and clears
/// the compound child index of each of its colliders (those of other bodies keep theirs).
void GatherSolids(const std::vector<Collider*>& colliders, const Rigidbody* rb, BodyState& s) {
    s.solids.clear();
    for (Collider* c : colliders) {
        ColliderState& cs = *c->state();
        if (cs.owner != rb) continue;
        cs.childIndex = -1;
        if (!c->isTrigger() && cs.shape) s.solids.push_back(c);
    }
}

/// The body's shape: an empty one without solids, the collider's own shape when a single solid
/// sits on the centre of mass, else a compound of the solids in order. Fills the body's object
/// info to match.
btCollisionShape* AssembleShape(Rigidbody* rb, BodyState& s) {
    s.compound.reset();
    s.info.kind = ObjectInfo::Kind::Body;
    s.info.rigidbody = rb;
    s.info.collider = nullptr;
    s.info.children = nullptr;
    if (s.solids.empty()) {
        if (!s.emptyShape) s.emptyShape = std::make_unique<btEmptyShape>();
        return s.emptyShape.get();
    }
    if (s.solids.size() == 1 && NearIdentity(s.solids[0]->state()->shapeToBody)) {
        s.solids[0]->state()->childIndex = 0;
        s.info.collider = s.solids[0];
        return s.solids[0]->state()->shape.get();
    }
    s.compound = std::make_unique<btCompoundShape>(true, static_cast<int>(s.solids.size()));
    for (size_t i = 0; i < s.solids.size(); ++i) {
        ColliderState& cs = *s.solids[i]->state();
        cs.childIndex = static_cast<int>(i);
        s.compound->addChildShape(cs.shapeToBody, cs.shape.get());
    }
    s.info.children = &s.solids;
    return s.compound.get();
}

/// Makes the Bullet body on the first build (kinematic bodies get no mass and never sleep), or
/// gives the existing one its new shape and mass properties.
void CreateOrUpdateBody(BodyState& s, btCollisionShape* shape, float mass, const btVector3& inertia,
                        bool kinematic) {
    if (!s.body) {
        btRigidBody::btRigidBodyConstructionInfo ci(kinematic ? 0.0f : mass, nullptr, shape,
                                                    kinematic ? btVector3(0, 0, 0) : inertia);
        ci.m_friction = 0.6f;
        ci.m_restitution = 0.0f;
        ci.m_linearSleepingThreshold = 0.05f;
        ci.m_angularSleepingThreshold = 0.05f;
        s.body = std::make_unique<btRigidBody>(ci);
        if (kinematic) {
            s.body->setCollisionFlags(s.body->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
            s.body->setCollisionFlags(s.body->getCollisionFlags() & ~btCollisionObject::CF_STATIC_OBJECT);
            s.body->forceActivationState(DISABLE_DEACTIVATION);
        }
        return;
    }
    s.body->setCollisionShape(shape);
    if (kinematic)
        s.body->setMassProps(0, btVector3(0, 0, 0));
    else
        s.body->setMassProps(mass, inertia);
}

/// Puts the body at the transform's pose (its frame at the centre of mass s.comLocal), gives it
/// back its kept velocities (none when kinematic) or the ones set before it was built, and aims
/// its kinematic target at the same pose.
void PlaceBody(BodyState& s, const BodyPose& pose, const KeptVelocities& kept, bool kinematic) {
    btRigidBody* body = s.body.get();
    body->setUserPointer(&s.info);
    // No gyroscopic term (the common engine has none by default); it also keeps the joint solve linear.
    body->setFlags(body->getFlags() &
                   ~(BT_ENABLE_GYROSCOPIC_FORCE_IMPLICIT_BODY | BT_ENABLE_GYROSCOPIC_FORCE_IMPLICIT_WORLD |
                     BT_ENABLE_GYROSCOPIC_FORCE_EXPLICIT));
    const btTransform comTransform = ToBt(pose.position + pose.rotation * s.comLocal, pose.rotation);
    body->setCenterOfMassTransform(comTransform);
    body->setInterpolationWorldTransform(comTransform);
    body->updateInertiaTensor();
    body->setLinearVelocity(kinematic ? btVector3(0, 0, 0) : kept.linear);
    body->setAngularVelocity(kinematic ? btVector3(0, 0, 0) : kept.angular);
    if (s.hasPendingVelocity) body->setLinearVelocity(ToBt(s.pendingVelocity));
    if (s.hasPendingAngularVelocity) body->setAngularVelocity(ToBt(s.pendingAngularVelocity));
    s.hasPendingVelocity = s.hasPendingAngularVelocity = false;
    s.targetPosition = pose.position;
    s.targetRotation = pose.rotation;
}

/// The transform and the simulation agree on the new pose: no teleport to detect, nothing to
/// interpolate from.
void ResetSyncedPoses(BodyState& s, const BodyPose& pose) {
    s.syncedPosition = pose.position;
    s.syncedRotation = pose.rotation;
    s.synced = true;
    s.rendered = false;
    s.prevPosition = s.currPosition = pose.position;
    s.prevRotation = s.currRotation = pose.rotation;
    const Vector3& p = pose.position;
    const Quaternion& q = pose.rotation;
    if (std::isfinite(p.x + p.y + p.z) && std::isfinite(q.x + q.y + q.z + q.w)) {
        s.finitePosition = p;
        s.finiteRotation = q;
        s.hasFinitePose = true;
    }
}

}  // namespace

// The order matters: ownership decides which body takes a shape, BuildBody needs finished shapes,
// a trigger's pose needs its body's centre of mass, and joint frames need both bodies.
void PhysicsWorld::Sync() {
    Impl& m = *impl_;
    if (!m.anyDirty && !topologyDirty_ && !filtersDirty_) return;
    if (topologyDirty_) SyncTopology();
    SyncColliders();
    SyncBodies();
    // Static and trigger colliders get their own objects once their body (if any) is built.
    for (Collider* c : m.colliders) {
        ColliderState& s = *c->state();
        // A solid collider with an owner gets no object here because its shape already sits inside
        // the body's own.
        const bool needsObject = s.shape && (!s.owner || c->isTrigger());
        if (needsObject && !s.object) BuildOwnObject(c);
    }
    SyncJoints();
    if (filtersDirty_) {
        filtersDirty_ = false;
        // Cleaning a proxy frees the algorithms and contact manifolds cached on its pairs but
        // keeps the pairs, so the next collision pass starts them afresh under the new filters.
        btOverlappingPairCache* cache = m.broadphase.getOverlappingPairCache();
        btCollisionObjectArray& objects = m.world->getCollisionObjectArray();
        for (int i = 0; i < objects.size(); ++i)
            if (objects[i]->getBroadphaseHandle())
                cache->cleanProxyFromPairs(objects[i]->getBroadphaseHandle(), &m.dispatcher);
    }
    // Cleared last because BuildBody sets it again during this pass; otherwise PushTransforms
    // would run another Sync for nothing.
    m.anyDirty = false;
}

// Looks up each collider's owner again and acts only on a change. Both the old and the new body
// are marked, the first to drop the shape and the second to take it in.
void PhysicsWorld::SyncTopology() {
    Impl& m = *impl_;
    topologyDirty_ = false;
    for (Collider* c : m.colliders) {
        ColliderState& s = *c->state();
        Rigidbody* owner = FindOwner(c);
        if (owner == s.owner) continue;
        if (s.owner) s.owner->state()->shapeDirty = true;
        RemoveOwnObject(c);
        DropPairs(c);
        s.owner = owner;
        s.shapeDirty = true;
        if (owner) owner->state()->shapeDirty = true;
    }
    // Bodies whose solid set may have changed (isTrigger switches mark them directly).
}

void PhysicsWorld::SyncColliders() {
    Impl& m = *impl_;
    for (Collider* c : m.colliders) {
        ColliderState& s = *c->state();
        if (!s.shapeDirty) continue;
        s.shapeDirty = false;
        RemoveOwnObject(c);
        const Vector3 scale = c->transform()->lossyScale();
        s.builtScale = scale;
        s.layer = c->gameObject()->layer();
        s.shape.reset(c->CreateShape(scale));
        if (s.shape) s.shape->setUserPointer(c);
        if (!s.owner) continue;
        // A trigger is no part of its body's shape: its own object is made again below, the body
        // stays (unless it waits to be built anyway).
        BodyState& owner = *s.owner->state();
        if (c->isTrigger() && owner.body && !owner.shapeDirty)
            PlaceTrigger(c, s.owner, owner.comLocal);
        else
            owner.shapeDirty = true;
    }
}

void PhysicsWorld::SyncBodies() {
    Impl& m = *impl_;
    for (Rigidbody* rb : m.bodies) {
        BodyState& s = *rb->state();
        if (s.shapeDirty) BuildBody(rb);
        // BuildBody already applies the flags and clears flagsDirty, so this handles bodies whose
        // shape stayed the same.
        if (s.flagsDirty) ApplyBodyFlags(rb);
    }
}

void PhysicsWorld::BuildBody(Rigidbody* rb) {
    Impl& m = *impl_;
    BodyState& s = *rb->state();
    s.shapeDirty = false;
    ++bodiesBuilt_;
    if (s.body) ++bodiesRebuilt_;
    const KeptVelocities kept = TakeOutOfWorld(*m.world, s);
    // Riding triggers lose their reference to the old body frame; rebuilt below.
    for (Collider* c : m.colliders)
        if (c->state()->owner == rb) RemoveOwnObject(c);

    GatherSolids(m.colliders, rb, s);
    const BodyPose pose = PoseOf(*rb->transform());
    // Centre of mass: explicit, or the volume-weighted centre of the solid colliders.
    s.comLocal = rb->explicitCenterOfMass_ ? rb->centerOfMass_ : VolumeCentre(s.solids, pose);
    PlaceColliders(m.colliders, rb, pose, s.comLocal);
    btCollisionShape* shape = AssembleShape(rb, s);
    const float mass = rb->mass();
    const btVector3 inertia = BodyInertia(s.solids, mass);
    s.inertia = FromBt(inertia);

    const bool kinematic = rb->isKinematic();
    CreateOrUpdateBody(s, shape, mass, inertia, kinematic);
    PlaceBody(s, pose, kept, kinematic);
    s.flagsDirty = true;
    ApplyBodyFlags(rb);
    AddToWorld(*m.world, s.body.get(), kinematic);
    s.inWorld = true;
    s.body->activate(true);
    ResetSyncedPoses(s, pose);

    // Joint frames are stored relative to the centre of mass, which may have moved.
    for (Joint* j : m.joints) {
        JointState& js = *j->state();
        if (js.owner == rb || js.connected == rb) js.framesDirty = true;
    }
    m.anyDirty = true;
}

void PhysicsWorld::BuildOwnObject(Collider* c) {
    Impl& m = *impl_;
    ColliderState& s = *c->state();
    if (!s.shape || s.object) return;
    if (s.owner && !s.owner->state()->body) return;
    btRigidBody::btRigidBodyConstructionInfo ci(0.0f, nullptr, s.shape.get(), btVector3(0, 0, 0));
    ci.m_friction = 0.6f;
    ci.m_restitution = 0.0f;
    s.object = std::make_unique<btRigidBody>(ci);
    btRigidBody* object = s.object.get();
    s.info.kind = c->isTrigger() ? ObjectInfo::Kind::Trigger : ObjectInfo::Kind::Static;
    s.info.rigidbody = c->isTrigger() ? s.owner : nullptr;
    s.info.collider = c;
    s.info.children = nullptr;
    s.info.detectCollisions = s.owner ? s.owner->detectCollisions() : true;
    object->setUserPointer(&s.info);
    int flags = object->getCollisionFlags() &
                ~(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_KINEMATIC_OBJECT);
    Transform* t = c->transform();
    if (c->isTrigger()) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    if (s.owner) {
        flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
        object->setCollisionFlags(flags);
        object->setWorldTransform(s.owner->state()->body->getCenterOfMassTransform() * s.shapeToBody);
        object->forceActivationState(DISABLE_DEACTIVATION);
    } else {
        flags |= btCollisionObject::CF_STATIC_OBJECT;
        object->setCollisionFlags(flags);
        object->setWorldTransform(ToBt(t->TransformPoint(c->shapeCenter()), t->rotation()));
        s.builtRelative = t->localToWorldMatrix();
    }
    object->setInterpolationWorldTransform(object->getWorldTransform());
    PC_ASSERT(!s.inWorld, "a collider without its own object is not in the world");
    if (c->isTrigger())
        m.world->addRigidBody(object, kGroupTrigger, kMaskTrigger);
    else
        m.world->addRigidBody(object, kGroupFixed, kMaskFixed);
    s.inWorld = true;
}

void PhysicsWorld::RemoveOwnObject(Collider* c) {
    ColliderState& s = *c->state();
    if (s.object && s.inWorld) impl_->world->removeRigidBody(s.object.get());
    PC_ASSERT(!s.object || s.object->getWorldArrayIndex() < 0,
              "an object leaves the world before it is deleted");
    s.object.reset();
    s.inWorld = false;
}

// ---------------------------------------------------------------------------------------------
// Joints

void PhysicsWorld::SyncJoints() {
    for (Joint* j : impl_->joints) {
        JointState& s = *j->state();
        if (s.broken) continue;
        if (s.framesDirty || !s.constraint)
            BuildJoint(j);
        else if (s.settingsDirty) {
            j->Configure(s);
            s.settingsDirty = false;
            // A sleeping pair would not react to the new settings until something else woke it.
            s.constraint->getRigidBodyA().activate(true);
            s.constraint->getRigidBodyB().activate(true);
        }
    }
}

// Rebuilds at once when nothing else is pending. Otherwise the bodies may be out of date, so a
// full Sync runs, which rebuilds this joint only if framesDirty is set or it has no constraint.
void PhysicsWorld::RebuildJoint(Joint* j) {
    JointState& s = *j->state();
    if (!s.registered || s.broken) return;
    if (impl_->anyDirty || topologyDirty_) {
        Sync();
        return;
    }
    BuildJoint(j);
}

void PhysicsWorld::BuildJoint(Joint* j) {
    Impl& m = *impl_;
    JointState& s = *j->state();
    if (s.broken) return;
    Rigidbody* owner = j->GetComponent<Rigidbody>();
    if (!owner || !owner->state()->body) {
        if (!owner)
            Debug::LogOnce(LogLevel::Warning, Fmt("physics-joint-body-{}", j->GetInstanceID()),
                           Fmt("PHYSICS: {}: a joint needs a Rigidbody on its object", j->name()));
        return;
    }
    Rigidbody* connected = j->connectedBody();
    if (connected == owner) connected = nullptr;
    if (connected && !connected->state()->body) return;
    const bool bodiesChanged = !s.constraint || owner != s.owner || connected != s.connected;
    if (bodiesChanged) s.newRestPose = true;

    const BodyState& ob = *owner->state();
    const btTransform ownerCom = ob.body->getCenterOfMassTransform();
    const Quaternion ownerRot = FromBt(ownerCom.getRotation()).normalized();
    const Vector3 ownerPos = FromBt(ownerCom.getOrigin()) - ownerRot * ob.comLocal;
    Quaternion connRot = Quaternion::identity;
    Vector3 connPos;
    btTransform connCom = btTransform::getIdentity();
    if (connected) {
        const BodyState& cb = *connected->state();
        connCom = cb.body->getCenterOfMassTransform();
        connRot = FromBt(connCom.getRotation()).normalized();
        connPos = FromBt(connCom.getOrigin()) - connRot * cb.comLocal;
    }
    const Quaternion basis = BasisRotation(j->axis(), j->frameSecondaryAxis());
    const Vector3 anchorWorld =
        ownerPos + ownerRot * Vector3::Scale(owner->transform()->lossyScale(), j->anchor());
    const bool newAnchor = s.newRestPose || !s.hasRest || s.anchorDirty;
    if (s.newRestPose || !s.hasRest) {
        s.restRelative = Quaternion::Inverse(connRot) * ownerRot;
        s.hasRest = true;
    }
    if (!j->autoConfigureConnectedAnchor()) {
        s.connectedAnchor = j->connectedAnchor_;
    } else if (newAnchor) {
        if (connected) {
            const Vector3 scale = connected->transform()->lossyScale();
            const Vector3 local = Quaternion::Inverse(connRot) * (anchorWorld - connPos);
            auto safe = [](float a, float b) { return b != 0.0f ? a / b : a; };
            s.connectedAnchor =
                Vector3{safe(local.x, scale.x), safe(local.y, scale.y), safe(local.z, scale.z)};
        } else {
            s.connectedAnchor = anchorWorld;
        }
    }
    s.anchorDirty = false;
    const Vector3 connectedWorld =
        connected
            ? connPos + connRot * Vector3::Scale(connected->transform()->lossyScale(), s.connectedAnchor)
            : s.connectedAnchor;
    const btTransform ownerFrame = ToBt(anchorWorld, ownerRot * basis);
    const btTransform connectedFrame = ToBt(connectedWorld, connRot * s.restRelative * basis);
    const btTransform frameB = ownerCom.inverse() * ownerFrame;
    const btTransform frameA = connected ? connCom.inverse() * connectedFrame : connectedFrame;

    RemoveJointConstraint(j);
    ++jointsBuilt_;
    if (s.constraint) ++jointsRebuilt_;
    btRigidBody& rbA = connected ? *connected->state()->body : btTypedConstraint::getFixedBody();
    btRigidBody& rbB = *ob.body;
    if (bodiesChanged) {
        if (Physics::leanHinges && dynamic_cast<HingeJoint*>(j))
            s.constraint = std::make_unique<LeanHingeConstraint>(rbA, rbB, frameA, frameB);
        else
            s.constraint = std::make_unique<btGeneric6DofSpring2Constraint>(rbA, rbB, frameA, frameB, RO_XYZ);
        s.constraint->setJointFeedback(&s.feedback);
    } else {
        s.constraint->setFrames(frameA, frameB);
    }
    s.owner = owner;
    s.connected = connected;
    j->Configure(s);
    int iterations = owner->solverIterations();
    if (connected) iterations = std::max(iterations, connected->solverIterations());
    s.constraint->setOverrideNumSolverIterations(iterations);
    PC_ASSERT(!s.inWorld, "a joint's constraint joins the world once");
    m.world->addConstraint(s.constraint.get(), !j->enableCollision());
    s.inWorld = true;
    s.framesDirty = false;
    s.newRestPose = false;
    s.settingsDirty = false;
    rbA.activate(true);
    rbB.activate(true);
}

void PhysicsWorld::RemoveJointConstraint(Joint* j) {
    JointState& s = *j->state();
    if (s.constraint && s.inWorld) {
        impl_->world->removeConstraint(s.constraint.get());
        // Both bodies are woken because a sleeping one would stay in place without the joint that
        // held it.
        s.constraint->getRigidBodyA().activate(true);
        s.constraint->getRigidBodyB().activate(true);
    }
    s.inWorld = false;
}

// Drops cached contacts after a layer change. The collider's own object comes first, since a
// trigger has one besides its owner's body; for a solid collider the whole body's pairs are
// cleaned.
void PhysicsWorld::RefreshPairs(Collider* c) {
    ColliderState& s = *c->state();
    btCollisionObject* object = nullptr;
    if (s.object && s.inWorld)
        object = s.object.get();
    else if (s.owner && s.owner->state()->body && s.owner->state()->inWorld)
        object = s.owner->state()->body.get();
    if (!object || !object->getBroadphaseHandle()) return;
    impl_->broadphase.getOverlappingPairCache()->cleanProxyFromPairs(object->getBroadphaseHandle(),
                                                                     &impl_->dispatcher);
}

}  // namespace engine
