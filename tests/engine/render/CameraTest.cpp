// The camera component: projection at the screen's aspect, point conversions and the main
// camera lookup.

#include "support/engine/TestScene.h"

#include "engine/assets/JsonWriter.h"
#include "engine/assets/Prefab.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/input/Screen.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/render/Camera.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace engine {
namespace {

// Returns the largest difference on any one axis, so a single bound covers all three. For (1, 2,
// 3) and (1, 2.5, 3) the result is 0.5.
float MaxDiff(const Vector3& a, const Vector3& b) {
    return std::max({std::fabs(a.x - b.x), std::fabs(a.y - b.y), std::fabs(a.z - b.z)});
}

class CameraComponentTest : public testsupport::SceneTest {
protected:
    // The camera belongs to the object created here, so destroying that object also ends the
    // returned pointer. The default tag keeps a camera from being picked as the tagged main camera
    // unless a test asks for it.
    Camera* MakeCamera(const std::string& name, const Vector3& position = Vector3::zero,
                       const Vector3& euler = Vector3::zero, const std::string& tag = "Untagged") {
        GameObject* go = GameObject::Create(name);
        go->tag(tag);
        go->transform()->position(position);
        go->transform()->eulerAngles(euler);
        return go->AddComponent<Camera>();
    }
};

TEST_F(CameraComponentTest, ProjectsAtTheScreensAspect) {
    Camera* camera = MakeCamera("Camera");
    // The test scene starts with a screen of 540 by 960, which gives an aspect of 0.5625. The
    // pixel positions in the tests below rely on the same size.
    EXPECT_FLOAT_EQ(camera->aspect(), 540.0f / 960.0f);
    EXPECT_EQ(camera->projectionMatrix(), Matrix4x4::Perspective(60, 540.0f / 960.0f, 0.3f, 1000));
    // The aspect follows the screen with no call on the camera: 800 / 400 gives 2.
    Screen::SetSize(800, 400);
    EXPECT_FLOAT_EQ(camera->aspect(), 2.0f);
    camera->orthographic(true);
    camera->orthographicSize(3);
    // The orthographic size is half the view's height, so size 3 spans -3 to 3 vertically and, at
    // aspect 2, -6 to 6 horizontally.
    EXPECT_EQ(camera->projectionMatrix(), Matrix4x4::Ortho(-6, 6, -3, 3, 0.3f, 1000));
}

struct ScreenCase {
    const char* what;
    bool orthographic;
    Vector3 world;
    // x and y are pixels counted from the bottom left; z is the distance ahead of the camera in
    // world units, not a depth buffer value.
    Vector3 screen;
};

TEST_F(CameraComponentTest, WorldPointsLandOnTheirPixels) {
    // A camera at the origin looking down +z; 60° vertically on a 540 × 960 view. At 10 units the
    // view is 2·10·tan 30° high; orthographic size 5 makes it 10 high.
    const float halfHeight = 10 * std::tan(30 * Mathf::Deg2Rad);
    const float halfWidth = halfHeight * 540.0f / 960.0f;
    // In the orthographic rows distance does not move the pixel: 42 units ahead still lands on the
    // corner. In the last row y = -2.5 lies a quarter of the way up from -5 to 5, which is pixel
    // 240 of 960.
    const ScreenCase cases[] = {
        {"centre", false, {0, 0, 10}, {270, 480, 10}},
        {"top edge", false, {0, halfHeight, 10}, {270, 960, 10}},
        {"right edge", false, {halfWidth, 0, 10}, {540, 480, 10}},
        {"bottom-left corner", false, {-halfWidth, -halfHeight, 10}, {0, 0, 10}},
        {"orthographic top right", true, {5 * 540.0f / 960.0f, 5, 42}, {540, 960, 42}},
        {"orthographic quarter", true, {0, -2.5f, 3}, {270, 240, 3}},
    };
    Camera* camera = MakeCamera("Camera");
    for (const ScreenCase& c : cases) {
        camera->orthographic(c.orthographic);
        // The first bound is in pixels and the second in world units, which is why they differ.
        EXPECT_LT(MaxDiff(camera->WorldToScreenPoint(c.world), c.screen), 1e-2f)
            << c.what << ": " << camera->WorldToScreenPoint(c.world);
        EXPECT_LT(MaxDiff(camera->ScreenToWorldPoint(c.screen), c.world), 1e-3f)
            << c.what << ": " << camera->ScreenToWorldPoint(c.screen);
    }
}

TEST_F(CameraComponentTest, ConversionsRoundTripForAMovedAndTurnedCamera) {
    for (bool orthographic : {false, true}) {
        Camera* camera = MakeCamera("Camera", {3, 7, -12}, {25, 320, 10});
        camera->orthographic(orthographic);
        // The centre, a point off the centre and the bottom right corner, each at another
        // distance. An error in handling the sides or the depth would not cancel out in all three.
        for (const Vector3& viewport : {Vector3{0.5f, 0.5f, 20}, Vector3{0.1f, 0.9f, 5}, Vector3{1, 0, 80}}) {
            const Vector3 world = camera->ViewportToWorldPoint(viewport);
            // The point lies that far ahead along the camera's forward axis.
            EXPECT_NEAR(Vector3::Dot(world - camera->transform()->position(), camera->transform()->forward()),
                        viewport.z, 1e-3f);
            EXPECT_LT(MaxDiff(camera->WorldToViewportPoint(world), viewport), 1e-4f) << orthographic;
            // Viewport coordinates run from 0 to 1, so (0.1, 0.9) becomes pixel (54, 864). Screen
            // and viewport conversions must agree on the same world point.
            const Vector3 screen{viewport.x * 540, viewport.y * 960, viewport.z};
            EXPECT_LT(MaxDiff(camera->ScreenToWorldPoint(screen), world), 1e-3f) << orthographic;
        }
        // Removes this turn's camera so that the next turn has the scene to itself.
        Object::DestroyImmediate(camera->gameObject());
    }
}

TEST_F(CameraComponentTest, ScreenRaysStartOnTheNearPlaneAndPassThroughThePixel) {
    for (bool orthographic : {false, true}) {
        Camera* camera = MakeCamera("Camera", {1, 2, 3}, {10, 40, 0});
        camera->orthographic(orthographic);
        const Vector3 pixel{100, 700, 0};
        const Ray ray = camera->ScreenPointToRay(pixel);
        const Transform* t = camera->transform();
        // The part of the offset that lies along the forward axis must equal the near distance.
        // The origin itself may sit to the side, as the pixel is not in the centre.
        EXPECT_NEAR(Vector3::Dot(ray.origin() - t->position(), t->forward()), camera->nearClipPlane(), 1e-4f);
        EXPECT_NEAR(ray.direction().magnitude(), 1.0f, 1e-5f);
        const Vector3 far = camera->ScreenToWorldPoint({pixel.x, pixel.y, 50});
        // The direction has length 1, so the distance to the far point can be used directly as the
        // ray parameter.
        const float along = (far - ray.origin()).magnitude();
        EXPECT_LT(MaxDiff(ray.GetPoint(along), far), 1e-3f) << orthographic;
        // Orthographic rays all run parallel to the forward axis. Perspective rays spread out from
        // the camera, so this holds for them only at the centre of the view.
        if (orthographic) {
            EXPECT_LT(Vector3::Angle(ray.direction(), t->forward()), 0.01f);
        }
        Object::DestroyImmediate(camera->gameObject());
    }
}

TEST_F(CameraComponentTest, MainIsTheFirstEnabledTaggedCameraElseTheFirstEnabled) {
    EXPECT_EQ(Camera::main(), nullptr);
    Camera* plain = MakeCamera("Plain");
    EXPECT_EQ(Camera::main(), plain);
    Camera* tagged = MakeCamera("Tagged", {}, {}, Camera::kMainCameraTag);
    Camera* secondTagged = MakeCamera("Second tagged", {}, {}, Camera::kMainCameraTag);
    // Two cameras carry the tag, and the one created first wins. The untagged camera loses
    // although it is older than both.
    EXPECT_EQ(Camera::main(), tagged);
    tagged->enabled(false);
    EXPECT_EQ(Camera::main(), secondTagged);
    // An inactive object takes its camera out of the choice just as disabling the component does.
    // With no tagged camera left, the untagged one is used.
    secondTagged->gameObject()->SetActive(false);
    EXPECT_EQ(Camera::main(), plain);
    tagged->enabled(true);
    // Enabling the camera again is enough to make it the main one; no tag has to be set a second
    // time.
    EXPECT_EQ(Camera::main(), tagged);
    Object::DestroyImmediate(tagged->gameObject());
    EXPECT_EQ(Camera::main(), plain);
    // The second tagged camera still exists, but its object is inactive, so it is not counted.
    EXPECT_EQ(Camera::allCameras().size(), 1u);
    plain->gameObject()->tag(Camera::kMainCameraTag);
    EXPECT_EQ(Camera::main(), plain);
}

TEST_F(CameraComponentTest, SettingsComeFromSceneDataAndWriteBack) {
    // The scene data names its component by the string "Camera", so the type has to be registered
    // under that name before parsing.
    ASSERT_NE(TypeRegistry::FindComponent("Camera"), nullptr);
    LogCapture cap;
    // The angle, the clip planes and the projection mode differ from the defaults of 60, 0.3, 1000
    // and perspective, so a field that was ignored would show up below.
    auto prefab = Prefab::Parse(R"({ "name": "Cam", "components": [ { "type": "Camera",
        "fieldOfView": 45, "orthographic": true, "orthographicSize": 7.5, "nearClipPlane": 0.5,
        "farClipPlane": 250, "backgroundColor": [0.25, 0.5, 0.75, 1], "clearFlags": "Depth" } ] })",
                                "test/camera.json");
    ASSERT_TRUE(prefab) << cap.Text();
    GameObject* go = prefab->Instantiate();
    ASSERT_NE(go, nullptr);
    // Even when an object comes out, a warning about the data would appear under this prefix, so
    // none is allowed.
    EXPECT_EQ(cap.Count("ASSETS"), 0) << cap.Text();
    Camera* camera = go->GetComponent<Camera>();
    ASSERT_NE(camera, nullptr);
    EXPECT_FLOAT_EQ(camera->fieldOfView(), 45);
    EXPECT_TRUE(camera->orthographic());
    EXPECT_FLOAT_EQ(camera->orthographicSize(), 7.5f);
    EXPECT_FLOAT_EQ(camera->nearClipPlane(), 0.5f);
    EXPECT_FLOAT_EQ(camera->farClipPlane(), 250);
    EXPECT_EQ(camera->backgroundColor(), (Color{0.25f, 0.5f, 0.75f, 1}));
    EXPECT_EQ(camera->clearFlags(), CameraClearFlags::Depth);

    const Json tree = WriteObjectTree(go);
    const std::string text = tree.dump();
    // The enum must be written as its name, not as a number. The search text has no space after
    // the colon because dump() without an indent writes compact JSON.
    EXPECT_NE(text.find("\"clearFlags\":\"Depth\""), std::string::npos) << text;
    EXPECT_NE(text.find("\"farClipPlane\":250"), std::string::npos) << text;
}

}  // namespace
}  // namespace engine
