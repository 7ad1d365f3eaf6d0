// The physics world: one Bullet dynamics world stepped from the engine's fixed step.
//
// Tuning, chosen for the strip (up to 100 sections 0.1 long of about 0.05 kg, joined by sprung
// hinges, steered at the head by a PID torque, 50 Hz fixed step):
//   - each Time::fixedDeltaTime step (0.02 s) runs Physics::substeps = 5 solver substeps of 4 ms;
//   - Physics::defaultSolverIterations = 6 Gauss-Seidel iterations (the rows the exact pass solves
//     get 2), joint error reduction (ERP) Physics::jointErrorReduction = 0.8;
//   - the locked axes of joints that form chains or trees are solved exactly after the iterations
//     (JointTreeSolver: linear-time, joint space along chains);
//   - new contacts are looked for at the first substep of each step; the other substeps refresh
//     the points found then (Physics::contactsEverySubstep turns that off).
// Measured on this machine (one core, Bullet 3.24 single precision, 100 links 0.5×0.02×0.1 of
// 0.05 kg hanging from a fixed point; mean joint gap at rest, or worst per-step mean / largest):
//   - plain Bullet, 0.02 s steps: 10 iterations ERP 0.2: 167 mm (the chain 2.7 times its length);
//     ERP 0.8: 7.5 mm; 50 iterations ERP 0.8: 5.9 mm; 0.01 s and 50 iterations: 1.2 mm; 1/250 s and
//     20 iterations: 2.0 mm. Bullet zeroes joint impulses in convertJoint (no warm start); warm
//     starting them by hand made the hanging chain oscillate (up to 600 mm). Iterations alone
//     cannot carry a long chain of light links at an affordable cost.
//   - with the exact pass a hanging chain holds at 0.001 mm at any step length. Under tension T a
//     chain of light links (length L, inertia I about the hinge) has a zig-zag mode of about
//     sqrt(2·T·L/I), some 400 rad/s under the 60 N of a pull, which the explicit step only follows
//     for substeps up to about 4 ms: in the scenario of tests/engine/physics/scene (hang 3 s,
//     kinematic pull up at 4 m/s with a 1 m sway 3 s, PID whip ±60° every 0.5 s with thrust for
//     4 s; sections 0.5×0.01×0.1, 0.05 kg, spring 0.05 N·m/rad):
//        4 substeps: 3.1 / 67 mm and growing;  5 substeps: 0.29 / 7.9 mm;  6 substeps: 0.13 / 7.5 mm.
//     At 5 substeps ERP 0.5 gave 0.30 / 11 mm and ERP 1.0 0.32 / 7.9 mm; 4 iterations instead of 6
//     changed nothing (0.37 / 8.0 mm). ERP 0 with a post-step position projection of the joints,
//     and an implicit damping of the tension modes, were tried to allow fewer substeps; neither
//     held below 6 substeps, so neither is kept.
//   - cost (bench/PhysicsBench.cpp, same scenario): 0.78 ms per physics step, 0.67 ms per 60 Hz
//     frame on average (0.53 hanging, 0.72 pulled, 0.74 whipped); the shipped strip of 100
//     sections in flight (bench/FlightBench.cpp): 1.01 ms per step inside the world, 1.22 ms with
//     the flight controller, aerodynamics and the strip's own behaviours (0.88 ms per 60 Hz frame).
//     Hinges writing their own rows (LeanHingeConstraint: no Euler angles or six-axis tests, and a
//     limit's rows only when they can act, so mostly one of two) gave those from 0.81, 0.70, and in
//     flight 1.26, 1.49 and 1.10 ms with the general six-axis constraint (Physics::leanHinges off).
//     With them, 4 solver iterations on the strip instead of 6 saved nothing measurable (0.88 ms
//     per 60 Hz frame either way; 7% with the general constraint), so the strip keeps 6.
//     Finding contacts once per step saved about 10%, solving chains in joint space rather than
//     with the general tree factorisation about 13%. Keeping the chains' structure between
//     substeps, block arithmetic shaped for the hinge, and leaving out work whose result nothing
//     reads (predicted poses, loads of joints that cannot break, empty per-iteration calls, unit
//     damping) saved a further 15% in that scenario and 13% in flight (from 0.95 and 1.32 ms per
//     step), with bit-for-bit the same motion.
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
//   5. Pull: body poses into transforms (parents first), interpolation poses.
//   6. Joint breaks, trigger exits and entries, collision entries, in a fixed order.
//
// Invariants: a registered component's state is owned by the component and its Bullet objects are
// in the world exactly when `inWorld` is set; every Bullet object's user pointer names an
// ObjectInfo inside a live state. Components leave the world in OnDisable (and OnObjectDestroyed),
// before they are freed.
#include "engine/physics/PhysicsWorld.h"

