#pragma once

#include "engine/core/EngineSystem.h"
#include "engine/core/SystemOrder.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace engine {

class Collider;
class Engine;
struct Matrix4x4;
class Joint;
class Rigidbody;
struct RaycastHit;
namespace physics_detail {
struct BodyState;
}

/// Timings and counts of the last physics step, for benchmarks and the debug overlay.
struct PhysicsStepStats {
    /// Wall time of the whole OnFixedStep (sync, substeps, write-back, events), milliseconds.
    double totalMs = 0;
    /// Wall time inside the Bullet substeps, milliseconds.
    double simulateMs = 0;
    int substeps = 0;
    int bodies = 0;
    int joints = 0;
    int contactPairs = 0;
    /// Bodies and joint constraints built or rebuilt since the previous step (this step's Sync and
    /// any Sync before queries in between). Zero in steady motion.
    int bodiesBuilt = 0;
    int jointsBuilt = 0;
};

/// The physics world of an engine: a Bullet dynamics world driven from the engine's fixed step.
/// Every engine makes its own with its other systems and destroys it with them.
///
/// Each fixed step: push changed transforms, colliders and joints; run Physics::substeps substeps
/// of Time::fixedDeltaTime / substeps with the step's forces; write the poses back to the
/// transforms; check joint breaks; send trigger and collision callbacks.
class PhysicsWorld : public EngineSystem {
public:
    /// Place among the engine's systems.
    static constexpr SystemOrder kOrder = SystemOrder::Physics;

    PhysicsWorld();
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    /// The world of the current engine; null without an engine.
    static PhysicsWorld* Get();

    /// One physics step: sync, substeps, write-back, joint breaks, callbacks.
    void OnFixedStep(float stepSeconds) override;
    /// Pushes the frame's pending changes into the simulation at a fixed point of every frame, so
    /// a query made later in the frame (a bot's look ahead, a debug probe) finds nothing to build
    /// and the simulation does not depend on whether anything looked at it.
    void OnFrameEnd() override;
    /// Shows interpolated bodies between the last two steps.
    void OnRender(float alpha) override;
    /// Takes a physics component that is being freed out of the simulation.
    void OnObjectDestroyed(Object* object) override;

    /// Pushes all pending changes into the simulation (done before each step and each query).
    void Sync();
    /// Sync plus the poses of transforms moved by code (bodies teleport, static colliders move).
    void SyncPoses() { PushTransforms(0.0f); }
    /// Nearest hit along a ray, see Physics::Raycast.
    bool Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit, float maxDistance,
                 int layerMask);

    const PhysicsStepStats& lastStepStats() const { return stats_; }
    /// Bodies and joint constraints built over the world's life.
    int64_t totalBodiesBuilt() const { return bodiesBuilt_; }
    int64_t totalJointsBuilt() const { return jointsBuilt_; }
    /// Of those, builds of a body or joint that was already built (torn down and made again).
    int64_t totalBodiesRebuilt() const { return bodiesRebuilt_; }
    int64_t totalJointsRebuilt() const { return jointsRebuilt_; }
    /// Collider shapes made again for a new world scale without rebuilding their body or joints.
    int64_t totalShapesRescaled() const { return shapesRescaled_; }
    /// Substep chains put back onto their joints after integration, since the world was made.
    int64_t totalChainsProjected() const;
    /// Contact events over the world's life: pairs of colliders seen near each other with no recent
    /// contact between them, solid pairs starting to touch and pairs entering or leaving the
    /// touching set (each costs new bookkeeping; enters and exits call their receivers).
    int64_t totalContactEvents() const { return contactEvents_; }
    /// Fixed steps simulated so far.
    uint64_t stepCount() const { return stepCount_; }

    // Component bookkeeping (called by the components themselves).
    void AddBody(Rigidbody* body);
    void RemoveBody(Rigidbody* body);
    void AddCollider(Collider* collider);
    void RemoveCollider(Collider* collider);
    void AddJoint(Joint* joint);
    void RemoveJoint(Joint* joint);
    /// Which body owns which collider must be worked out again.
    void MarkTopologyDirty() { topologyDirty_ = true; }
    /// True until the next Sync() works out which body owns which collider.
    bool topologyPending() const { return topologyDirty_; }
    /// Something changed that Sync() must look at.
    void MarkDirty();
    /// A collider's kind or shape changed: it is rebuilt (and leaves its pairs) before the next step.
    void RebuildCollider(Collider* collider);
    /// Layer rules or ignored pairs changed: cached contacts are dropped before the next step.
    void MarkFiltersDirty() { filtersDirty_ = true; }
    /// Drops cached contacts of one collider's simulation object (after IgnoreCollision).
    void RefreshPairs(Collider* collider);
    /// Body changes that must reach the simulation at once (kinematic switch, teleports...).
    void ApplyBodyFlags(Rigidbody* body);
    void TeleportBody(Rigidbody* body, const Vector3& position, const Quaternion& rotation);
    /// A built body's mass changed: its inertia follows (shape, centre of mass and joints stay).
    void UpdateMass(Rigidbody* body);
    /// Rebuilds a joint's constraint now if both bodies are ready.
    void RebuildJoint(Joint* joint);

    /// Internal: the Bullet world (PhysicsInternal users only).
    struct Impl;
    Impl& impl() { return *impl_; }

