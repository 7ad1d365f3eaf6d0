// Shaking: how often a new offset is drawn, its range, its end, and shakes that do nothing.

#include "CameraTestSupport.h"

#include <vector>

namespace cameratest {
namespace {

using engine::Vector3;

class CameraShake : public CameraTest {
protected:
    /// An idle rig at its preferred orientation (it holds its pose unless shaken).
    CameraController* IdleRig(const Vector3& at) {
        auto profile = NewProfile();
        profile->depth = 20;
        return MakeRig(profile, at, {30, 315, 0});
    }
};

TEST_F(CameraShake, DrawsANewOffsetInRangeAboutEverySixtiethOfASecondForItsDuration) {
    const Vector3 rest{0, 0, -10};
    CameraController* rig = IdleRig(rest);
    Tick(5);
    // 0.003 s frames: the shake lasts 34 frames (0.102 s) and draws at each 1/60 s crossed, 6 times.
    rig->Shake(0.1f, 0.3f, 60, 0.025f);
    std::vector<Vector3> draws;
    Vector3 last = rig->posVibration;
    int framesShaking = 0;
    while (rig->timerVibrations > 0.0f && framesShaking < 100) {
        Tick(1, 0.003f);
        ++framesShaking;
        if (rig->posVibration != last) draws.push_back(rig->posVibration);
        last = rig->posVibration;
        // The camera sits at its rest pose plus the smoothed shake.
        EXPECT_LT(MaxDiff(rig->transform()->position(), rest + rig->smoothPosVibration), 1e-4f);
    }
    EXPECT_EQ(framesShaking, 34);
    ASSERT_EQ(draws.size(), 6u);
    for (const Vector3& d : draws) {
        for (int i = 0; i < 3; ++i) {
            EXPECT_LE(std::fabs(d[i]), 0.3f) << d;
        }
        EXPECT_GT(d.magnitude(), 0.0f);
    }
    // Once the time is up the offset's target is zero and the shake dies out.
    Tick(1, 0.003f);
    EXPECT_EQ(rig->posVibration, Vector3::zero);
    Tick(60, 0.003f);
    EXPECT_LT(rig->smoothPosVibration.magnitude(), 1e-3f);
    EXPECT_LT(MaxDiff(rig->transform()->position(), rest), 1e-3f);
}

TEST_F(CameraShake, AShakeWithoutFrequencyOrAmplitudeDoesNothing) {
    struct Case {
        float amplitude, frequence;
    };
    const Case cases[] = {{0.3f, 0.0f}, {0.0f, 60.0f}, {0.0f, 0.0f}};
    for (const Case& c : cases) {
        const Vector3 rest{0, 0, -10};
        CameraController* rig = IdleRig(rest);
        rig->timerFrequencyVibrations = 0.01f;
        rig->Shake(0.5f, c.amplitude, c.frequence, 0.025f);
        Tick(20);
        EXPECT_EQ(rig->posVibration, Vector3::zero) << c.amplitude << " " << c.frequence;
        EXPECT_EQ(rig->timerFrequencyVibrations, 0.0f);
        EXPECT_LT(MaxDiff(rig->transform()->position(), rest), 1e-3f);
        engine::Object::DestroyImmediate(rig->gameObject());
    }
}

TEST_F(CameraShake, ANewShakeReplacesTheRunningOne) {
    CameraController* rig = IdleRig({0, 0, -10});
    rig->Shake(10, 0.3f, 60, 0.025f);
    Tick(5);
    rig->Shake(0.05f, 1.0f, 20, 0.01f);
    EXPECT_FLOAT_EQ(rig->timerVibrations, 0.05f);
    Tick(3);  // 0.06 s: the short shake is over
    EXPECT_LE(rig->timerVibrations, 0.0f);
    Tick();
    EXPECT_EQ(rig->posVibration, Vector3::zero);
}

}  // namespace
}  // namespace cameratest
