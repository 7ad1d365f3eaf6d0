#pragma once

// Internal to engine/physics: the Bullet objects behind PhysicsWorld and the bookkeeping shared by
// its source files.

#include "engine/core/Object.h"
#include "engine/physics/Collider.h"
#include "engine/physics/JointTreeSolver.h"
#include "engine/physics/PhysicsInternal.h"
#include "engine/physics/PhysicsWorld.h"

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <utility>
#include <vector>

namespace engine {

class Joint;

namespace physics_detail {

/// Layer rules and ignored collider pairs (kept across worlds, like project settings).
struct FilterSettings {
    /// Bit b of layerMask[a] is set when layers a and b collide.
    uint32_t layerMask[32];
    /// Ignored collider pairs by instance id, smaller id first.
    std::set<std::pair<int64_t, int64_t>> ignoredPairs;
    FilterSettings() { Reset(); }
    void Reset() {
        for (uint32_t& m : layerMask)
            m = 0xffffffffu;
        ignoredPairs.clear();
    }
};
FilterSettings& Filters();

/// True when the two colliders may touch under the layer rules and the ignored pairs.
bool CollidersMayTouch(const Collider* a, const Collider* b);
/// Installs (or removes) the per-child filter Bullet calls for compound shapes.
void InstallChildFilters(bool on);

/// Bullet's dispatcher with the engine's filtering: layers, ignored pairs, bodies that do not
/// detect collisions, and pairs that can never produce an event or a push.
class FilteringDispatcher : public btCollisionDispatcher {
public:
    explicit FilteringDispatcher(btCollisionConfiguration* config) : btCollisionDispatcher(config) {}
    bool needsCollision(const btCollisionObject* body0, const btCollisionObject* body1) override;
};

/// Bullet's world with kinematic bodies moved by their velocity during the substep (so a joint or
/// contact against a kinematic body sees it where its velocity says, not already at its target),
/// and without the work that changes nothing: the unconstrained prediction of an awake body in a
/// substep that finds no contacts (integration overwrites it), the predictive-contact sweep of
/// bodies without continuous detection, and Bullet's damping at zero damping.
class SteppedWorld : public btDiscreteDynamicsWorld {
public:
    using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;
    /// False: this substep keeps the contacts found earlier in the step and only refreshes them.
    bool findContacts = true;
    /// Leaves out the predictions nothing reads and the damping that scales by one (on by default;
    /// off does every prediction and damping as Bullet does).
    bool skipUnreadPredictions = true;
    /// Puts hinge chains back onto their joints after each substep's integration (none: off).
    JointTreeSolver* projector = nullptr;
    void performDiscreteCollisionDetection() override;

protected:
    void saveKinematicState(btScalar timeStep) override {}
    void predictUnconstraintMotion(btScalar timeStep) override;
    void createPredictiveContacts(btScalar timeStep) override;
    void integrateTransforms(btScalar timeStep) override;

private:
    /// Scratch: the bodies with continuous detection this substep.
    btAlignedObjectArray<btRigidBody*> sweptBodies_;
};

/// Two colliders by instance id, smaller first.
struct PairKey {
    int64_t a = 0, b = 0;
    bool operator<(const PairKey& o) const { return a != o.a ? a < o.a : b < o.b; }
    bool operator==(const PairKey& o) const { return a == o.a && b == o.b; }
};

/// One contact point as the scan saw it, from the side of collider `a` of its pair.
struct RawContact {
    Vector3 point;
    /// Points from b towards a.
    Vector3 normal;
    float separation = 0;
    float impulse = 0;
};

/// A pair of colliders touching (or, for solid pairs, still within the hold distance).
struct PairState {
    Ref<Collider> a, b;
    bool trigger = false;
};

/// A contact that started during this step, waiting for its OnCollisionEnter.
struct NewContact {
    PairKey key;
    Ref<Collider> a, b;
    std::vector<RawContact> points;
    /// Velocity of b minus velocity of a at the first point, before the substep.
    Vector3 relativeVelocity;
};

/// A pair seen in the scan. Entries stay from step to step (so a pair that keeps touching costs
/// no new entry); `step` tells which step last saw it, and only that step's entries count.
struct PairScan {
    Ref<Collider> a, b;
    bool trigger = false;
    float minSeparation = 1e30f;
    uint64_t step = 0;
    /// Worked out by the dispatch: the pair touches after this step.
    bool touchingNow = false;
};

struct JointBreak {
    Ref<Joint> joint;
    float value = 0;
};

/// A body's transform-origin pose (world space) and the conversions a build reads from it.
struct BodyPose {
    Vector3 position;
    Quaternion rotation;
    Quaternion inverseRotation;
};

/// True when a shape frame sits on its body's centre of mass with the body's axes (within float
/// rounding): a single such shape is the body's shape, without a compound around it.
bool NearIdentity(const btTransform& t);
/// The world pose of `t`, with its inverse rotation.
BodyPose PoseOf(const Transform& t);
/// Volume-weighted centre of the solid colliders at their built scales, body axes from the
/// transform origin (zero when they have no volume).
Vector3 VolumeCentre(const std::vector<Collider*>& solids, const BodyPose& pose);
/// Stores each collider of `rb` among `colliders` (triggers too) relative to the body: its shape
/// frame from the centre of mass `com`, and its transform relative to the body's transform.
void PlaceColliders(const std::vector<Collider*>& colliders, const Rigidbody* rb, const BodyPose& pose,
                    const Vector3& com);
/// Stores one trigger of `rb` relative to the built body, as PlaceColliders does.
void PlaceTrigger(Collider* c, const Rigidbody* rb, const Vector3& com);
/// Diagonal inertia about the centre of mass of solids sharing `mass` by volume (kg·m²).
btVector3 BodyInertia(const std::vector<Collider*>& solids, float mass);
/// True when two world scales differ by more than the rounding a rotation leaves in them
/// (1e-5 of the larger component on any axis).
bool ScaleChanged(const Vector3& built, const Vector3& now);

}  // namespace physics_detail

struct PhysicsWorld::Impl {
    btDefaultCollisionConfiguration configuration;
    physics_detail::FilteringDispatcher dispatcher{&configuration};
    btDbvtBroadphase broadphase;
    physics_detail::JointTreeSolver solver;
    std::unique_ptr<physics_detail::SteppedWorld> world;