#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/Format.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Joint.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorldImpl.h"
#include "engine/physics/Rigidbody.h"

#include <algorithm>
#include <chrono>
#include <cmath>

namespace engine {

using namespace physics_detail;

namespace {

std::unique_ptr<PhysicsWorld>& CurrentWorld() {
    static std::unique_ptr<PhysicsWorld> world;
    return world;
}

double NowMs() {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

template <typename T>
void EraseValue(std::vector<T*>& list, T* value) {
    list.erase(std::remove(list.begin(), list.end(), value), list.end());
}

bool SamePose(const Vector3& p, const Quaternion& q, const Vector3& p2, const Quaternion& q2) {
    return p.x == p2.x && p.y == p2.y && p.z == p2.z && q.x == q2.x && q.y == q2.y && q.z == q2.z &&
           q.w == q2.w;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Bullet subclasses

void SteppedWorld::predictUnconstraintMotion(btScalar timeStep) {
    for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
        btRigidBody* body = m_nonStaticRigidBodies[i];
        if (body->isStaticOrKinematicObject()) continue;
        // Bullet's damping scales the velocities by (1 - damping)^h: by exactly 1 at zero damping,
        // which is what the world's bodies have (drag is applied per substep instead, and Bullet's
        // additional damping is never turned on).
        if (!skipUnreadPredictions || body->getLinearDamping() != 0 || body->getAngularDamping() != 0)
            body->applyDamping(timeStep);
        // The predicted pose widens the bounding boxes when contacts are looked for. Otherwise it is
        // read by nothing before integration overwrites it, for every body of an island that stays
        // awake: one that is not waiting to fall asleep keeps its whole island awake this substep.
        const int state = body->getActivationState();
        if (skipUnreadPredictions && !findContacts && (state == ACTIVE_TAG || state == DISABLE_DEACTIVATION))
            continue;
        body->predictIntegratedTransform(timeStep, body->getInterpolationWorldTransform());
    }
}

void SteppedWorld::createPredictiveContacts(btScalar timeStep) {
    if (!skipUnreadPredictions) {
        btDiscreteDynamicsWorld::createPredictiveContacts(timeStep);
        return;
    }
    releasePredictiveContacts();
    // A body without continuous detection only has its hit fraction reset; the others sweep.
    sweptBodies_.resize(0);
    for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
        btRigidBody* body = m_nonStaticRigidBodies[i];
        if (getDispatchInfo().m_useContinuous && body->getCcdSquareMotionThreshold() != 0)
            sweptBodies_.push_back(body);
        else
            body->setHitFraction(1.f);
    }
    if (sweptBodies_.size() > 0)
        createPredictiveContactsInternal(&sweptBodies_[0], sweptBodies_.size(), timeStep);
}

void SteppedWorld::integrateTransforms(btScalar timeStep) {
    btDiscreteDynamicsWorld::integrateTransforms(timeStep);
    for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
        btRigidBody* body = m_nonStaticRigidBodies[i];
        if (!body->isKinematicObject()) continue;
        btTransform next;
        body->predictIntegratedTransform(timeStep, next);
        body->setWorldTransform(next);
        body->setInterpolationWorldTransform(next);
        body->setInterpolationLinearVelocity(body->getLinearVelocity());
        body->setInterpolationAngularVelocity(body->getAngularVelocity());
    }
}

void SteppedWorld::performDiscreteCollisionDetection() {
    if (findContacts) {
        btDiscreteDynamicsWorld::performDiscreteCollisionDetection();
        return;
    }
    // Later substeps: the contact points found at the step's first substep, moved with their bodies
    // (points that separated beyond the breaking distance are dropped).
    for (int i = 0; i < m_dispatcher1->getNumManifolds(); ++i) {
        btPersistentManifold* manifold = m_dispatcher1->getManifoldByIndexInternal(i);
        manifold->refreshContactPoints(manifold->getBody0()->getWorldTransform(),
                                       manifold->getBody1()->getWorldTransform());
    }
}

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
    if (engine_ && Engine::current() == engine_) engine_->RemoveSystem(this);
    InstallChildFilters(false);
}

