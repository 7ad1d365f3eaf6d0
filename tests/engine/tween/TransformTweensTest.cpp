/*
 * Exercises the tween shortcuts for a transform's position, rotation and scale, including punches
 * and shakes. Tests create transforms, start shortcuts on them and tick to chosen moments, mostly
 * with a linear ease so that the middle of a tween is the plain midpoint. Oscillating motions are
 * sampled frame by frame instead, and checked for their bounds and for an exact return to the
 * start. Rotations are compared by the angle between quaternions, since different Euler values can
 * describe one orientation.
 */
#include "TweenFixture.h"

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/tween/TransformTweens.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

using namespace engine;

namespace {

class TransformTweensTest : public TweenTest {
protected:
    Transform* Make(const char* name, const Vector3& position = Vector3::zero) {
        Transform* t = GameObject::Create(name)->transform();
        t->position(position);
        return t;
    }
    /// Reads a value every 1/64 s until the tween is gone.
    std::vector<float> Sample(const Tween& tween, const std::function<float()>& read) {
        std::vector<float> out;
        // The limit of 200 samples, a little over 3 s, stops a tween that never ends. Ticking
        // comes before reading, so the last sample shows the value left by the tick that finished
        // the tween.
        for (int i = 0; i < 200 && tween.IsActive(); ++i) {
            Tick(1, 1.0f / 64.0f);
            out.push_back(read());
        }
        return out;
    }
};

TEST_F(TransformTweensTest, MovesInWorldAndLocalSpace) {
    Transform* parent = Make("parent", Vector3{10, 0, 0});
    Transform* child = Make("child");
    // Passing false keeps the local position, so the child sits at local zero and world x 10. Its
    // local move therefore ends at world (10, 2, 0).
    child->SetParent(parent, false);
    Transform* solo = Make("solo", Vector3{1, 1, 1});
    TweenLocalMove(child, Vector3{0, 2, 0}, 1.0f).SetEase(Ease::Linear);
    Tween move = TweenMove(solo, Vector3{3, 1, -1}, 1.0f).SetEase(Ease::Linear);
    EXPECT_EQ(move.target(), solo);
    Tick(1, 0.5f);
    EXPECT_EQ(child->localPosition(), (Vector3{0, 1, 0}));
    EXPECT_EQ(solo->position(), (Vector3{2, 1, 0}));
    Tick(1, 0.5f);
    EXPECT_EQ(child->position(), (Vector3{10, 2, 0}));
    EXPECT_EQ(solo->position(), (Vector3{3, 1, -1}));
}

TEST_F(TransformTweensTest, AxisShortcutsLeaveTheOtherAxesFree) {
    Transform* t = Make("t", Vector3{1, 2, 3});
    TweenMoveY(t, 5.0f, 1.0f).SetEase(Ease::Linear);
    TweenLocalMoveZ(t, -3.0f, 1.0f).SetEase(Ease::Linear);
    TweenScaleX(t, 3.0f, 1.0f).SetEase(Ease::Linear);
    // Two tweens write the same position: y is halfway from 2 to 5 and z halfway from 3 to -3. If
    // either wrote back a whole remembered vector, it would undo the other's axis.
    Tick(1, 0.5f);
    EXPECT_EQ(t->position(), (Vector3{1, 3.5f, 0}));
    EXPECT_EQ(t->localScale(), (Vector3{2, 1, 1}));
    Tick(1, 0.5f);
    EXPECT_EQ(t->position(), (Vector3{1, 5, -3}));
    EXPECT_EQ(t->localScale(), (Vector3{3, 1, 1}));
}

TEST_F(TransformTweensTest, UniformScale) {
    Transform* t = Make("t");
    // The delay of 1.25 s and the 0.5 s of shrinking end at 1.75 s. At 1 s the scale is therefore
    // untouched, and at 2 s the overshoot must stop at zero.
    TweenScale(t, 0.0f, 0.5f).SetDelay(1.25f);
    Tick(1, 1.0f);
    EXPECT_EQ(t->localScale(), Vector3::one);
    Tick(1, 1.0f);
    EXPECT_EQ(t->localScale(), Vector3::zero);
}

TEST_F(TransformTweensTest, EulerRotationTurnsEachAxisTheShorterWay) {
    Transform* t = Make("t");
    t->eulerAngles(Vector3{0, 350, 0});
    // From 350 to 10 the shorter way is 20 degrees forward through 360, so halfway lies at the
    // identity. Interpolating the plain numbers would pass 180.
    TweenRotate(t, Vector3{0, 10, 0}, 1.0f).SetEase(Ease::Linear);
    Tick(1, 0.5f);
    EXPECT_LT(Quaternion::Angle(t->rotation(), Quaternion::identity), 0.05f);  // through 0, not 180
    Tick(1, 0.5f);
    EXPECT_LT(Quaternion::Angle(t->rotation(), Quaternion::Euler(0, 10, 0)), 0.05f);

    // Relative: exactly the given turn, a full one included.
    Transform* spinner = Make("spinner");
    // Without SetRelative the shorter way to 360 would be no turn at all. As a relative turn it
    // passes 90 degrees at a quarter of the time and 180 at half.
    TweenLocalRotate(spinner, Vector3{0, 360, 0}, 1.0f).SetEase(Ease::Linear).SetRelative();
    Tick(1, 0.25f);
    EXPECT_LT(Quaternion::Angle(spinner->localRotation(), Quaternion::Euler(0, 90, 0)), 0.05f);
    Tick(1, 0.25f);
    EXPECT_LT(Quaternion::Angle(spinner->localRotation(), Quaternion::Euler(0, 180, 0)), 0.05f);
}

TEST_F(TransformTweensTest, QuaternionRotationTakesTheShorterArc) {
    Transform* t = Make("t");
    // The shorter arc is 90 degrees, with its middle at -45. The longer one would cover 270
    // degrees and be at 135 halfway.
    TweenLocalRotateQuaternion(t, Quaternion::Euler(0, -90, 0), 1.0f).SetEase(Ease::Linear);
    Transform* w = Make("w");
    TweenRotateQuaternion(w, Quaternion::Euler(90, 0, 0), 1.0f).SetEase(Ease::Linear);
    Tick(1, 0.5f);
    EXPECT_LT(Quaternion::Angle(t->localRotation(), Quaternion::Euler(0, -45, 0)), 0.05f);
    EXPECT_LT(Quaternion::Angle(w->rotation(), Quaternion::Euler(45, 0, 0)), 0.05f);
}

TEST_F(TransformTweensTest, PunchSwingsWithinThePunchAndEndsWhereItStarted) {
    struct Case {
        float elasticity;
        bool swingsBack;
    };
    // Elasticity decides whether the swing passes the starting point: at 1 it must go clearly
    // below it, at 0 it may not cross it.
    for (const Case& c : {Case{1.0f, true}, Case{0.0f, false}}) {
        SCOPED_TRACE(c.elasticity);
        Transform* t = Make("t", Vector3{0, 5, 0});
        Tween punch = TweenPunchPosition(t, Vector3{0, 1, 0}, 1.0f, 6, c.elasticity).SetEase(Ease::Linear);
        // Subtracting the starting height of 5 turns the samples into offsets, which can be
        // compared with the punch of 1 directly.
        const std::vector<float> ys = Sample(punch, [t] { return t->localPosition().y - 5.0f; });
        const auto [lo, hi] = std::minmax_element(ys.begin(), ys.end());
        EXPECT_GT(*hi, 0.5f);
        EXPECT_LE(*hi, 1.0f);
        if (c.swingsBack)
            EXPECT_LT(*lo, -0.3f);
        else
            EXPECT_GE(*lo, 0.0f);
        // Compared exactly, since a punch must leave no residue that would add up over repeated
        // punches.
        EXPECT_EQ(t->localPosition(), (Vector3{0, 5, 0}));
    }
    Transform* s = Make("s");
    // Here the shortcut's default arguments and ease apply. The check asks for a scale above 1.1,
    // a modest part of the 0.5 punch.
    Tween punch = TweenPunchScale(s, Vector3{0.5f, 0.5f, 0.5f}, 0.5f);
    const std::vector<float> xs = Sample(punch, [s] { return s->localScale().x; });
    EXPECT_GT(*std::max_element(xs.begin(), xs.end()), 1.1f);
    EXPECT_EQ(s->localScale(), Vector3::one);
}

TEST_F(TransformTweensTest, ShakeStaysWithinItsStrengthAndEndsWhereItStarted) {
    Transform* a = Make("a", Vector3{1, 2, 3});
    Transform* b = Make("b", Vector3{1, 2, 3});
    Tween shakeA = TweenShakePosition(a, 1.0f, 0.5f, 10).SetEase(Ease::Linear);
    // Same start and same arguments as the first shake, so a distance between the two can come
    // only from their separate paths.
    TweenShakePosition(b, 1.0f, 0.5f, 10).SetEase(Ease::Linear);
    float largest = 0.0f, apart = 0.0f;
    // 64 ticks cover the 1 s shake; the limit of 70 leaves a small margin. The second shake has
    // the same length and needs no handle of its own.
    for (int i = 0; i < 70 && shakeA.IsActive(); ++i) {
        Tick(1, 1.0f / 64.0f);
        const Vector3 offset = a->position() - Vector3{1, 2, 3};
        // The strength bounds the length of the whole offset, not each axis alone; the small
        // tolerance allows for float rounding.
        EXPECT_LE(offset.magnitude(), 0.5f + 1e-5f);
        largest = std::max(largest, offset.magnitude());
        apart = std::max(apart, Vector3::Distance(a->position(), b->position()));
    }
    EXPECT_GT(largest, 0.2f);
    EXPECT_GT(apart, 0.05f);  // each shake takes its own path
    EXPECT_EQ(a->position(), (Vector3{1, 2, 3}));
    EXPECT_EQ(b->position(), (Vector3{1, 2, 3}));
}

TEST_F(TransformTweensTest, AMissingTransformLogsAndGivesAnEmptyHandle) {
    LogCapture cap;
    Debug::ResetOnce();
    // A null transform gives back a handle that is simply not active, and the logged message names
    // the shortcut that was called.
    EXPECT_FALSE(TweenMove(nullptr, Vector3::one, 1.0f).IsActive());
    EXPECT_FALSE(TweenShakePosition(nullptr, 1.0f).IsActive());
    EXPECT_TRUE(cap.Contains("TweenMove on a missing transform"));
    EXPECT_TRUE(cap.Contains("TweenShakePosition on a missing transform"));
}

TEST_F(TransformTweensTest, KillTweensAndCompleteTweensFindTheTransformsTweens) {
    Transform* t = Make("t");
    TweenMoveX(t, 4.0f, 1.0f);
    TweenScale(t, 2.0f, 1.0f);
    // Completing by transform needs no tick: both tweens count, and x is at 4 right away.
    EXPECT_EQ(CompleteTweens(t), 2);
    EXPECT_EQ(t->position().x, 4.0f);
    TweenMoveX(t, 0.0f, 1.0f);
    // This tween is killed before any tick, so x stays at 4, and the full second that follows does
    // not move it.
    EXPECT_EQ(KillTweens(t), 1);
    Tick(1, 1.0f);
    EXPECT_EQ(t->position().x, 4.0f);
}

}  // namespace