    std::vector<Rigidbody*> bodies;
    /// Scratch for BodiesByDepth: depth in the hierarchy and index in `bodies`, and the ordered
    /// bodies.
    std::vector<std::pair<int, int>> depthScratch;
    std::vector<Rigidbody*> bodiesByDepth;
    std::vector<Collider*> colliders;
    std::vector<Joint*> joints;
    bool anyDirty = true;
    Vector3 appliedGravity{0, 0, 0};
    bool gravityApplied = false;

    std::map<physics_detail::PairKey, physics_detail::PairState> touching;
    std::map<physics_detail::PairKey, physics_detail::PairScan> scan;
    /// Counts the scans; PairScan::step names the one that saw a pair.
    uint64_t scanStep = 0;
    std::vector<physics_detail::NewContact> newContacts;
    std::vector<physics_detail::JointBreak> breaks;
    // The dispatch's lists, kept so that their storage is reused from step to step.
    std::vector<physics_detail::PairState> exits;
    std::vector<std::pair<physics_detail::PairKey, physics_detail::PairState>> enters;
    std::vector<physics_detail::NewContact> dispatchedContacts;
    std::vector<physics_detail::JointBreak> dispatchedBreaks;
    /// Bodies whose solid shapes were rescaled in place during PushColliders, to refit after it.
    std::vector<Rigidbody*> refitBodies;

    Impl() {
        world =
            std::make_unique<physics_detail::SteppedWorld>(&dispatcher, &broadphase, &solver, &configuration);
        world->setForceUpdateAllAabbs(false);
        world->projector = &solver;
    }
};

}  // namespace engine