PhysicsWorld* PhysicsWorld::Existing() {
    Engine* e = Engine::current();
    if (!e) return nullptr;
    PhysicsWorld* w = CurrentWorld().get();
    return w && e->GetSystem<PhysicsWorld>() == w ? w : nullptr;
}

PhysicsWorld* PhysicsWorld::Get() {
    Engine* e = Engine::current();
    if (!e) return nullptr;
    if (PhysicsWorld* w = Existing()) return w;
    // A world left from an earlier engine holds nothing any more (its components went with it).
    CurrentWorld().reset();
    CurrentWorld() = std::make_unique<PhysicsWorld>();
    PhysicsWorld* w = CurrentWorld().get();
    w->engine_ = e;
    e->AddSystem(w, 0);
    return w;
}

// ---------------------------------------------------------------------------------------------
// Registration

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

// ---------------------------------------------------------------------------------------------
// The fixed step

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
    info.m_splitImpulsePenetrationThreshold = -0.005f;

    if (!m.gravityApplied || m.appliedGravity != Physics::gravity) {
        m.appliedGravity = Physics::gravity;
        m.gravityApplied = true;
        for (Rigidbody* rb : m.bodies) {
            ApplyBodyFlags(rb);
            if (rb->state()->body && !rb->isKinematic()) rb->state()->body->activate(true);
        }
    }

    PushTransforms(stepSeconds);

    // Zero break thresholds break before the step: the body is free at once.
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
    for (Joint* j : m.joints) {
        j->state()->stepForce = 0.0f;
        j->state()->stepTorque = 0.0f;
    }

    m.scan.clear();
    m.touchingNext.clear();
    m.newContacts.clear();

    const int n = std::max(1, Physics::substeps);
    const float h = stepSeconds / static_cast<float>(n);
    const double simStart = NowMs();
    for (int i = 0; i < n; ++i) {
        Substep(h, i == 0, i == n - 1);
        ScanContacts(i);
    }
    aabbsStale_ = n > 1 && !Physics::contactsEverySubstep;
    stats_.simulateMs = NowMs() - simStart;
    stats_.substeps = n;

    PullTransforms();
    CheckJointBreaks();

    DispatchEvents();
    stats_.contactPairs = static_cast<int>(m.touching.size());

    stats_.bodies = static_cast<int>(m.bodies.size());
    stats_.joints = static_cast<int>(m.joints.size());
    stats_.totalMs = NowMs() - start;
}

void PhysicsWorld::PushTransforms(float stepSeconds) {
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
            Vector3 targetPos = s.hasTargetPosition ? s.targetPosition : (moved ? p : bodyPos);
            Quaternion targetRot = s.hasTargetRotation ? s.targetRotation : (moved ? q : bodyRot);
            s.hasTargetPosition = s.hasTargetRotation = false;
            targetRot.Normalize();
            s.targetPosition = targetPos;
            s.targetRotation = targetRot;
            const Vector3 targetCom = targetPos + targetRot * s.comLocal;
            const Vector3 v = (targetCom - FromBt(com.getOrigin())) / stepSeconds;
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
        } else if (moved) {
            TeleportBody(rb, p, q);
            s.prevPosition = p;
            s.prevRotation = q;
        }
    }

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
        const Matrix4x4& world = t->localToWorldMatrix();
        const Vector3 scale = t->lossyScale();
        if (scale != s.builtScale) {
            s.shapeDirty = true;
            m.anyDirty = true;
            if (s.owner && !c->isTrigger()) s.owner->state()->shapeDirty = true;
            continue;
        }
        if (s.owner) {
            const Matrix4x4 relative = s.owner->transform()->worldToLocalMatrix() * world;
            bool same = true;
            for (int k = 0; k < 16 && same; ++k)
                same = std::fabs(relative.m[k] - s.builtRelative.m[k]) <= 1e-6f;
            if (same) continue;
            s.builtRelative = relative;
            BodyState& bs = *s.owner->state();
            // New pose of the shape in the body's centre-of-mass frame.
            const Quaternion bodyRot = s.owner->transform()->rotation();
            const Vector3 bodyPos = s.owner->transform()->position();
            const Vector3 center = t->TransformPoint(c->shapeCenter());
            const Vector3 local = Quaternion::Inverse(bodyRot) * (center - bodyPos) - bs.comLocal;
            const Quaternion localRot = Quaternion::Inverse(bodyRot) * t->rotation();
            s.shapeToBody = ToBt(local, localRot);
            if (c->isTrigger()) continue;
            if (bs.compound && s.childIndex >= 0 && s.childIndex < bs.compound->getNumChildShapes()) {
                bs.compound->updateChildTransform(s.childIndex, s.shapeToBody, true);
                if (bs.inWorld) impl_->world->updateSingleAabb(bs.body.get());
            } else {
                bs.shapeDirty = true;  // a single shape moved off the centre of mass: make a compound
                m.anyDirty = true;
            }
        } else if (s.object && s.inWorld) {
            bool same = true;
            for (int k = 0; k < 16 && same; ++k)
                same = world.m[k] == s.builtRelative.m[k];
            if (same) continue;
            s.builtRelative = world;
            s.object->setWorldTransform(ToBt(t->TransformPoint(c->shapeCenter()), t->rotation()));
            s.object->setInterpolationWorldTransform(s.object->getWorldTransform());
            m.world->updateSingleAabb(s.object.get());
        }
    }
    if (m.anyDirty) Sync();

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
    m.world->findContacts = first || Physics::contactsEverySubstep;
    m.world->stepSimulation(h, 0, h);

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
    for (Rigidbody* rb : m.bodies) {
        const BodyState& s = *rb->state();
        if (!s.body || !s.inWorld) continue;
        int depth = 0;
        for (Transform* t = rb->transform()->parent(); t; t = t->parent())
            ++depth;
        order.emplace_back(depth, rb);
    }
    std::stable_sort(order.begin(), order.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    m.bodiesByDepth.clear();
    for (const auto& entry : order)
        m.bodiesByDepth.push_back(entry.second);
    return m.bodiesByDepth;
}

