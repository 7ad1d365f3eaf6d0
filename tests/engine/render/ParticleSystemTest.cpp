// Particle systems simulated through the engine's frames on the null back end.

#include "support/engine/TestScene.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderQueue.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

class ParticleSystemTest : public testsupport::SceneTest {
protected:
    // The initializer of ps has already run when this body starts. Zero speed matters to the
    // position tests: any start velocity would add to what gravity or the emitter's move gives.
    ParticleSystemTest() {
        ps->Stop(true, ParticleSystemStopBehavior::StopEmittingAndClear);
        ps->emission().rateOverTime = 0.0f;
        ps->main().startSpeed = 0.0f;
    }
    void Frames(int count, float dt = 0.1f) { Tick(count, dt); }

    ParticleSystem* ps = GameObject::Create("Effect")->AddComponent<ParticleSystem>();
};

TEST_F(ParticleSystemTest, ABurstEmitsItsCountOncePerLoop) {
    ps->main().duration = 1.0f;
    ps->main().startLifetime = 10.0f;
    // The time lies between the steps at 0.2 s and 0.3 s, so rounding in the summed steps can't
    // move the burst to another frame.
    ps->emission().bursts = {{0.25f, 7}};
    ps->Play();
    EXPECT_TRUE(ps->isPlaying());
    Frames(5);  // 0.5 s: crossed once
    EXPECT_EQ(ps->particleCount(), 7);
    Frames(5);  // to the loop's end: no more
    EXPECT_EQ(ps->particleCount(), 7);
    Frames(5);  // second loop crosses it again
    EXPECT_EQ(ps->particleCount(), 14);
}

TEST_F(ParticleSystemTest, RateOverTimeEmitsAboutTheRateEachSecond) {
    ps->main().startLifetime = 10.0f;
    ps->emission().rateOverTime = 30.0f;
    ps->Play();
    // At 30 a second each frame is owed half a particle, so the fraction has to carry over between
    // frames. The tolerance of one covers rounding at the end.
    Frames(60, 1.0f / 60.0f);
    EXPECT_NEAR(ps->particleCount(), 30, 1);
}

TEST_F(ParticleSystemTest, LifetimeRemovesParticlesAndStopLetsLiveOnesDie) {
    // The lifetime falls between steps: after 4 frames the particles are at most 0.4 s old, after
    // 7 at least 0.6 s.
    ps->main().startLifetime = 0.55f;
    ps->emission().bursts = {{0.0f, 5}};
    ps->Play();
    Frames(1);
    EXPECT_EQ(ps->particleCount(), 5);
    ps->Stop();
    EXPECT_FALSE(ps->isPlaying());
    EXPECT_FALSE(ps->isEmitting());
    Frames(3);
    EXPECT_EQ(ps->particleCount(), 5);  // still alive after Stop
    Frames(3);
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_TRUE(ps->isStopped());

    ps->Play();
    Frames(1);
    ps->Stop(true, ParticleSystemStopBehavior::StopEmittingAndClear);
    EXPECT_EQ(ps->particleCount(), 0);
}

TEST_F(ParticleSystemTest, GravityPullsParticlesDown) {
    ps->main().startLifetime = 10.0f;
    ps->main().gravityModifier = 1.0f;
    ps->Emit(3);
    Frames(10);
    ASSERT_EQ(ps->particleCount(), 3);
    for (const ParticleSystem::Particle& p : ps->particles()) {
        // One second of fall is about 4.9 units, but stepping gives roughly 4.4 or 5.4 depending
        // on whether position or velocity moves first, hence the loose bound.
        EXPECT_LT(ps->WorldPosition(p).y, -4.0f);
        EXPECT_NEAR(p.velocity.y, -9.81f, 1e-3f);
    }
}

TEST_F(ParticleSystemTest, WorldParticlesStayBehindAMovingEmitterLocalOnesFollow) {
    const ParticleSystemSimulationSpace spaces[] = {ParticleSystemSimulationSpace::World,
                                                    ParticleSystemSimulationSpace::Local};
    for (ParticleSystemSimulationSpace space : spaces) {
        ps->Clear();
        ps->transform()->position(Vector3::zero);
        ps->main().simulationSpace = space;
        ps->main().startLifetime = 10.0f;
        // Without a shape the particle starts at the emitter's origin, which the exact x below
        // relies on.
        ps->shape().enabled = false;
        ps->Emit(1);
        ps->transform()->position({5, 0, 0});
        Frames(1);
        ASSERT_EQ(ps->particleCount(), 1);
        const float x = ps->WorldPosition(ps->particles()[0]).x;
        EXPECT_NEAR(x, space == ParticleSystemSimulationSpace::World ? 0.0f : 5.0f, 1e-4f);
    }
}

TEST_F(ParticleSystemTest, DrawsOneQuadPerParticle) {
    ps->main().startLifetime = 10.0f;
    ps->Emit(4);
    RenderQueue queue;
    ps->Render(queue);
    ASSERT_EQ(queue.size(), 1u);
    EXPECT_EQ(ps->mesh().vertexCount(), 16);
    EXPECT_EQ(ps->mesh().triangles().size(), 24u);
}

TEST_F(ParticleSystemTest, LeavesTheGlobalRandomSequenceAlone) {
    Random::InitState(1234);
    const Random::State before = Random::state();
    ps->main().startLifetime = MinMaxCurve(1.0f, 2.0f);
    ps->main().startSpeed = MinMaxCurve(1.0f, 5.0f);
    ps->emission().rateOverTime = 100.0f;
    ps->shape().shapeType = ParticleSystemShapeType::Sphere;
    ps->Play();
    Frames(10);
    // Shows that particles with random lifetimes and speeds were really made, so the unchanged
    // state below means something.
    EXPECT_GT(ps->particleCount(), 50);
    EXPECT_EQ(Random::state(), before);
}

}  // namespace
}  // namespace engine
