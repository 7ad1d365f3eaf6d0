/*
 * Checks the engine's time stepping, transform hierarchy and random generator against values
 * worked out by hand. The clock is tested alone with lists of frame times, then through
 * Engine::Tick, where scaling and clamping come in. Transform tests build small hierarchies under
 * a local Engine and compare world and local poses. Time and Random are used through static
 * members, so tests set the step length or seed they depend on before measuring.
 */
#include "engine/core/Engine.h"
#include "engine/core/FixedStepClock.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

#include <gtest/gtest.h>

#include <vector>

using namespace engine;

namespace {

// `frames` and `expectedSteps` run in parallel: entry i is the number of steps due after frame i,
// with leftover time carried from the frames before.
struct ClockCase {
    const char* name;
    double step;
    int maxSteps;
    std::vector<double> frames;
    std::vector<int> expectedSteps;
};

TEST(FixedStepClock, FrameTimesGiveTheExpectedStepCounts) {
    // In the first case one frame of 0.0167 s is short of a step, so it gives 0. The second brings
    // the total to 0.0333, gives 1 and leaves 0.0133. The remainder shrinks by 0.0033 a frame
    // until the sixth frame lands on 0.02, where rounding must not lose the step. In
    // CapDropsTheBacklog, 0.2 s is worth ten steps but only four run; the next frame gives 1, so
    // the other six were discarded.
    const ClockCase cases[] = {
        {"60HzFramesAt50HzSteps",
         0.02,
         8,
         {1 / 60.0, 1 / 60.0, 1 / 60.0, 1 / 60.0, 1 / 60.0, 1 / 60.0},
         {0, 1, 1, 1, 1, 1}},
        {"ExactMultiples", 0.02, 8, {0.02, 0.04, 0.06}, {1, 2, 3}},
        {"SmallFramesAccumulate", 0.02, 8, {0.005, 0.005, 0.005, 0.005, 0.005}, {0, 0, 0, 1, 0}},
        {"ZeroFrame", 0.02, 8, {0.0, 0.0}, {0, 0}},
        {"CapDropsTheBacklog", 0.02, 4, {0.2, 0.02}, {4, 1}},
        {"ManySmallFloats", 0.1, 8, std::vector<double>(10, 0.1), std::vector<int>(10, 1)},
    };
    for (const ClockCase& c : cases) {
        FixedStepClock clock;
        clock.maxStepsPerFrame = c.maxSteps;
        std::vector<int> got;
        for (double f : c.frames)
            got.push_back(clock.Advance(f, c.step));
        EXPECT_EQ(got, c.expectedSteps) << c.name;
        // Alpha is the leftover time as a fraction of a step, so it stays below 1 even after the
        // cap has dropped a backlog.
        EXPECT_GE(clock.Alpha(c.step), 0.0) << c.name;
        EXPECT_LT(clock.Alpha(c.step), 1.0) << c.name;
    }
}

TEST(EngineClock, TickAdvancesTimeWithScaleAndClamp) {
    Engine engine;
    Time::fixedDeltaTime = 0.02f;
    engine.Tick(0.05f);
    EXPECT_FLOAT_EQ(Time::time, 0.05f);
    // 0.05 s holds two steps of 0.02 s, with 0.01 s left over.
    EXPECT_EQ(engine.lastTimings().fixedSteps, 2);
    Time::timeScale = 0.0f;
    engine.Tick(0.05f);
    EXPECT_FLOAT_EQ(Time::time, 0.05f);
    EXPECT_EQ(engine.lastTimings().fixedSteps, 0);
    // Unscaled time keeps running while the scale is zero: two ticks of 0.05 s.
    EXPECT_FLOAT_EQ(Time::unscaledTime, 0.10f);
    Time::timeScale = 1.0f;
    engine.Tick(5.0f);  // a stall counts as at most maximumDeltaTime
    EXPECT_NEAR(Time::time, 0.05f + 1.0f / 3.0f, 1e-5);
    // The paused tick counts as a frame as well.
    EXPECT_EQ(Time::frameCount, 3);
}

// Compares with a tolerance because rotations go through trigonometry and seldom give exact
// values.
void ExpectNear(const Vector3& a, const Vector3& b) {
    EXPECT_NEAR(a.x, b.x, 1e-4f);
    EXPECT_NEAR(a.y, b.y, 1e-4f);
    EXPECT_NEAR(a.z, b.z, 1e-4f);
}

TEST(Transform, WorldPoseFollowsTheParentChain) {
    Engine engine;
    Transform* parent = GameObject::Create("parent")->transform();
    Transform* child = GameObject::Create("child")->transform();
    parent->position(Vector3{1, 0, 0});
    parent->rotation(Quaternion::Euler(0, 90, 0));
    parent->localScale(Vector3{2, 2, 2});
    child->SetParent(parent, false);
    child->localPosition(Vector3{0, 0, 1});
    // Parent looks along +x; one local unit forward at scale 2 is two units along +x.
    ExpectNear(child->position(), Vector3{3, 0, 0});
    ExpectNear(child->forward(), Vector3{1, 0, 0});
    ExpectNear(child->lossyScale(), Vector3{2, 2, 2});
    ExpectNear(parent->InverseTransformPoint(child->position()), Vector3{0, 0, 1});
    // A direction is only rotated, so its length stays 1; a vector is scaled too, which gives 2 on
    // the next line.
    ExpectNear(parent->TransformDirection(Vector3::forward), Vector3::right);
    ExpectNear(parent->TransformVector(Vector3::forward), Vector3{2, 0, 0});

    // Moving the parent moves the cached child pose too.
    parent->position(Vector3{0, 5, 0});
    ExpectNear(child->position(), Vector3{2, 5, 0});

    // Setting a world position under a parent stores the matching local one.
    child->position(Vector3{0, 5, 4});
    // The world offset from the parent is (0, 0, 4). That is -4 along the parent's right axis, and
    // dividing by scale 2 gives -2.
    ExpectNear(child->localPosition(), Vector3{-2, 0, 0});  // parent's right is world -z, scale 2
}

TEST(Transform, SetParentKeepsTheWorldPoseWhenAsked) {
    Engine engine;
    Transform* parent = GameObject::Create("parent")->transform();
    parent->position(Vector3{0, 3, 0});
    parent->rotation(Quaternion::Euler(0, 0, 45));
    Transform* a = GameObject::Create("a")->transform();
    Transform* b = GameObject::Create("b")->transform();
    a->position(Vector3{1, 1, 1});
    b->position(Vector3{1, 1, 1});
    a->SetParent(parent, true);
    b->SetParent(parent, false);
    ExpectNear(a->position(), Vector3{1, 1, 1});
    ExpectNear(b->localPosition(), Vector3{1, 1, 1});
    // b kept its local numbers, so the parent's 45 degree turn and 3 unit lift move it to about
    // (0, 4.41, 1), roughly 3.6 units away.
    EXPECT_GT(Vector3::Distance(b->position(), Vector3{1, 1, 1}), 0.5f);
    a->SetParent(nullptr, true);
    ExpectNear(a->position(), Vector3{1, 1, 1});
    // Under the parent, a had to hold a local turn of -45 degrees to look unrotated; detaching
    // must take that out again.
    ExpectNear(a->eulerAngles(), Vector3{0, 0, 0});
}

TEST(Transform, SiblingOrderFindAndCycles) {
    Engine engine;
    Transform* root = GameObject::Create("root")->transform();
    std::vector<Transform*> kids;
    for (const char* n : {"a", "b", "c"}) {
        Transform* t = GameObject::Create(n)->transform();
        t->SetParent(root);
        kids.push_back(t);
    }
    Transform* deep = GameObject::Create("deep")->transform();
    deep->SetParent(kids[1]);
    EXPECT_EQ(root->Find("b/deep"), deep);
    EXPECT_EQ(root->Find("b/nothing"), nullptr);
    // The order becomes c, a, b, which puts a at index 1.
    kids[2]->SetSiblingIndex(0);
    EXPECT_EQ(root->GetChild(0), kids[2]);
    EXPECT_EQ(kids[0]->GetSiblingIndex(), 1);
    kids[2]->SetAsLastSibling();
    EXPECT_EQ(root->GetChild(2), kids[2]);
    // A parent can't become its own descendant's child.
    root->SetParent(deep);
    // The request is refused outright: root stays at the top and the chain from deep up to it is
    // intact.
    EXPECT_EQ(root->parent(), nullptr);
    EXPECT_TRUE(deep->IsChildOf(root));
    EXPECT_EQ(deep->root(), root);
}

TEST(Random, StateRestoresTheSequence) {
    Random::InitState(42);
    const Random::State saved = Random::state();
    std::vector<float> first;
    for (int i = 0; i < 5; ++i)
        first.push_back(Random::value());
    Random::state(saved);
    // Compared exactly, since an equal state must give identical values, not merely close ones.
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(Random::value(), first[static_cast<size_t>(i)]);
    Random::InitState(42);
    EXPECT_EQ(Random::value(), first[0]);
}

TEST(Random, RangesHonourTheirEnds) {
    Random::InitState(7);
    bool sawLow = false, sawHighMinusOne = false;
    for (int i = 0; i < 2000; ++i) {
        // The integer form leaves out its upper end, so the results are 3, 4 and 5. The float form
        // below may return its upper end.
        const int v = Random::Range(3, 6);
        ASSERT_GE(v, 3);
        ASSERT_LT(v, 6);
        sawLow |= v == 3;
        sawHighMinusOne |= v == 5;
        const float f = Random::Range(-1.0f, 1.0f);
        ASSERT_GE(f, -1.0f);
        ASSERT_LE(f, 1.0f);
    }
    EXPECT_TRUE(sawLow && sawHighMinusOne);
    // An empty integer range gives back its lower bound.
    EXPECT_EQ(Random::Range(4, 4), 4);
    EXPECT_FLOAT_EQ(Random::Range(2.0f, 2.0f), 2.0f);
}

}  // namespace
