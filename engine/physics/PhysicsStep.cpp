// The fixed step of the physics world and the interpolation shown between steps.
//
// Step order (OnFixedStep):
//   0. Restore: transforms showing an interpolated pose (OnRender) go back to the simulated pose,
//      unless game code moved them since; a teleport does the same first. Interpolation changes
//      only what is drawn, never the simulation.
//   1. Sync: owners of colliders, shapes, bodies and joint constraints that changed.
//   2. Push: colliders that moved relative to their body, static colliders that moved, bodies whose
//      transform was moved by code (teleport) and kinematic targets (a velocity for the step).
//   3. Joints with a zero break force or torque break before simulating.
//   4. Substeps: drag, the step's forces and accelerations, Bullet's step (collision, iterations,
//      exact joint-tree solve, integration), angular speed cap, joint loads (every substep for
//      joints that can break, the last one for the others), contact scan.
//   5. Pull: body poses into transforms (parents first), interpolation poses. A body whose pose or
//      velocity came out not finite is not pulled: it is held kinematic at its last finite pose.
//   6. Joint breaks, trigger exits and entries, collision entries, in a fixed order.
//
// Push (PushTransforms) is split in the same order: bodies, colliders, Sync for what they marked,
// joints. The same code runs outside a step (SyncPoses, before queries), where it only follows
// transforms that code moved.
//
// Invariants: the simulation only ever starts from simulated poses (an interpolated pose shown by
// OnRender is put back first); every change game code made to a transform since the last step is
// taken as a teleport (dynamic body) or a target (kinematic body); events are dispatched after the
// whole step, re-checking that both sides are still alive.
#include "engine/core/Debug.h"
#include "engine/core/Format.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Joint.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/PhysicsWorldImpl.h"
#include "engine/physics/Rigidbody.h"

#include <algorithm>
#include <chrono>
#include <cmath>

