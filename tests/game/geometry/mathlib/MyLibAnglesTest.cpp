#include "GeometryTestUtil.h"
#include "support/engine/TestScene.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "game/geometry/mathlib/MyLib.h"

#include <gtest/gtest.h>

#include <cmath>

using engine::Engine;
using engine::GameObject;
using engine::Quaternion;
using engine::Transform;
using engine::Vector3;
using geometrytest::Near;

namespace {

struct AngleCase {
    float input, expected;
};

TEST(MyLibAngles, NormalizeAngle360WrapsInto0To360) {
    const AngleCase cases[] = {
        {-90, 270},
        {0, 0},
        {360, 0},
        {720, 0},
        {180, 180},
        {540, 180},
        {-180, 180},
        {181, 181},
        {359.5f, 359.5f},
        {450, 90},
        {-450, 270},
        {-720, 0},
        // The wrap of a tiny negative angle rounds to 360; the folds turn it into 0.
        {-1e-6f, 0},
    };
    for (const AngleCase& c : cases)
        EXPECT_FLOAT_EQ(MyLib::NormalizeAngle360(c.input), c.expected)
            << "NormalizeAngle360(" << c.input << ")";
}

TEST(MyLibAngles, NormalizeAngle180KeepsHalfTurnsPositive) {
    const AngleCase cases[] = {
        {540, 180}, {180, 180}, {-180, 180}, {190, -170}, {-190, 170},
        {270, -90}, {360, 0},   {-90, -90},  {45, 45},    {-1e-6f, 0},
    };
    for (const AngleCase& c : cases)
        EXPECT_FLOAT_EQ(MyLib::NormalizeAngle180(c.input), c.expected)
            << "NormalizeAngle180(" << c.input << ")";
}

TEST(MyLibAngles, DeltaAngleIsTheShortestSignedTurnPerAxis) {
    struct Case {
        Vector3 current, target, expected;
    };
    const Case cases[] = {
        {{350, 0, 0}, {10, 0, 0}, {20, 0, 0}},       {{10, 0, 0}, {350, 0, 0}, {-20, 0, 0}},
        {{0, 0, 0}, {0, 180, 0}, {0, 180, 0}},       {{0, 0, 0}, {0, 0, -180}, {0, 0, 180}},
        {{90, 720, 45}, {-90, 0, 405}, {180, 0, 0}}, {{30, -30, 100}, {60, 30, -100}, {30, 60, 160}},
    };
    for (const Case& c : cases)
        EXPECT_TRUE(Near(MyLib::DeltaAngle(c.current, c.target), c.expected, 1e-4f))
            << c.current << " -> " << c.target;
}

TEST(MyLibAngles, ClampAngleClampsOntoACircularArc) {
    struct Case {
        float angle, min, max, expected;
    };
    const Case cases[] = {
        {-30, 20, 60, 20},    // negative input below the arc: nearer end lo, kept in -180..180
        {100, 300, 60, 60},   // arc crossing 0, hi nearer
        {350, 300, 60, 350},  // inside an arc crossing 0: unchanged
        {40, 20, 60, 40},     // inside
        {10, 20, 60, 20},     // just below
        {200, 20, 60, 60},    // 140 from hi, 180 from lo: hi nearer
        {225, 0, 90, 90},     // 135 from both: hi on a tie
        {270, 200, 260, 260},  {-90, 200, 260, -100},  // same arc, negative input: 260 comes back as -100
        {-10, -30, 30, -10},                           // inside, negative input stays as given
        {-200, 100, 200, 160},  // inside, but a negative input is still brought into -180..180
        {400, 20, 60, 400},     // wraps to 40, inside: the input itself comes back
        {-100, 0, 90, 0},      {250, 300, 60, 300},
    };
    for (const Case& c : cases) {
        EXPECT_FLOAT_EQ(MyLib::ClampAngle(c.angle, c.min, c.max), c.expected)
            << "ClampAngle(" << c.angle << ", " << c.min << ", " << c.max << ")";
    }
}

TEST(MyLibAngles, FromToRotationIsTheTurnAppliedAfterStart) {
    const Quaternion start = Quaternion::Euler(90, 0, 0);
    const Quaternion end = Quaternion::Euler(0, 90, 30);
    const Quaternion delta = MyLib::FromToRotation(start, end);
    EXPECT_LT(Quaternion::Angle(start * delta, end), 1e-2f);
    // The two rotations do not commute, so the other order would not reach end.
    EXPECT_GT(Quaternion::Angle(delta * start, end), 1.0f);

    const Quaternion yaw = MyLib::FromToRotation(Quaternion::Euler(0, 30, 0), Quaternion::Euler(0, 90, 0));
    EXPECT_LT(Quaternion::Angle(yaw, Quaternion::Euler(0, 60, 0)), 1e-2f);
}

class MyLookAtTest : public testsupport::SceneTest {
protected:
    Transform* t = GameObject::Create("looker")->transform();
};

TEST_F(MyLookAtTest, PointsForwardAtTheTarget) {
    MyLib::MyLookAt(t, Vector3{10, 0, 0});
    EXPECT_TRUE(Near(t->forward(), Vector3{1, 0, 0}));
    EXPECT_TRUE(Near(t->up(), Vector3{0, 1, 0}));  // a turn about up only
}

TEST_F(MyLookAtTest, TakesTheSmallestTurnEvenStraightUp) {
    // A look-rotation would be undefined here; the smallest turn is a quarter turn about -x.
    MyLib::MyLookAt(t, Vector3{0, 10, 0});
    EXPECT_TRUE(Near(t->forward(), Vector3{0, 1, 0}));
    EXPECT_TRUE(Near(t->right(), Vector3{1, 0, 0}));
}

TEST_F(MyLookAtTest, PointsAnyLocalAxisFromAnyPose) {
    t->position(Vector3{1, 2, 3});
    t->rotation(Quaternion::Euler(20, 40, 60));
    const Vector3 target{-4, 7, 0};
    MyLib::MyLookAt(t, target, Vector3::up);
    EXPECT_TRUE(Near(t->up(), (target - Vector3{1, 2, 3}).normalized()));
    EXPECT_TRUE(Near(t->position(), Vector3{1, 2, 3}));
}

TEST_F(MyLookAtTest, LeavesTheTransformAloneWhenThereIsNothingToDo) {
    const Quaternion before = Quaternion::Euler(10, 20, 30);
    t->position(Vector3{5, 5, 5});
    t->rotation(before);
    MyLib::MyLookAt(t, Vector3{5, 5, 5.000005f});  // closer than 1e-5
    EXPECT_LT(Quaternion::Angle(t->rotation(), before), 1e-3f);
    MyLib::MyLookAt(t, Vector3{5, 5, 5} + t->forward() * 3.0f);  // already looking there
    EXPECT_LT(Quaternion::Angle(t->rotation(), before), 1e-2f);
}

}  // namespace
