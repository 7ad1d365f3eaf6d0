// Renderers, lights and render settings made from scene data; headless runs and screenshots.

#include "support/EnvGuard.h"
#include "support/engine/TestScene.h"
#include "tests/engine/platform/PlatformTestSupport.h"
#include "tests/engine/render/RenderTestScene.h"

#include "engine/assets/Assets.h"
#include "engine/assets/Instantiate.h"
#include "engine/assets/Prefab.h"
#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/input/Screen.h"
#include "engine/platform/Application.h"
#include "engine/platform/ApplicationLoop.h"
#include "engine/platform/RunReport.h"
#include "engine/render/BlobShadow.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SceneRenderSettings.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace engine {
namespace {

using namespace render_test;

// Follows render data from JSON to a drawn frame. The fixture writes two material files into a
// scratch folder and makes that folder the asset root, so relative paths in the prefabs resolve
// there. Tests parse and instantiate a prefab, then read back the components, the global render
// settings and the draw counts, or clone an object to see which assets are shared. A second
// fixture runs the whole application headless and judges it by exit code, log and run report.
class RenderDataTest : public testsupport::SceneTest {
protected:
    // The scratch member exists before this body runs. Each ofstream is a temporary that closes at
    // the end of its statement, so both files are complete on disk before anything loads them.
    RenderDataTest() {
        std::filesystem::create_directories(scratch / "materials");
        std::ofstream(scratch / "materials/red.json")
            << R"({ "shader": "builtin:lit", "color": [1, 0, 0, 1], "floats": { "_Cull": 0 } })";
        std::ofstream(scratch / "materials/glass.json")
            << R"({ "shader": "builtin:transparent", "color": [1, 1, 1, 0.5] })";
        Assets::SetRoot(scratch.path());
    }
    ScratchFolder scratch;
};

TEST_F(RenderDataTest, SceneDataBuildsALitFoggySceneThatDraws) {
    LogCapture cap;
    auto prefab = Prefab::Parse(R"({ "name": "Scene", "children": [
        { "name": "Look", "components": [ { "type": "SceneRenderSettings", "fog": true,
            "fogColor": [0.9, 0.8, 0.7, 1], "fogMode": "Linear", "fogStartDistance": 5, "fogEndDistance": 50,
            "ambientLight": [0.3, 0.3, 0.3, 1], "blobShadowStrength": 0.5 } ] },
        { "name": "Sun", "transform": { "euler": [50, 30, 0] },
          "components": [ { "type": "Light", "color": [1, 0.9, 0.8, 1], "intensity": 0.75 } ] },
        { "name": "Camera", "transform": { "position": [0, 2, -8] }, "components": [ { "type": "Camera" } ] },
        { "name": "Box", "components": [
            { "type": "MeshFilter", "mesh": { "asset": "builtin:cube" } },
            { "type": "MeshRenderer", "materials": [ { "asset": "materials/red.json" }, { "asset": "materials/glass.json" } ],
              "castShadows": true, "receiveShadows": false },
            { "type": "BlobShadow", "radius": 0.75, "strength": 0.5 } ] }
    ] })",
                                "test/scene.json");
    ASSERT_TRUE(prefab) << cap.Text();
    GameObject* root = prefab->Instantiate();
    ASSERT_NE(root, nullptr);
    // The capture was opened before parsing, so messages from both the parse and the instantiation
    // would count here.
    EXPECT_EQ(cap.Count("ASSETS"), 0) << cap.Text();

    EXPECT_TRUE(RenderSettings::fog());
    EXPECT_EQ(RenderSettings::fogMode(), FogMode::Linear);
    EXPECT_EQ(RenderSettings::fogColor(), (Color{0.9f, 0.8f, 0.7f, 1}));
    EXPECT_FLOAT_EQ(RenderSettings::fogEndDistance(), 50);
    EXPECT_EQ(RenderSettings::ambientLight(), (Color{0.3f, 0.3f, 0.3f, 1}));
    EXPECT_FLOAT_EQ(RenderSettings::blobShadowStrength(), 0.5f);
    ASSERT_NE(Light::main(), nullptr);
    EXPECT_FLOAT_EQ(Light::main()->intensity(), 0.75f);
    EXPECT_EQ(Light::main()->color(), (Color{1, 0.9f, 0.8f, 1}));

    MeshRenderer* box = root->transform()->Find("Box")->gameObject()->GetComponent<MeshRenderer>();
    ASSERT_NE(box, nullptr);
    // The data gives two materials to a cube with a single sub-mesh on purpose: both slots must be
    // kept, although the frame below draws only the first.
    ASSERT_EQ(box->materialCount(), 2);
    EXPECT_EQ(box->sharedMaterials()[0]->color(), Color::red);
    EXPECT_FLOAT_EQ(box->sharedMaterials()[0]->GetFloat("_Cull"), 0);
    EXPECT_TRUE(box->sharedMaterials()[1]->isTransparent());
    EXPECT_TRUE(box->castShadows());
    EXPECT_FALSE(box->receiveShadows());
    EXPECT_FLOAT_EQ(box->GetComponent<BlobShadow>()->radius, 0.75f);
    EXPECT_EQ(box->GetComponent<MeshFilter>()->sharedMesh().path(), "builtin:cube");

    // The engine's own render system draws it, with no setup.
    RenderSystem* render = RenderSystem::current();
    ASSERT_NE(render, nullptr);
    // One frame is enough to draw. The box doesn't receive shadows and no other renderer is there
    // to catch its blob, so the draw count is the cube's alone.
    engine.Tick(1.0f / 60.0f);
    EXPECT_EQ(render->lastFrame().drawCalls, 1) << "the cube has one sub-mesh; the second slot draws nothing";
    EXPECT_TRUE(box->isVisible());
    EXPECT_EQ(RenderSystem::Of(engine), render);
}

