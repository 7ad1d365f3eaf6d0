// The shipped camera profiles and the rig as scene data describe it.

#include "CameraTestSupport.h"

#include "engine/assets/Assets.h"
#include "engine/assets/Prefab.h"

#include <string>

namespace cameratest {
namespace {

using engine::Vector3;

// Both profile tests loop over this list, so a profile that is not named here gets neither the
// load check nor the framing check.
const char* const kShippedProfiles[] = {"camera/printing.json", "camera/flight.json", "camera/gates.json",
                                        "camera/ending.json", "camera/bonus.json"};

/// Moves its object along +z at flight speed while climbing and diving.
class FlyingHead : public engine::GameBehaviour {
public:
    // The position is computed from absolute time, not added up frame by frame: height swings
    // between -4 and 4 with a period of 2 s while z grows by 10 a second. At t = 0.5 the head is
    // at y 4, z 5.
    void Update() override {
        const float t = engine::Time::time;
        transform()->position({0, 4.0f * std::sin(t * engine::Mathf::PI), 10.0f * t});
    }
};

TEST_F(CameraTest, EveryShippedProfileLoadsCleanly) {
    // The capture has to exist before the first load, so that the count after the loop covers the
    // messages of all the files.
    engine::LogCapture cap;
    for (const char* path : kShippedProfiles) {
        engine::Asset<CameraProfile> profile = engine::Assets::Load<CameraProfile>(path);
        ASSERT_TRUE(profile) << path;
        EXPECT_LT(profile->depth, 50.0f) << path;  // every file sets its own framing
        EXPECT_EQ(profile->axis, CameraProfile::FovOrientation::HORIZONTAL) << path;
    }
    EXPECT_EQ(cap.Count("ASSETS"), 0) << cap.Text();
}

TEST_F(CameraTest, EveryShippedProfileKeepsAClimbingAndDivingStripInView) {
    for (const char* path : kShippedProfiles) {
        engine::Asset<CameraProfile> profile = engine::Assets::Load<CameraProfile>(path);
        ASSERT_TRUE(profile) << path;
        // Time runs on from one profile to the next. A pass takes 600 frames of 0.02 s, so the
        // next head leaves the origin on its first update for a point about 120 units further
        // along z, and the settling frames have to absorb that jump.
        CameraController* rig = MakeRig(profile, {0, 8, -20}, {20, 330, 0});
        auto* camera = rig->GetComponent<engine::Camera>();
        engine::GameObject* head = engine::GameObject::Create("Head");
        head->AddComponent<FlyingHead>();
        rig->Track(head->transform());
        Tick(100);  // settle
        // The bounds start inverted, so the first frame replaces both.
        float lowest = 1, highest = 0;
        for (int frame = 0; frame < 500; ++frame) {
            Tick();
            const Vector3 v = camera->WorldToViewportPoint(head->transform()->position());
            // The depth is checked first because a point behind the camera can still project to x
            // and y values inside the view.
            ASSERT_GT(v.z, camera->nearClipPlane()) << path << " frame " << frame;
            ASSERT_GT(v.x, 0.1f) << path << " frame " << frame;
            ASSERT_LT(v.x, 0.9f) << path << " frame " << frame;
            ASSERT_GT(v.y, 0.1f) << path << " frame " << frame;
            ASSERT_LT(v.y, 0.9f) << path << " frame " << frame;
            // Only the extremes are kept, and the check after the loop takes their midpoint: 0.2
            // and 0.6 give 0.4. Single frames may therefore show the head above the centre.
            lowest = std::min(lowest, v.y);
            highest = std::max(highest, v.y);
        }
        // The head sits in the lower half of the portrait view, leaving the path ahead in sight.
        EXPECT_LT((lowest + highest) / 2, 0.5f) << path;
        // The camera is behind and above the head.
        EXPECT_LT(rig->transform()->position().z, head->transform()->position().z) << path;
        // World height 0 is the middle of the head's swing, so this compares the camera with the
        // middle of the path, not with the head's height at this instant.
        EXPECT_GT(rig->transform()->position().y, 0.0f) << path;
        engine::Object::DestroyImmediate(rig->gameObject());
        engine::Object::DestroyImmediate(head);
    }
}

// Covers the way from JSON to a running rig: the reference to "Head" must resolve to the sibling
// in this instance, and the rig must register itself as main during Instantiate, since those
// checks run before any frame.
TEST_F(CameraTest, SceneDataBuildsAWorkingRig) {
    const char* text = R"({
      "name": "Rig",
      "children": [
        { "name": "Head", "transform": { "position": [0, 1, 40] } },
        { "name": "Main Camera", "tag": "MainCamera",
          "transform": { "position": [0, 10, -20], "euler": [24, 324, 0] },
          "components": [
            { "type": "Camera", "fieldOfView": 50, "farClipPlane": 400, "backgroundColor": [0.2, 0.3, 0.4, 1],
              "clearFlags": "SolidColor" },
            { "type": "CameraController", "profile": { "asset": "camera/flight.json" },
              "targets": [ { "ref": "Head" } ], "positions": [ [1, 2, 3] ] }
          ] }
      ]
    })";
    engine::LogCapture cap;
    auto prefab = engine::Prefab::Parse(text, "test/rig.json");
    ASSERT_TRUE(prefab) << cap.Text();
    engine::GameObject* root = prefab->Instantiate();
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(cap.Count("ASSETS"), 0) << cap.Text();

    CameraController* rig = root->GetComponentInChildren<CameraController>();
    ASSERT_NE(rig, nullptr);
    EXPECT_EQ(CameraController::main.get(), rig);
    EXPECT_EQ(engine::Camera::main(), rig->controlledCamera.get());
    ASSERT_TRUE(rig->profile);
    EXPECT_EQ(rig->profile.path(), "camera/flight.json");
    EXPECT_EQ(rig->firstProfile, rig->profile);
    ASSERT_EQ(rig->targets.size(), 1u);
    EXPECT_EQ(rig->targets[0].get(), root->transform()->Find("Head"));
    ASSERT_EQ(rig->positions.size(), 1u);
    EXPECT_EQ(rig->positions[0], (Vector3{1, 2, 3}));
    EXPECT_FLOAT_EQ(rig->smoothFOV, 50.0f);  // the camera's own on wake
    EXPECT_FLOAT_EQ(rig->controlledCamera->farClipPlane(), 400.0f);

    // Tracking the head and the point, the look point settles on the middle of the two.
    Tick(300);
    // The middle is taken per axis from (0, 1, 40) and (1, 2, 3), which gives z = (40 + 3) / 2 =
    // 21.5. Neither of them moves, so no lead shifts the result.
    EXPECT_LT(MaxDiff(rig->lookPoint, {0.5f, 1.5f, 21.5f}), 1e-2f) << rig->lookPoint;
}

}  // namespace
}  // namespace cameratest
