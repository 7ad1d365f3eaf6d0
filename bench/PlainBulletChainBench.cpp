// The strip scenario of bench/PhysicsBench.cpp (BM_StripHundredSectionsTenSeconds) on plain
// Bullet, for a side-by-side comparison in one run: 100 boxes 0.5 x 0.01 x 0.1 of 0.05 kg joined by
// Bullet's own sprung six-axis constraints (free about x, spring 0.05 N·m/rad, damping 0.001),
// hanging 3 s from a fixed point, pulled up and swung 3 s by the kinematic head, then whipped 4 s
// by the same PID torque, thrust, gravity share and speed cap. Fixed steps of 0.01 s with 50 solver
// iterations and a joint error reduction of 0.8: the affordable setting closest to the world's.
//
// Counters: "frame_ms" the mean wall time of the simulation per 60 Hz frame of game time (ten
// seconds of steps over 600 frames), "gap_mean_mm" and "gap_max_mm" the worst per-step mean and
// the largest joint gap, millimetres, as the project's scenario reports them.

#include <BulletDynamics/ConstraintSolver/btGeneric6DofSpring2Constraint.h>
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

constexpr int kSections = 100;
constexpr float kLength = 0.1f;
constexpr float kMass = 0.05f;
constexpr float kStep = 0.01f;
constexpr int kIterations = 50;
constexpr float kHangEnd = 3.0f, kPullEnd = 6.0f, kEnd = 10.0f;

/// A chain in its own Bullet world.
struct Chain {
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher{&configuration};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};
    btBoxShape shape{btVector3(0.25f, 0.005f, kLength / 2)};
    std::vector<std::unique_ptr<btDefaultMotionState>> states;
    std::vector<std::unique_ptr<btRigidBody>> bodies;
    std::vector<std::unique_ptr<btGeneric6DofSpring2Constraint>> joints;
    std::unique_ptr<btGeneric6DofSpring2Constraint> holder;
    btVector3 inertia;

    Chain() {
        world.setGravity(btVector3(0, -9.81f, 0));
        btContactSolverInfo& info = world.getSolverInfo();
        info.m_numIterations = kIterations;
        info.m_erp = 0.8f;
        shape.calculateLocalInertia(kMass, inertia);
        // Hanging straight down: each section's +z (towards the head) points up.
        const btQuaternion hanging(btVector3(1, 0, 0), -SIMD_HALF_PI);
        for (int i = 0; i < kSections; ++i) {
            const btTransform pose(hanging, btVector3(0, -kLength * (0.5f + static_cast<float>(i)), 0));
            states.push_back(std::make_unique<btDefaultMotionState>(pose));
            btRigidBody::btRigidBodyConstructionInfo ci(kMass, states.back().get(), &shape, inertia);
            bodies.push_back(std::make_unique<btRigidBody>(ci));
            bodies.back()->setActivationState(DISABLE_DEACTIVATION);
            world.addRigidBody(bodies.back().get());
        }
        const btTransform front(btQuaternion::getIdentity(), btVector3(0, 0, kLength / 2));
        const btTransform back(btQuaternion::getIdentity(), btVector3(0, 0, -kLength / 2));
        for (int i = 1; i < kSections; ++i) {
            joints.push_back(std::make_unique<btGeneric6DofSpring2Constraint>(*bodies[i - 1], *bodies[i],
                                                                              back, front, RO_XYZ));
            Hinge(*joints.back());
            world.addConstraint(joints.back().get(), true);
        }
        const btTransform anchor(hanging, btVector3(0, 0, 0));
        holder = std::make_unique<btGeneric6DofSpring2Constraint>(btTypedConstraint::getFixedBody(),
                                                                  *bodies[0], anchor, front, RO_XYZ);
        Hinge(*holder);
        world.addConstraint(holder.get(), true);
    }

    ~Chain() {
        for (auto& j : joints)
            world.removeConstraint(j.get());
        if (holder) world.removeConstraint(holder.get());
        for (auto& b : bodies)
            world.removeRigidBody(b.get());
    }

    static void Hinge(btGeneric6DofSpring2Constraint& j) {
        j.setLinearLowerLimit(btVector3(0, 0, 0));
        j.setLinearUpperLimit(btVector3(0, 0, 0));
        j.setAngularLowerLimit(btVector3(1, 0, 0));  // lower above upper: free about x
        j.setAngularUpperLimit(btVector3(-1, 0, 0));
        j.enableSpring(3, true);
        j.setStiffness(3, 0.05f);
        j.setDamping(3, 0.001f);
        j.setEquilibriumPoint(3, 0.0f);
    }

    static btVector3 HeadPath(float t) {
        const float s = t - kHangEnd;
        const float climb = s < 1.0f ? 0.5f * s * s : s - 0.5f;
        const float sway = s < 1.0f ? s * s : 1.0f;
        return btVector3(0, -kLength * 0.5f + 4.0f * climb, sway * std::sin(2.0f * s));
    }

    /// The scenario's actions before the step that starts at t.
    void Drive(float t, bool& released, bool& flying) {
        btRigidBody& head = *bodies[0];
        if (t > kHangEnd && !released) {
            released = true;
            world.removeConstraint(holder.get());
            holder.reset();
            head.setCollisionFlags(head.getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
            head.setMassProps(0, btVector3(0, 0, 0));
            head.setLinearVelocity(btVector3(0, 0, 0));
            head.setAngularVelocity(btVector3(0, 0, 0));
        }
        if (t > kHangEnd && t <= kPullEnd) {
            btTransform pose = head.getWorldTransform();
            pose.setOrigin(HeadPath(t + kStep));
            states[0]->setWorldTransform(pose);
            return;
        }
        if (t <= kPullEnd) return;
        if (!flying) {
            flying = true;
            head.setCollisionFlags(head.getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT);
            head.setMassProps(kMass, inertia);
            head.updateInertiaTensor();
            head.setLinearVelocity((HeadPath(t) - HeadPath(t - kStep)) / kStep);
        }
        // The PID, thrust, gravity share and speed cap of the project's scenario, as accelerations.
        const float pitch = (static_cast<int>((t - kPullEnd) / 0.5f) % 2) ? 60.0f : -60.0f;
        const btQuaternion target(btVector3(1, 0, 0), pitch * SIMD_RADS_PER_DEG);
        btQuaternion error = target * head.getOrientation().inverse();
        if (error.w() < 0) error = -error;
        const btScalar angle = error.getAngle();
        const btVector3 axis = angle > 1e-6f ? error.getAxis() : btVector3(1, 0, 0);
        const btVector3 alpha = axis * angle * 2000.0f - head.getAngularVelocity() * 50.0f;
        head.setAngularVelocity(head.getAngularVelocity() + alpha * kStep);
        btVector3 v = head.getLinearVelocity();
        const btVector3 forward = quatRotate(head.getOrientation(), btVector3(0, 0, 1));
        if (v.length() < 6.0f) v += forward * 12.0f * kStep;
        v += btVector3(0, 9.81f * 0.5f, 0) * kStep;
        if (v.length() > 12.0f) v = v.normalized() * 12.0f;
        head.setLinearVelocity(v);
    }

    /// Mean and largest joint gap now.
    void Gaps(double& mean, double& largest) const {
        double sum = 0;
        largest = 0;
        for (int i = 1; i < kSections; ++i) {
            const btVector3 a = bodies[i]->getWorldTransform() * btVector3(0, 0, kLength / 2);
            const btVector3 b = bodies[i - 1]->getWorldTransform() * btVector3(0, 0, -kLength / 2);
            const double g = (a - b).length();
            sum += g;
            largest = std::max(largest, g);
        }
        mean = sum / (kSections - 1);
    }
};