void PhysicsWorld::PullTransforms() {
    Impl& m = *impl_;
    // Parents before children, so a nested body's own pose is written last.
    for (Rigidbody* rb : BodiesByDepth()) {
        BodyState& s = *rb->state();
        const btTransform com = s.body->getCenterOfMassTransform();
        const Quaternion rot = FromBt(com.getRotation()).normalized();
        const Vector3 pos = FromBt(com.getOrigin()) - rot * s.comLocal;
        s.currPosition = pos;
        s.currRotation = rot;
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
}

void PhysicsWorld::OnRender(float alpha) {
    const auto interpolated = [](const Rigidbody* rb) {
        return rb->interpolation() == RigidbodyInterpolation::Interpolate;
    };
    if (std::none_of(impl_->bodies.begin(), impl_->bodies.end(), interpolated)) return;
    // Parents first: a nested body's pose is recorded after its parents have moved.
    for (Rigidbody* rb : BodiesByDepth()) {
        if (!interpolated(rb)) continue;
        BodyState& s = *rb->state();
        if (!s.synced) continue;
        const Vector3 p = Vector3::LerpUnclamped(s.prevPosition, s.currPosition, alpha);
        const Quaternion q = Quaternion::Slerp(s.prevRotation, s.currRotation, alpha);
        Transform* t = rb->transform();
        t->SetPositionAndRotation(p, q);
        s.syncedPosition = t->position();
        s.syncedRotation = t->rotation();
        s.rendered = true;
        anyRendered_ = true;
    }
}

void PhysicsWorld::RestoreSimulatedPoses() {
    // The shown pose is for drawing only: the step starts from the simulated one, exactly as with
    // interpolation off. A transform that no longer shows what OnRender wrote was moved by game
    // code (or by a parent game code moved) and keeps that pose, to be taken as a teleport.
    // Decided for every body before any is restored, as restoring a parent moves its children.
    if (!anyRendered_) return;
    anyRendered_ = false;
    const std::vector<Rigidbody*>& bodies = BodiesByDepth();
    bool any = false;
    for (Rigidbody* rb : bodies) {
        BodyState& s = *rb->state();
        if (!s.rendered) continue;
        Transform* t = rb->transform();
        s.rendered = SamePose(t->position(), t->rotation(), s.syncedPosition, s.syncedRotation);
        any = any || s.rendered;
    }
    if (!any) return;
    for (Rigidbody* rb : bodies) {
        BodyState& s = *rb->state();
        if (!s.rendered) continue;
        s.rendered = false;
        Transform* t = rb->transform();
        t->SetPositionAndRotation(s.currPosition, s.currRotation);
        s.syncedPosition = t->position();
        s.syncedRotation = t->rotation();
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

}  // namespace engine
