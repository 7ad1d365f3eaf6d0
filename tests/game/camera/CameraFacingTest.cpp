// Objects that turn to the main camera: they follow the pose the rig gives the camera in the
// same frame.

#include "CameraTestSupport.h"

#include "game/camera/AlignWithCamera.h"
#include "game/camera/LookCamera.h"

namespace cameratest {
namespace {

using engine::Vector3;

// A flag that is set takes that angle from the camera and adds the offset; a flag that is clear
// leaves the object's own angle alone.
struct AlignCase {
    bool x, y, z;
    Vector3 offset;
};

TEST_F(CameraTest, AlignWithCameraCopiesTheCamerasAnglesOnTheChosenAxes) {
    // The rig turns the camera from (0, 0, 0) towards its preferred (30, 315, 0) every frame.
    auto profile = NewProfile();
    CameraController* rig = MakeRig(profile, {0, 0, -10}, {0, 0, 0});
    // Three different angles, none of them zero, so an axis that is swapped or wrongly overwritten
    // shows up.
    const Vector3 own{10, 20, 30};
    const AlignCase cases[] = {
        {true, true, true, {0, 0, 0}},
        {true, true, false, {0, 0, 0}},
        {false, true, false, {0, 180, 0}},
        {true, false, true, {5, 0, -5}},
    };
    for (const AlignCase& c : cases) {
        engine::GameObject* label = engine::GameObject::Create("Label");
        label->transform()->eulerAngles(own);
        auto* align = label->AddComponent<AlignWithCamera>();
        align->alignOnX = c.x;
        align->alignOnY = c.y;
        align->alignOnZ = c.z;
        align->offset = c.offset;
        Tick(10);
        // Read after the last tick, so the label matches only if it was turned after the rig had
        // moved in that same frame.
        const Vector3 cam = rig->transform()->eulerAngles();
        // With only y chosen and an offset of 180, the label should end at (10, cam.y + 180, 30).
        const Vector3 expected{c.x ? cam.x + c.offset.x : own.x, c.y ? cam.y + c.offset.y : own.y,
                               c.z ? cam.z + c.offset.z : own.z};
        // A sum can pass 360, as 315 + 180 = 495 does, so the two poses are compared by the turn
        // between them and not angle by angle.
        EXPECT_LT(TurnBetween(label->transform()->eulerAngles(), expected), 0.01f)
            << c.x << c.y << c.z << " " << label->transform()->eulerAngles() << " vs " << expected;
        engine::Object::DestroyImmediate(label);
    }
    // The camera was still turning, so a frame-old pose would have missed.
    EXPECT_GT(rig->orientationSpeed.magnitude(), 0.1f);
}

TEST_F(CameraTest, LookCameraFacesTheCameraThenAddsItsOffset) {
    auto profile = NewProfile();
    CameraController* rig = MakeRig(profile, {0, 0, -10}, {0, 0, 0});
    for (const Vector3& offset : {Vector3{0, 0, 0}, Vector3{0, 180, 0}}) {
        engine::GameObject* sprite = engine::GameObject::Create("Sprite");
        sprite->transform()->position({3, 1, 20});
        sprite->AddComponent<LookCamera>()->offset = offset;
        Tick(10);
        // The vector runs from the sprite to the camera, so with no offset the sprite's forward
        // axis points at the camera; the 180 case turns its back to it.
        const Vector3 toCamera = rig->transform()->position() - sprite->transform()->position();
        // The offset is added to the Euler angles before the rotation is built. Multiplying it on
        // as a second rotation can give another pose when the look direction also has pitch.
        const engine::Quaternion expected =
            engine::Quaternion::Euler(engine::Quaternion::LookRotation(toCamera).eulerAngles() + offset);
        EXPECT_LT(engine::Quaternion::Angle(sprite->transform()->rotation(), expected), 0.01f) << offset;
        engine::Object::DestroyImmediate(sprite);
    }
}

// No rig is made here, so there is no camera to read. Both components sit on one object, and the
// 90 degree offset must not be applied by itself either.
TEST_F(CameraTest, WithoutAMainCameraFacingObjectsKeepTheirPose) {
    engine::GameObject* label = engine::GameObject::Create("Label");
    label->transform()->eulerAngles({10, 20, 30});
    label->AddComponent<AlignWithCamera>();
    label->AddComponent<LookCamera>()->offset = {0, 90, 0};
    const engine::Quaternion before = label->transform()->rotation();
    Tick(3);
    EXPECT_EQ(label->transform()->rotation(), before);
}

}  // namespace
}  // namespace cameratest