private:
    void SyncTopology();
    void SyncColliders();
    void SyncBodies();
    void SyncJoints();
    void BuildBody(Rigidbody* rb);
    void BuildJoint(Joint* joint);
    void RemoveJointConstraint(Joint* joint);
    void BuildOwnObject(Collider* collider);
    void RemoveOwnObject(Collider* collider);
    /// Step 2 of OnFixedStep (also SyncPoses outside a step): bodies, colliders, Sync, joints.
    void PushTransforms(float stepSeconds);
    /// Teleports of dynamic bodies moved by code, velocities towards kinematic targets.
    void PushBodies(float stepSeconds);
    void DriveKinematicBody(physics_detail::BodyState& s, const Vector3& targetPos, Quaternion targetRot,
                            const Vector3& comPosition, const Quaternion& bodyRot, float stepSeconds);
    /// Layers, scale changes and poses of colliders.
    void PushColliders();
    /// A collider's world scale changed: gives it a shape of the new size in place (its body, if
    /// any, is refitted after the push). False when that cannot be done and the collider and its
    /// body must be rebuilt.
    bool RescaleCollider(Collider* collider, const Vector3& scale);
    /// After its solid shapes were rescaled: centre of mass, collider frames, inertia, bounds and
    /// joint frames of the body follow, the body keeping its pose, velocities and joints. False
    /// when the body's shape must be assembled again (a single shape left its centre of mass).
    bool RefitBody(Rigidbody* body);
    /// Moves the frames of the joints on `body` to where its scale and centre of mass put them.
    void RefitJointFrames(const Rigidbody* body);
    /// A collider of a body moved relative to it.
    void MoveColliderOnBody(Collider* collider);
    /// A static or free trigger collider moved.
    void MoveStaticCollider(Collider* collider, const Matrix4x4& world);
    /// Solver iterations per joint, and what hangs on a moving kinematic body wakes.
    void PrepareJoints();
    /// New Physics::gravity reaches every body.
    void ApplyGravityChange();
    /// Joints with a zero break force or torque break before the substeps.
    void BreakJointsWithZeroThresholds();
    void Substep(float h, bool first, bool last);
    /// Whether any pair of solid objects has contact points (read after a step's first substep).
    bool AnySolidContact() const;
    void PullTransforms();
    /// A body the step left with a pose or velocity that is not finite: logged once, stopped and
    /// made kinematic at its last finite pose, or its object switched off when it has none.
    void HoldNotFiniteBody(Rigidbody* rb);
    /// Puts interpolated bodies that game code left alone back on their simulated pose.
    void RestoreSimulatedPoses();
    /// The bodies in the world, parents before children.
    const std::vector<Rigidbody*>& BodiesByDepth();
    void CheckJointBreaks();
    /// Starts a step's contact scan, forgetting pairs no step has seen for a while.
    void BeginContactScan();
    void ScanContacts(int substep);
    void DispatchEvents();
    void DropPairs(const Collider* collider);

    std::unique_ptr<Impl> impl_;
    PhysicsStepStats stats_;
    int64_t bodiesBuilt_ = 0;
    int64_t jointsBuilt_ = 0;
    int64_t contactEvents_ = 0;
    int64_t bodiesRebuilt_ = 0;
    int64_t jointsRebuilt_ = 0;
    int64_t shapesRescaled_ = 0;
    int64_t bodiesBuiltAtStep_ = 0;
    int64_t jointsBuiltAtStep_ = 0;
    bool topologyDirty_ = true;
    bool filtersDirty_ = false;
    /// This step's first substep found solid contacts: the later substeps look for contacts too.
    bool solidContacts_ = false;
    /// Some transform may show an interpolated pose (OnRender ran since the last restore).
    bool anyRendered_ = false;
    /// Per body, what OnRender and RestoreSimulatedPoses decided for it; kept to reuse its storage.
    std::vector<uint8_t> restoreScratch_;
    uint64_t stepCount_ = 0;
};

}  // namespace engine
