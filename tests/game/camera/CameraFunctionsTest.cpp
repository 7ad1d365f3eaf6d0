// The rig's angle, aim, align-factor and field-of-view functions.

#include "CameraTestSupport.h"

namespace cameratest {
namespace {

using engine::Vector2;
using engine::Vector3;

struct ClampCase {
    float angle, min, max, expected;
};

// An angle counts as inside when some full turn of it lies on the arc from min to max; otherwise
// the bound that is the shorter turn away wins. For 100 on -20..20 the bounds are 120 and 80
// degrees away, giving 20. For 205 on 10..40 both are 165 away, and the tie goes to max.
TEST(CameraClampAngle, ClampsOntoTheArcAndKeepsTheInputWhenInside) {
    const ClampCase cases[] = {
        {350, -20, 20, 350},   // inside a range through 0°
        {-30, -20, 20, -20},   // negative input: result in -180..180
        {100, -20, 20, 20},    // nearer bound
        {10, -20, 20, 10},     //
        {-10, -20, 20, -10},   //
        {45, 0, 0, 45},        // equal bounds never clamp
        {400, 10, 10, 400},    // nor wrap the input
        {370, 0, 20, 370},     // inside: the input as given
        {50, 10, 40, 40},      //
        {5, 10, 40, 10},       //
        {205, 10, 40, 40},     // as far from both bounds: max
        {-200, 10, 40, 40},    // 160 is nearer to 40
        {-190, 90, 200, 170},  // inside, negative: folded into -180..180
        {-100, 10, 40, 10},    // 260 is nearer to 10 (-100 wraps to 260)
    };
    for (const ClampCase& c : cases)
        EXPECT_FLOAT_EQ(CameraController::ClampAngle(c.angle, c.min, c.max), c.expected)
            << "ClampAngle(" << c.angle << ", " << c.min << ", " << c.max << ")";
}

// One input with its reading in each of the two ranges.
struct NormalizeCase {
    float angle, expected360, expected180;
};

// The first range includes 0 and excludes 360; the second excludes -180 and includes 180, which is
// why -180 is expected as 180. Inputs more than one turn out, such as 720.5, have to wrap fully.
TEST(CameraNormalizeAngle, WrapsInto0To360AndMinus180To180) {
    const NormalizeCase cases[] = {
        {-90, 270, -90},  {360, 0, 0},      {720.5f, 0.5f, 0.5f}, {180, 180, 180},
        {-180, 180, 180}, {190, 190, -170}, {540, 180, 180},      {-1e-7f, 0, 0},
    };
    for (const NormalizeCase& c : cases) {
        const float r360 = CameraController::NormalizeAngle360(c.angle);
        EXPECT_NEAR(r360, c.expected360, 1e-4f) << c.angle;
        // Adding 360 to -1e-7f rounds to exactly 360 in float, so a single wrap is not enough to
        // keep the result below the upper end.
        EXPECT_LT(r360, 360.0f) << c.angle;
        EXPECT_NEAR(CameraController::NormalizeAngle180(c.angle), c.expected180, 1e-4f) << c.angle;
    }
}

// A pair of matching angles for one screen size; each row is checked in both directions.
struct FovCase {
    int width, height;
    float vertical, horizontal;
};

// The half angles are tied by tan(horizontal / 2) = tan(vertical / 2) * width / height. At
// 1000x500 a vertical 90 gives 1 * 2 = 2, whose arctangent is 63.43, so the horizontal angle is
// 126.87.
TEST(CameraFovConversion, FollowsTheAspectRatio) {
    const FovCase cases[] = {
        {500, 500, 60.0f, 60.0f},       {1000, 500, 90.0f, 126.869898f}, {1000, 500, 53.130102f, 90.0f},
        {540, 960, 121.284493f, 90.0f}, {540, 960, 60.0f, 35.983398f},
    };
    for (const FovCase& c : cases) {
        // No camera is passed to the conversions, so the aspect ratio comes from the screen and
        // must be set before either call.
        engine::Screen::SetSize(c.width, c.height);
        EXPECT_NEAR(CameraController::GetVerticalFOV(c.horizontal, nullptr), c.vertical, 1e-3f)
            << c.width << "x" << c.height;
        EXPECT_NEAR(CameraController::GetHorizontalFOV(c.vertical, nullptr), c.horizontal, 1e-3f)
            << c.width << "x" << c.height;
    }
}

// Angles are pitch, yaw and roll in x, y and z; factor.x acts on the pitch and factor.y on the
// yaw.
struct LookAtCase {
    const char* what;
    Vector3 current, from, to;
    bool freezeX, freezeY;
    Vector2 factor;
    Vector3 expected;
};

// The factor blends unit directions, not angles. For factor 2 from (0, 0, 1) towards (0.707, 0,
// 0.707) the blend is (1.414, 0, 0.414), a yaw of 73.675 and not 90. Looking down is a positive
// pitch, and looking up 45 degrees is expected as 315. A negative factor acts like 0.
TEST(CameraEulerAngleLookAt, AimsByTheFactorOnFreeAxesAndKeepsTheRoll) {
    const LookAtCase cases[] = {
        {"yaw straight at", {10, 0, 5}, {0, 0, 0}, {10, 0, 10}, false, false, {1, 1}, {0, 45, 5}},
        {"pitch straight at", {0, 0, 0}, {0, 0, 0}, {0, -10, 10}, false, false, {1, 1}, {45, 0, 0}},
        {"from elsewhere", {0, 0, 0}, {5, 0, -5}, {5, 10, 5}, false, false, {1, 1}, {315, 0, 0}},
        {"pitch frozen", {12, 0, 0}, {0, 0, 0}, {10, -10, 0}, true, false, {1, 1}, {12, 90, 0}},
        {"yaw frozen", {0, 7, 0}, {0, 0, 0}, {10, 0, 10}, false, true, {1, 1}, {0, 7, 0}},
        {"factor 0 turns nothing", {0, 0, 0}, {0, 0, 0}, {10, 0, 10}, false, false, {0, 0}, {0, 0, 0}},
        {"negative factor turns nothing",
         {0, 0, 0},
         {0, 0, 0},
         {10, 0, 10},
         false,
         false,
         {-1, -2},
         {0, 0, 0}},
        {"half factor turns half way",
         {0, 0, 0},
         {0, 0, 0},
         {10, 0, 10},
         false,
         false,
         {1, 0.5f},
         {0, 22.5f, 0}},
        {"factor 2 turns past", {0, 0, 0}, {0, 0, 0}, {10, 0, 10}, false, false, {1, 2}, {0, 73.67505f, 0}},
    };
    for (const LookAtCase& c : cases) {
        const Vector3 r =
            CameraController::GetEulerAngleLookAt(c.current, c.from, c.to, c.freezeX, c.freezeY, c.factor);
        EXPECT_LT(MaxDiff(r, c.expected), 1e-3f) << c.what << ": " << r;
    }
}

// currentAngle holds pitch in x and yaw in y; cameraYaw turns the rig itself and so decides what
// counts as left and right.
struct AlignCase {
    const char* what;
    float cameraYaw;
    Vector2 currentAngle;
    Vector3 speed;
    Vector2 expected;
};

// The motion picks the limit: up the low pitch, down the high pitch, right the high yaw, left the
// low yaw. The factor is scaled by the distance to that limit over the half range, held within
// 0..1. Moving up at pitch 25 gives (25 - 20) / 10 = 0.5, so 2 becomes 1; at 35 the ratio 1.5 is
// capped and 2 stays.
TEST_F(CameraTest, AlignFactorWeakensTowardsTheLimitOnTheSideOfTheMotion) {
    // Pitch limits 20..40 (middle 30, half range 10), yaw limits -60..-30 (middle -45, half 15).
    const Vector2 angleMin{20, -60}, angleMax{40, -30}, target{2, 4};
    const AlignCase cases[] = {
        {"no motion", 0, {25, -50}, {0, 0, 0}, {2, 4}},
        {"up, half way to the low pitch limit", 0, {25, -45}, {0, 1, 0}, {1, 4}},
        {"up, at the low pitch limit", 0, {20, -45}, {0, 1, 0}, {0, 4}},
        {"up, on the far side of the middle", 0, {35, -45}, {0, 1, 0}, {2, 4}},
        {"down, half way to the high pitch limit", 0, {35, -45}, {0, -1, 0}, {1, 4}},
        {"right, half way to the high yaw limit", 0, {30, -37.5f}, {1, 0, 0}, {2, 2}},
        {"right, the same yaw read in 0..360", 0, {30, 322.5f}, {1, 0, 0}, {2, 2}},
        {"left, half way to the low yaw limit", 0, {30, -52.5f}, {-1, 0, 0}, {2, 2}},
        {"left, past the low yaw limit", 0, {30, -70}, {-1, 0, 0}, {2, 0}},
        // Yawed 90° the camera's right is world -z: world +z motion is leftwards on screen.
        {"camera's own axes", 90, {30, -52.5f}, {0, 0, 1}, {2, 2}},
        {"camera's own axes, other side", 90, {30, -52.5f}, {0, 0, -1}, {2, 4}},
    };
    CameraController* rig = MakeRig({});
    for (const AlignCase& c : cases) {
        // Only the axes of the rig's transform matter here, because the angle to weigh is passed
        // in separately. One rig without a profile can therefore serve all the rows.
        rig->transform()->eulerAngles({0, c.cameraYaw, 0});
        const Vector2 r = rig->GetAlignFactor(target, c.currentAngle, c.speed, angleMin, angleMax);
        EXPECT_NEAR(r.x, c.expected.x, 1e-4f) << c.what;
        EXPECT_NEAR(r.y, c.expected.y, 1e-4f) << c.what;
    }
}

// Equal limits leave a half range of 0, which cannot be divided by. The angle lies well away from
// both limits and the motion is diagonal, so a factor that was still scaled would show on either
// axis.
TEST_F(CameraTest, AlignFactorIsUnchangedWhenTheLimitsAreEqual) {
    CameraController* rig = MakeRig({});
    const Vector2 r = rig->GetAlignFactor({3, 5}, {10, 10}, {4, -4, 0}, {30, -45}, {30, -45});
    EXPECT_FLOAT_EQ(r.x, 3.0f);
    EXPECT_FLOAT_EQ(r.y, 5.0f);
}

// The bounds are in degrees, and boxDiagonal is the size of the tracked set in world units.
struct GetFovCase {
    const char* what;
    bool orthographic;
    CameraProfile::FovOrientation axis;
    float fieldOfView, targetsSizeFactor, minV, maxV, minH, maxH;
    float boxDiagonal;
    float expected;
};

TEST_F(CameraTest, GetFovConvertsClampsAndWidensOrthographicCamerasOnly) {
    using Axis = CameraProfile::FovOrientation;
    const GetFovCase cases[] = {
        {"perspective ignores the set's size", false, Axis::VERTICAL, 60, 1, 0, 179, 0, 179, 10, 60},
        {"orthographic widens by percent per unit", true, Axis::VERTICAL, 5, 2, 0, 179, 0, 179, 10, 6},
        {"orthographic, empty box", true, Axis::VERTICAL, 5, 2, 0, 179, 0, 179, 0, 5},
        {"horizontal angle made vertical", false, Axis::HORIZONTAL, 90, 1, 0, 179, 0, 179, 0, 121.284493f},
        {"vertical upper bound", false, Axis::HORIZONTAL, 90, 1, 0, 100, 0, 179, 0, 100},
        {"vertical lower bound", false, Axis::VERTICAL, 60, 1, 70, 179, 0, 179, 0, 70},
        {"horizontal upper bound", false, Axis::VERTICAL, 100, 1, 0, 179, 0, 60, 0, 91.492845f},
        {"horizontal lower bound", false, Axis::VERTICAL, 20, 1, 0, 179, 60, 179, 0, 91.492845f},
    };
    // One profile and one rig serve all the rows. Each row writes every field it depends on, so
    // nothing carries over from the row before.
    auto profile = NewProfile();
    CameraController* rig = MakeRig(profile);
    auto* camera = rig->GetComponent<engine::Camera>();
    for (const GetFovCase& c : cases) {
        camera->orthographic(c.orthographic);
        profile->axis = c.axis;
        profile->fieldOfView = c.fieldOfView;
        profile->targetsSizeFactor = c.targetsSizeFactor;
        profile->minVerticalFOV = c.minV;
        profile->maxVerticalFOV = c.maxV;
        profile->minHorizontalFOV = c.minH;
        profile->maxHorizontalFOV = c.maxH;
        rig->minTargetsPosition = {0, 0, 0};
        // The factors 0.6 and 0.8 make the diagonal exactly boxDiagonal: 10 gives a box of (0, 6,
        // 8). The corners are written straight into the rig, so GetFOV can be checked without
        // targets or a frame.
        rig->maxTargetsPosition = {0, c.boxDiagonal * 0.6f, c.boxDiagonal * 0.8f};
        EXPECT_NEAR(rig->GetFOV(), c.expected, 1e-3f) << c.what;
    }
}

}  // namespace
}  // namespace cameratest