void BM_PlainBulletChainTenSeconds(benchmark::State& state) {
    double seconds = 0;
    double worstMean = 0, worstMax = 0;
    bool finite = true;
    for (auto _ : state) {
        state.PauseTiming();
        auto chain = std::make_unique<Chain>();
        bool released = false, flying = false;
        state.ResumeTiming();
        const auto begin = std::chrono::steady_clock::now();
        const int steps = static_cast<int>(std::lround(kEnd / kStep));
        for (int i = 0; i < steps; ++i) {
            const float t = static_cast<float>(i) * kStep;
            chain->Drive(t, released, flying);
            chain->world.stepSimulation(kStep, 0, kStep);
            double mean = 0, largest = 0;
            chain->Gaps(mean, largest);
            if (!std::isfinite(mean)) finite = false;
            worstMean = std::max(worstMean, mean);
            worstMax = std::max(worstMax, largest);
        }
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
        state.PauseTiming();
        chain.reset();
        state.ResumeTiming();
    }
    const double frames = 60.0 * kEnd * static_cast<double>(state.iterations());
    const double frameMs = 1000.0 * seconds / frames;
    std::printf(
        "plain Bullet chain (%.2f s steps, %d iterations): %.4f ms per 60 Hz frame, gaps %.3f / %.3f mm, "
        "%s\n",
        kStep, kIterations, frameMs, worstMean * 1000, worstMax * 1000, finite ? "finite" : "NOT FINITE");
    state.counters["frame_ms"] = frameMs;
    state.counters["gap_mean_mm"] = worstMean * 1000;
    state.counters["gap_max_mm"] = worstMax * 1000;
}
BENCHMARK(BM_PlainBulletChainTenSeconds)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