namespace engine {

using namespace physics_detail;

namespace {

double NowMs() {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

bool Finite(const btVector3& v) {
    return std::isfinite(v.x()) && std::isfinite(v.y()) && std::isfinite(v.z());
}

bool SamePose(const Vector3& p, const Quaternion& q, const Vector3& p2, const Quaternion& q2) {
    return p.x == p2.x && p.y == p2.y && p.z == p2.z && q.x == q2.x && q.y == q2.y && q.z == q2.z &&
           q.w == q2.w;
}

}  // namespace

void PhysicsWorld::OnFixedStep(float stepSeconds) {
    const double start = NowMs();
    Impl& m = *impl_;
    if (stepSeconds <= 0.0f) return;
    ++stepCount_;
    RestoreSimulatedPoses();
    Sync();

    btContactSolverInfo& info = m.world->getSolverInfo();
    info.m_numIterations = std::max(1, Physics::defaultSolverIterations);
    info.m_erp = Physics::jointErrorReduction;
    // Penetration is recovered in the velocity solve rather than by Bullet's split impulse: the
    // split impulse moves each body out on its own, past the joints (and the exact joint pass), so
    // a jointed strip pressed into the floor opened at its joints.
    info.m_splitImpulse = 0;

    ApplyGravityChange();
    PushTransforms(stepSeconds);
    BreakJointsWithZeroThresholds();
    for (Joint* j : m.joints) {
        j->state()->stepForce = 0.0f;
        j->state()->stepTorque = 0.0f;
    }

    BeginContactScan();
    m.newContacts.clear();

    const int n = std::max(1, Physics::substeps);
    const float h = stepSeconds / static_cast<float>(n);
    const double simStart = NowMs();
    for (int i = 0; i < n; ++i) {
        Substep(h, i == 0, i == n - 1);
        ScanContacts(i);
    }
    // Substeps after the first leave the broadphase boxes where the first one put them. Bring them
    // up to date once here, so a query between steps finds them current without touching the
    // broadphase itself: a query that refreshed them would change the next step's pair order, and
    // a run would then depend on who looked at the world.
    if (n > 1 && !Physics::contactsEverySubstep && !solidContacts_) m.world->updateAabbs();
    stats_.simulateMs = NowMs() - simStart;
    stats_.substeps = n;

    PullTransforms();
    CheckJointBreaks();

    DispatchEvents();
    stats_.contactPairs = static_cast<int>(m.touching.size());

    stats_.bodiesBuilt = static_cast<int>(bodiesBuilt_ - bodiesBuiltAtStep_);
    stats_.jointsBuilt = static_cast<int>(jointsBuilt_ - jointsBuiltAtStep_);
    bodiesBuiltAtStep_ = bodiesBuilt_;
    jointsBuiltAtStep_ = jointsBuilt_;
    stats_.bodies = static_cast<int>(m.bodies.size());
    stats_.joints = static_cast<int>(m.joints.size());
    stats_.totalMs = NowMs() - start;
}

void PhysicsWorld::ApplyGravityChange() {
    Impl& m = *impl_;
    if (m.gravityApplied && m.appliedGravity == Physics::gravity) return;
    m.appliedGravity = Physics::gravity;
    m.gravityApplied = true;
    for (Rigidbody* rb : m.bodies) {
        ApplyBodyFlags(rb);
        if (rb->state()->body && !rb->isKinematic()) rb->state()->body->activate(true);
    }
}

void PhysicsWorld::BreakJointsWithZeroThresholds() {
    // Zero break thresholds break before the step: the body is free at once.
    Impl& m = *impl_;
    for (Joint* j : m.joints) {
        JointState& js = *j->state();
        if (js.broken || !js.inWorld) continue;
        if (j->breakForce() <= 0.0f || j->breakTorque() <= 0.0f) {
            js.broken = true;
            js.breakValue = 0.0f;
            RemoveJointConstraint(j);
            m.breaks.push_back({Ref<Joint>(j), 0.0f});
        }
    }
}

void PhysicsWorld::PushTransforms(float stepSeconds) {
    PushBodies(stepSeconds);
    PushColliders();
    if (impl_->anyDirty) Sync();
    PrepareJoints();
}

void PhysicsWorld::PushBodies(float stepSeconds) {
    Impl& m = *impl_;
    // Bodies: teleports of dynamic bodies, targets of kinematic ones.
    for (Rigidbody* rb : m.bodies) {
        BodyState& s = *rb->state();
        if (!s.body || !s.inWorld) continue;
        Transform* t = rb->transform();
        const Vector3 p = t->position();
        const Quaternion q = t->rotation();
        const bool moved = !s.synced || !SamePose(p, q, s.syncedPosition, s.syncedRotation);
        const btTransform com = s.body->getCenterOfMassTransform();
        const Quaternion bodyRot = FromBt(com.getRotation());
        const Vector3 bodyPos = FromBt(com.getOrigin()) - bodyRot * s.comLocal;
        if (stepSeconds <= 0.0f) {
            // Outside a step: only follow transforms that code moved.
            if (moved) TeleportBody(rb, p, q);
            continue;
        }
        s.prevPosition = bodyPos;
        s.prevRotation = bodyRot;
        if (rb->isKinematic()) {
            // The target: set by MovePosition/MoveRotation, else where code put the transform.
            const Vector3 targetPos = s.hasTargetPosition ? s.targetPosition : (moved ? p : bodyPos);
            const Quaternion targetRot = s.hasTargetRotation ? s.targetRotation : (moved ? q : bodyRot);
            s.hasTargetPosition = s.hasTargetRotation = false;
            DriveKinematicBody(s, targetPos, targetRot, FromBt(com.getOrigin()), bodyRot, stepSeconds);
        } else if (moved) {
            TeleportBody(rb, p, q);
            s.prevPosition = p;
            s.prevRotation = q;
        }
    }
}

void PhysicsWorld::DriveKinematicBody(BodyState& s, const Vector3& targetPos, Quaternion targetRot,
                                      const Vector3& comPosition, const Quaternion& bodyRot,
                                      float stepSeconds) {
    // The velocities that carry the body from its pose to the target over the step.
    targetRot.Normalize();
    s.targetPosition = targetPos;
    s.targetRotation = targetRot;
    const Vector3 targetCom = targetPos + targetRot * s.comLocal;
    const Vector3 v = (targetCom - comPosition) / stepSeconds;
    Quaternion dq = targetRot * Quaternion::Inverse(bodyRot);
    if (dq.w < 0) dq = Quaternion{-dq.x, -dq.y, -dq.z, -dq.w};
    const float sinHalf = std::sqrt(dq.x * dq.x + dq.y * dq.y + dq.z * dq.z);
    Vector3 w;
    if (sinHalf > 1e-7f) {
        const float angle = 2.0f * std::atan2(sinHalf, dq.w);
        w = Vector3{dq.x, dq.y, dq.z} * (angle / sinHalf / stepSeconds);
    }
    s.body->setLinearVelocity(ToBt(v));
    s.body->setAngularVelocity(ToBt(w));
    s.substepVelocity = v;
    s.substepAngularVelocity = w;
}

void PhysicsWorld::PushColliders() {
    Impl& m = *impl_;
    // Colliders: layers, scale, poses relative to their body, static colliders that moved.
    for (Collider* c : m.colliders) {
        ColliderState& s = *c->state();
        if (!s.registered) continue;
        GameObject* go = c->gameObject();
        if (go->layer() != s.layer) {
            s.layer = go->layer();
            RefreshPairs(c);
        }
        Transform* t = c->transform();
        const Vector3 scale = t->lossyScale();
        if (ScaleChanged(s.builtScale, scale)) {
            // A new size: the shape is made again in place, or else with its body.
            if (!RescaleCollider(c, scale)) {
                s.shapeDirty = true;
                m.anyDirty = true;
                if (s.owner && !c->isTrigger()) s.owner->state()->shapeDirty = true;
            }
            continue;
        }
        if (s.owner)
            MoveColliderOnBody(c);
        else if (s.object && s.inWorld)
            MoveStaticCollider(c, t->localToWorldMatrix());
    }
    // Bodies whose shapes were rescaled follow them, unless something else rebuilds them anyway.
    for (Rigidbody* rb : m.refitBodies) {
        BodyState& bs = *rb->state();
        bs.refitPending = false;
        if (bs.shapeDirty) continue;
        if (!RefitBody(rb)) {
            bs.shapeDirty = true;
            m.anyDirty = true;
        }
    }
    m.refitBodies.clear();
}

void PhysicsWorld::MoveColliderOnBody(Collider* c) {
    ColliderState& s = *c->state();
    Transform* t = c->transform();
    const Matrix4x4 relative = RelativeToBody(*s.owner->transform(), *t);
    if (!RelativePoseChanged(relative, s.builtRelative)) return;
    s.builtRelative = relative;
    BodyState& bs = *s.owner->state();
    // New pose of the shape in the body's centre-of-mass frame.
    const Quaternion bodyRot = s.owner->transform()->rotation();
    const Vector3 bodyPos = s.owner->transform()->position();
    const Vector3 center = t->TransformPoint(c->shapeCenter());
    const Vector3 local = Quaternion::Inverse(bodyRot) * (center - bodyPos) - bs.comLocal;
    const Quaternion localRot = Quaternion::Inverse(bodyRot) * t->rotation();
    s.shapeToBody = ToBt(local, localRot);
    if (c->isTrigger()) return;
    if (!bs.shapeDirty && bs.compound && s.childIndex >= 0 &&
        s.childIndex < bs.compound->getNumChildShapes()) {
        bs.compound->updateChildTransform(s.childIndex, s.shapeToBody, true);
        if (bs.inWorld) impl_->world->updateSingleAabb(bs.body.get());
    } else {
        bs.shapeDirty = true;  // a single shape moved off the centre of mass: make a compound
        impl_->anyDirty = true;
    }
}

void PhysicsWorld::MoveStaticCollider(Collider* c, const Matrix4x4& world) {
    ColliderState& s = *c->state();
    Transform* t = c->transform();
    bool same = true;
    for (int k = 0; k < 16 && same; ++k)
        same = world.m[k] == s.builtRelative.m[k];
    if (same) return;
    s.builtRelative = world;
    s.object->setWorldTransform(ToBt(t->TransformPoint(c->shapeCenter()), t->rotation()));
    s.object->setInterpolationWorldTransform(s.object->getWorldTransform());
    impl_->world->updateSingleAabb(s.object.get());
}

void PhysicsWorld::PrepareJoints() {
    Impl& m = *impl_;
    // Joints: iteration counts follow their bodies, and a moving kinematic body wakes what hangs on
    // it (Bullet's islands leave kinematic bodies out).
    for (Joint* j : m.joints) {
        JointState& js = *j->state();
        if (!js.constraint || !js.inWorld) continue;
        btRigidBody& a = js.constraint->getRigidBodyA();
        btRigidBody& b = js.constraint->getRigidBodyB();
        auto moving = [](const btRigidBody& body) {
            return body.isKinematicObject() &&
                   (body.getLinearVelocity().length2() > 0 || body.getAngularVelocity().length2() > 0);
        };
        if (moving(a)) b.activate(true);
        if (moving(b)) a.activate(true);
        int iterations = js.owner ? js.owner->solverIterations() : 0;
        if (js.connected) iterations = std::max(iterations, js.connected->solverIterations());
        if (js.constraint->getOverrideNumSolverIterations() != iterations)
            js.constraint->setOverrideNumSolverIterations(iterations);
    }
}

bool PhysicsWorld::AnySolidContact() const {
    const Impl& m = *impl_;
    const int manifolds = m.dispatcher.getNumManifolds();
    for (int i = 0; i < manifolds; ++i) {
        const btPersistentManifold* manifold = m.dispatcher.getManifoldByIndexInternal(i);
        if (manifold->getNumContacts() == 0) continue;
        if (manifold->getBody0()->hasContactResponse() && manifold->getBody1()->hasContactResponse())
            return true;
    }
    return false;
}

void PhysicsWorld::Substep(float h, bool first, bool last) {
    Impl& m = *impl_;
    for (Rigidbody* rb : m.bodies) {
        BodyState& s = *rb->state();
        if (!s.body || !s.inWorld || rb->isKinematic()) continue;
        btRigidBody* body = s.body.get();
        const btVector3 lf = body->getLinearFactor();
        const btVector3 af = body->getAngularFactor();
        btVector3 v = body->getLinearVelocity();
        btVector3 w = body->getAngularVelocity();
        bool input = false;
        if (first) {
            if (s.deltaVelocity.sqrMagnitude() > 0.0f || s.deltaAngularVelocity.sqrMagnitude() > 0.0f)
                input = true;
            v += ToBt(s.deltaVelocity) * lf;
            w += ToBt(s.deltaAngularVelocity) * af;
        }
        if (s.acceleration.sqrMagnitude() > 0.0f || s.angularAcceleration.sqrMagnitude() > 0.0f) input = true;
        v += ToBt(s.acceleration * h) * lf;
        w += ToBt(s.angularAcceleration * h) * af;
        v *= btScalar(1.0f / (1.0f + rb->drag() * h));
        w *= btScalar(1.0f / (1.0f + rb->angularDrag() * h));
        // The speed cap acts before the solver, so the joints see (and keep) consistent velocities.
        const btScalar spin = w.length();
        if (spin > rb->maxAngularVelocity() && spin > 0) w *= btScalar(rb->maxAngularVelocity()) / spin;
        body->setLinearVelocity(v);
        body->setAngularVelocity(w);
        if (s.force.sqrMagnitude() > 0.0f) {
            body->applyCentralForce(ToBt(s.force));
            input = true;
        }
        if (s.torque.sqrMagnitude() > 0.0f) {
            body->applyTorque(ToBt(s.torque));
            input = true;
        }
        if (input) body->activate(true);
        s.substepVelocity = FromBt(body->getLinearVelocity());
        s.substepAngularVelocity = FromBt(body->getAngularVelocity());
        if (first && s.sleepRequested) {
            s.sleepRequested = false;
            if (!input) {
                body->setLinearVelocity(btVector3(0, 0, 0));
                body->setAngularVelocity(btVector3(0, 0, 0));
                body->forceActivationState(ISLAND_SLEEPING);
            }
        }
    }
    for (Joint* j : m.joints) {
        JointState& js = *j->state();
        if (!js.constraint || !js.inWorld || js.broken) continue;
        j->BeforeSubstep(js, h);
        // Loads are gathered in every substep for a joint that can break, else only in the last
        // (for currentForce and currentTorque); they are outputs and change nothing in the step.
        js.loadsThisSubstep = last || std::isfinite(j->breakForce()) || std::isfinite(j->breakTorque());
        js.constraint->setJointFeedback(js.loadsThisSubstep ? &js.feedback : nullptr);
    }
    // Triggers ride on their body.
    for (Collider* c : m.colliders) {
        ColliderState& s = *c->state();
        if (!s.object || !s.inWorld || !s.owner) continue;
        const BodyState& bs = *s.owner->state();
        if (!bs.body) continue;
        const btTransform t = bs.body->getCenterOfMassTransform() * s.shapeToBody;
        s.object->setWorldTransform(t);
        s.object->setInterpolationWorldTransform(t);
    }

    m.solver.BeginSubstep();
    // While solid bodies touch, every substep looks for contacts: points carried from the first
    // substep go stale as a strip slides, lands or lifts off, and the joints pay for it.
    if (first) solidContacts_ = false;
    m.world->findContacts = first || Physics::contactsEverySubstep || solidContacts_;
    m.world->stepSimulation(h, 0, h);
    if (first) solidContacts_ = AnySolidContact();

    if (last) {
        // Kinematic bodies end the step exactly on their targets.
        for (Rigidbody* rb : m.bodies) {
            BodyState& s = *rb->state();
            if (!s.body || !s.inWorld || !rb->isKinematic()) continue;
            const btTransform t = ToBt(s.targetPosition + s.targetRotation * s.comLocal, s.targetRotation);
            s.body->setWorldTransform(t);
            s.body->setInterpolationWorldTransform(t);
        }
    }
    // Joint loads for breaking: the largest of the substeps.
    for (Joint* j : m.joints) {
        JointState& js = *j->state();
        if (!js.constraint || !js.inWorld || js.broken || !js.loadsThisSubstep) continue;
        const btJointFeedback& fb = js.feedback;
        const btTransform frameB = js.constraint->getCalculatedTransformB();
        const btVector3 arm = frameB.getOrigin() - js.constraint->getRigidBodyB().getCenterOfMassPosition();
        const btVector3 torque = fb.m_appliedTorqueBodyB - arm.cross(fb.m_appliedForceBodyB);
        js.lastForce = FromBt(fb.m_appliedForceBodyB);
        js.lastTorque = FromBt(torque);
        js.stepForce = std::max(js.stepForce, static_cast<float>(fb.m_appliedForceBodyB.length()));
        js.stepTorque = std::max(js.stepTorque, static_cast<float>(torque.length()));
    }
}

const std::vector<Rigidbody*>& PhysicsWorld::BodiesByDepth() {
    Impl& m = *impl_;
    auto& order = m.depthScratch;
    order.clear();
    for (size_t i = 0; i < m.bodies.size(); ++i) {
        const Rigidbody* rb = m.bodies[i];
        const BodyState& s = *rb->state();
        if (!s.body || !s.inWorld) continue;
        int depth = 0;
        for (Transform* t = rb->transform()->parent(); t; t = t->parent())
            ++depth;
        order.emplace_back(depth, static_cast<int>(i));
    }
    // Depth, then the bodies' own order: a total order, sorted in place without a buffer.
    std::sort(order.begin(), order.end());
    m.bodiesByDepth.clear();
    for (const auto& entry : order)
        m.bodiesByDepth.push_back(m.bodies[static_cast<size_t>(entry.second)]);
    return m.bodiesByDepth;
}

void PhysicsWorld::PullTransforms() {
    Impl& m = *impl_;
    std::vector<Rigidbody*> notFinite;
    // Parents before children, so a nested body's own pose is written last.
    for (Rigidbody* rb : BodiesByDepth()) {
        BodyState& s = *rb->state();
        const btTransform com = s.body->getCenterOfMassTransform();
        const btQuaternion q = com.getRotation();
        if (!Finite(com.getOrigin()) || !Finite(btVector3(q.x(), q.y(), q.z())) || !std::isfinite(q.w()) ||
            !Finite(s.body->getLinearVelocity()) || !Finite(s.body->getAngularVelocity())) {
            notFinite.push_back(rb);
            continue;
        }
        const Quaternion rot = FromBt(com.getRotation()).normalized();
        const Vector3 pos = FromBt(com.getOrigin()) - rot * s.comLocal;
        s.currPosition = s.finitePosition = pos;
        s.currRotation = s.finiteRotation = rot;
        s.hasFinitePose = true;
        Transform* t = rb->transform();
        t->SetPositionAndRotation(pos, rot);
        s.syncedPosition = t->position();
        s.syncedRotation = t->rotation();
        s.synced = true;
        s.rendered = false;
    }
    // Clear the step's inputs.
    for (Rigidbody* rb : m.bodies) {
        BodyState& s = *rb->state();
        s.force = s.acceleration = s.torque = s.angularAcceleration = Vector3::zero;
        s.deltaVelocity = s.deltaAngularVelocity = Vector3::zero;
    }
    for (Rigidbody* rb : notFinite)
        HoldNotFiniteBody(rb);
}

void PhysicsWorld::HoldNotFiniteBody(Rigidbody* rb) {
    BodyState& s = *rb->state();
    const bool known = s.hasFinitePose;
    rb->wasNotFinite_ = true;
    Debug::LogOnce(
        LogLevel::Error, Fmt("physics-not-finite-{}", rb->GetInstanceID()),
        Fmt("PHYSICS: [{}] Rigidbody: position or velocity is no longer finite; {}", rb->name(),
            known ? "held kinematic at its last finite pose" : "no finite pose to hold it at, switched off"));
    btRigidBody* body = s.body.get();
    body->setLinearVelocity(btVector3(0, 0, 0));
    body->setAngularVelocity(btVector3(0, 0, 0));
    body->setInterpolationLinearVelocity(btVector3(0, 0, 0));
    body->setInterpolationAngularVelocity(btVector3(0, 0, 0));
    body->clearForces();
    s.hasPendingVelocity = s.hasPendingAngularVelocity = false;
    s.hasTargetPosition = s.hasTargetRotation = false;
    if (!known) {
        // Bullet must not keep a body at a pose it cannot bound: park it at the origin first.
        const btTransform origin = ToBt(Vector3::zero, Quaternion::identity);
        body->setCenterOfMassTransform(origin);
        body->setInterpolationWorldTransform(origin);
        rb->gameObject()->SetActive(false);
        return;
    }
    s.currPosition = s.prevPosition = s.targetPosition = s.finitePosition;
    s.currRotation = s.prevRotation = s.targetRotation = s.finiteRotation;
    const btTransform com = ToBt(s.currPosition + s.currRotation * s.comLocal, s.currRotation);
    body->setCenterOfMassTransform(com);
    body->setInterpolationWorldTransform(com);
    rb->isKinematic(true);
    Transform* t = rb->transform();
    t->SetPositionAndRotation(s.currPosition, s.currRotation);
    s.syncedPosition = t->position();
    s.syncedRotation = t->rotation();
    s.synced = true;
    s.rendered = false;
    if (s.inWorld) impl_->world->updateSingleAabb(body);
}

void PhysicsWorld::OnFrameEnd() {
    Sync();
}

void PhysicsWorld::OnRender(float alpha) {
    const auto interpolated = [](const Rigidbody* rb) {
        return rb->interpolation() == RigidbodyInterpolation::Interpolate;
    };
    if (std::none_of(impl_->bodies.begin(), impl_->bodies.end(), interpolated)) return;
    // A body whose transform game code (or a parent game code moved) changed since the last step
    // keeps that pose: it is the body's teleport or kinematic target for the next step, and the
    // shown pose would undo it. Decided for every body before any is written, as writing a parent
    // moves its children.
    const std::vector<Rigidbody*>& bodies = BodiesByDepth();
    restoreScratch_.assign(bodies.size(), 0);
    for (size_t i = 0; i < bodies.size(); ++i) {
        Rigidbody* rb = bodies[i];
        if (!interpolated(rb)) continue;
        const BodyState& s = *rb->state();
        if (!s.synced) continue;
        const Transform* t = rb->transform();
        restoreScratch_[i] =
            SamePose(t->position(), t->rotation(), s.syncedPosition, s.syncedRotation) ? 1 : 0;
    }
    // Parents first: a nested body's pose is recorded after its parents have moved.
    for (size_t i = 0; i < bodies.size(); ++i) {
        if (!restoreScratch_[i]) continue;
        Rigidbody* rb = bodies[i];
        BodyState& s = *rb->state();
        const Vector3 p = Vector3::LerpUnclamped(s.prevPosition, s.currPosition, alpha);
        const Quaternion q = Quaternion::Slerp(s.prevRotation, s.currRotation, alpha);
        Transform* t = rb->transform();
        s.simulatedLocalPosition = t->localPosition();
        s.simulatedLocalRotation = t->localRotation();
        t->SetPositionAndRotation(p, q);
        s.syncedPosition = t->position();
        s.syncedRotation = t->rotation();
        s.renderedLocalPosition = t->localPosition();
        s.renderedLocalRotation = t->localRotation();
        s.rendered = true;
        anyRendered_ = true;
    }
}

void PhysicsWorld::RestoreSimulatedPoses() {
    // The shown pose is for drawing only: the step starts from the simulated one, exactly as with
    // interpolation off. A transform that no longer shows what OnRender wrote was moved by game
    // code and keeps that pose, to be taken as a teleport (or a kinematic target). When only a
    // parent moved (its local pose is still the one OnRender left), the local pose from before the
    // write comes back, so the body goes where the moved parent takes it, as without interpolation.
    // Decided for every body before any is restored, as restoring a parent moves its children.
    if (!anyRendered_) return;
    anyRendered_ = false;
    enum class Restore : uint8_t { None, World, Local };
    const std::vector<Rigidbody*>& bodies = BodiesByDepth();
    restoreScratch_.assign(bodies.size(), 0);
    bool any = false;
    for (size_t i = 0; i < bodies.size(); ++i) {
        BodyState& s = *bodies[i]->state();
        if (!s.rendered) continue;
        s.rendered = false;
        Transform* t = bodies[i]->transform();
        Restore r = Restore::None;
        if (SamePose(t->position(), t->rotation(), s.syncedPosition, s.syncedRotation))
            r = Restore::World;
        else if (SamePose(t->localPosition(), t->localRotation(), s.renderedLocalPosition,
                          s.renderedLocalRotation))
            r = Restore::Local;
        restoreScratch_[i] = static_cast<uint8_t>(r);
        any = any || r != Restore::None;
    }
    if (!any) return;
    for (size_t i = 0; i < bodies.size(); ++i) {
        const auto r = static_cast<Restore>(restoreScratch_[i]);
        if (r == Restore::None) continue;
        BodyState& s = *bodies[i]->state();
        Transform* t = bodies[i]->transform();
        if (r == Restore::World) {
            t->SetPositionAndRotation(s.currPosition, s.currRotation);
            s.syncedPosition = t->position();
            s.syncedRotation = t->rotation();
        } else {
            // Left unsynced on purpose: the next push takes the parent's move as the body's.
            t->SetLocalPositionAndRotation(s.simulatedLocalPosition, s.simulatedLocalRotation);
        }
    }
}

void PhysicsWorld::CheckJointBreaks() {
    Impl& m = *impl_;
    for (Joint* j : m.joints) {
        JointState& js = *j->state();
        if (js.broken || !js.inWorld) continue;
        float value = 0.0f;
        if (js.stepForce > j->breakForce())
            value = js.stepForce;
        else if (js.stepTorque > j->breakTorque())
            value = js.stepTorque;
        else
            continue;
        js.broken = true;
        js.breakValue = value;
        RemoveJointConstraint(j);
        m.breaks.push_back({Ref<Joint>(j), value});
    }
}

}  // namespace engine