TEST_F(RenderDataTest, ClonesShareAssetsUntilTheyAskForTheirOwn) {
    auto prefab = Prefab::Parse(R"({ "name": "Box", "components": [
            { "type": "MeshFilter", "mesh": { "asset": "builtin:cube" } },
            { "type": "MeshRenderer", "materials": [ { "asset": "materials/red.json" } ], "castShadows": true } ] })",
                                "test/box.json");
    ASSERT_TRUE(prefab);
    GameObject* original = prefab->Instantiate();
    // Asking for material() and mesh() first gives the original its own copies. The clone is
    // therefore compared with those copies, not with the assets named in the prefab.
    Material* originalCopy = original->GetComponent<MeshRenderer>()->material();
    Mesh* originalMesh = original->GetComponent<MeshFilter>()->mesh();
    GameObject* clone = Instantiate(original);
    MeshRenderer* r = clone->GetComponent<MeshRenderer>();
    MeshFilter* f = clone->GetComponent<MeshFilter>();
    EXPECT_TRUE(r->castShadows());
    // The clone starts out drawing what the original draws ...
    EXPECT_EQ(r->sharedMaterial().get(), originalCopy);
    EXPECT_EQ(f->sharedMesh().get(), originalMesh);
    // Ownership must not be cloned along with the pointer. If the clone counted itself as owner,
    // its mesh() would hand back the original's mesh and edits to one would show in both.
    EXPECT_FALSE(f->ownsMesh());
    // ... and gets copies of its own when it asks.
    Material* own = r->material();
    EXPECT_NE(own, originalCopy);
    own->color(Color::blue);
    // Red comes from the material file; had the two still shared a material, the blue set on the
    // clone would show here.
    EXPECT_EQ(originalCopy->color(), Color::red);
    Mesh* mesh = f->mesh();
    EXPECT_NE(mesh, originalMesh);
    EXPECT_EQ(mesh->vertexCount(), originalMesh->vertexCount());
    EXPECT_NE(mesh->instanceId(), originalMesh->instanceId());
    // The original's mesh is itself a copy, so the suffix is added to a name that already carries
    // one.
    EXPECT_EQ(mesh->name, originalMesh->name + " Instance");
}

// Uses the plain test base instead of SceneTest, because RunApplication hands its callback the
// Engine to fill. The folder receives the screenshot and report paths.
class HeadlessScreenshotTest : public ::testing::Test {
protected:
    ScratchFolder scratch;
};

TEST_F(HeadlessScreenshotTest, AHeadlessRunWithoutOpenGLSaysItHasNoImage) {
    // Headless screenshots draw offscreen; without a GL library for it, no image can be made.
    testsupport::EnvGuard noGl("SDL_VIDEO_EGL_DRIVER", "/nonexistent/libEGL.so");
    LaunchOptions o;
    o.headless = true;
    // The run ends by itself after three frames, which fixes the counters checked at the end.
    o.frames = 3;
    o.screenshotPath = scratch / "shot.png";
    o.reportPath = scratch / "report.json";
    LogCapture cap;
    // The callback fills the scene before the first frame: all three frames must see the camera
    // and the cube for the draw count to reach 3.
    const int code = RunApplication(o, [](Engine&) {
        MakeCamera();
        MakeCube("Cube", Vector3::zero, MakeMaterial("builtin:lit", Color::white));
    });
    EXPECT_EQ(code, 1) << "the platform reports the missing screenshot";
    EXPECT_TRUE(
        cap.Contains("this run draws without OpenGL (headless, or no GL context could be made), so there is "
                     "no image to save"))
        << cap.Text();
    EXPECT_FALSE(std::filesystem::exists(o.screenshotPath));
    // The counters are sums over the run: 3 frames with one cube each give 3 draw calls. The
    // frames still count although the run returns 1 for the missing image.
    EXPECT_EQ(RunReport::GetCounter("render.frames"), 3.0);
    EXPECT_EQ(RunReport::GetCounter("render.drawCalls"), 3.0);
    EXPECT_EQ(RunReport::GetString("render.backend"), "null");
}

}  // namespace
}  // namespace engine
