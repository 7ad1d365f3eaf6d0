// The render system on the null back end (no GPU): what is drawn, culled, sorted, uploaded and
// counted is the same as with OpenGL, so it is tested here without a window.

#include "support/engine/TestScene.h"
#include "tests/engine/render/RenderTestScene.h"

#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/input/Screen.h"
#include "engine/platform/RunReport.h"
#include "engine/render/BlobShadow.h"
#include "engine/render/Graphics.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderSystem.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace engine {
namespace {

using namespace render_test;

/// A scene without a window: its render system draws into the null back end.
class RenderNullTest : public testsupport::SceneTest {
protected:
    /// The renderers of the last frame's draw list, in drawing order (shadows skipped).
    std::vector<Renderer*> DrawOrder() const {
        // Entries can be null, since meshes drawn through Graphics have no renderer behind them.
        std::vector<Renderer*> out;
        for (const DrawRecord& r : render.lastDrawList())
            if (!r.shadow) out.push_back(r.renderer.get());
        return out;
    }

    // The base fixture is constructed before this member, so the scene and its render system
    // already exist when the reference is bound.
    RenderSystem& render = *scene.render();
    std::shared_ptr<Material> white = MakeMaterial("builtin:lit", Color::white, "white");
};

TEST_F(RenderNullTest, DrawsWhatTheCameraSeesAndCountsIt) {
    MakeCamera();
    MeshRenderer* inView = MakeCube("InView", {0, 0, 0}, white);
    MeshRenderer* behind = MakeCube("Behind", {0, 0, -20}, white);
    MeshRenderer* aside = MakeCube("Aside", {100, 0, 0}, white);
    MeshRenderer* disabled = MakeCube("Disabled", {0, 1, 0}, white);
    disabled->enabled(false);
    MeshRenderer* inactive = MakeCube("Inactive", {0, -1, 0}, white);
    inactive->gameObject()->SetActive(false);

    // Five cubes are set up, but only three are candidates for drawing: the disabled and the
    // inactive one drop out before culling.
    Tick();
    EXPECT_EQ(render.backendName(), "null");
    EXPECT_FALSE(render.usingGL());
    EXPECT_EQ(render.lastFrame().drawCalls, 1);
    // A cube has 6 faces of 2 triangles each.
    EXPECT_EQ(render.lastFrame().triangles, 12);
    // Counts Behind and Aside, which were tested against the view and rejected. Disabled and
    // Inactive never got that far, so they don't show up here.
    EXPECT_EQ(render.lastFrame().culledDraws, 2);
    EXPECT_EQ(render.lastFrame().visibleRenderers, 1);
    EXPECT_TRUE(inView->isVisible());
    EXPECT_FALSE(behind->isVisible());
    EXPECT_FALSE(aside->isVisible());
    EXPECT_FALSE(disabled->isVisible());
    EXPECT_EQ(DrawOrder(), std::vector<Renderer*>{inView});

    // The camera turns round: now only the one behind is seen.
    Camera::main()->transform()->eulerAngles({0, 180, 0});
    Tick();
    EXPECT_FALSE(inView->isVisible());
    EXPECT_TRUE(behind->isVisible());
    // Report counters and total() add up over the frames, one draw in each of the two, while
    // lastFrame() starts afresh each time.
    EXPECT_EQ(RunReport::GetCounter("render.drawCalls"), 2.0);
    EXPECT_EQ(RunReport::GetCounter("render.frames"), 2.0);
    EXPECT_EQ(RunReport::GetString("render.backend"), "null");
    EXPECT_EQ(render.total().drawCalls, 2);
}

TEST_F(RenderNullTest, NothingIsDrawnWithoutACamera) {
    MeshRenderer* cube = MakeCube("Cube", Vector3::zero, white);
    Tick();
    EXPECT_EQ(render.lastFrame().drawCalls, 0);
    EXPECT_FALSE(cube->isVisible());
    // A frame without a camera still counts as a frame, so the frame counter can't be used to tell
    // whether anything was drawn.
    EXPECT_EQ(render.frames(), 1);
}

// One transform and the box expected from it: euler is in degrees, and extents are the half sizes
// of the axis-aligned box in world space.
struct BoundsCase {
    const char* what;
    Vector3 scale;
    Vector3 euler;
    Vector3 extents;
};

TEST_F(RenderNullTest, BoundsFollowTheTransform) {
    const BoundsCase cases[] = {
        {"unit", {1, 1, 1}, {0, 0, 0}, {0.5f, 0.5f, 0.5f}},
        {"stretched", {4, 1, 2}, {0, 0, 0}, {2, 0.5f, 1}},
        {"stretched and turned a quarter", {4, 1, 2}, {0, 90, 0}, {1, 0.5f, 2}},
        {"turned an eighth", {1, 1, 1}, {0, 45, 0}, {0.7071f, 0.5f, 0.7071f}},
    };
    for (const BoundsCase& c : cases) {
        MeshRenderer* cube = MakeCube(c.what, {3, 2, 1}, white, c.scale);
        // A quarter turn about y swaps the x and z half sizes, so {2, 0.5, 1} becomes {1, 0.5, 2}.
        // An eighth turn of the unit cube reaches 0.5 * cos 45 + 0.5 * sin 45 = 0.7071 along x and
        // z, while y stays at 0.5.
        cube->transform()->eulerAngles(c.euler);
        // Read straight after the transform changes, with no frame between, so the bounds can't be
        // a value that only a tick refreshes. The centre differs on each axis, which would expose
        // swapped axes.
        const Bounds b = cube->bounds();
        EXPECT_NEAR(b.center().x, 3, 1e-4) << c.what;
        EXPECT_NEAR(b.center().y, 2, 1e-4) << c.what;
        EXPECT_NEAR(b.center().z, 1, 1e-4) << c.what;
        EXPECT_NEAR(b.extents().x, c.extents.x, 1e-3) << c.what;
        EXPECT_NEAR(b.extents().y, c.extents.y, 1e-3) << c.what;
        EXPECT_NEAR(b.extents().z, c.extents.z, 1e-3) << c.what;
    }
}

TEST_F(RenderNullTest, MeshesWithoutBoundsAreBoundedByTheirVertices) {
    MakeCamera();
    // Geometry made in code that never computed its bounds: a triangle far to the right.
    auto far = std::make_shared<Mesh>("far");
    far->vertices({{100, 0, 0}, {100, 1, 0}, {101, 0, 0}});
    far->triangles({0, 1, 2});
    auto near = std::make_shared<Mesh>("near");
    near->vertices({{0, 0, 0}, {0, 1, 0}, {1, 0, 0}});
    near->triangles({0, 1, 2});
    // Both renderers sit at the origin, so only the vertices can tell them apart. Culling by the
    // transform's position, or by an empty box there, would treat the two alike.
    MeshRenderer* farRenderer = MakeRenderer("Far", far, white, Vector3::zero);
    MeshRenderer* nearRenderer = MakeRenderer("Near", near, white, Vector3::zero);
    Tick();
    EXPECT_FALSE(farRenderer->isVisible());
    EXPECT_TRUE(nearRenderer->isVisible());
    // The vertices span x from 100 to 101, so the centre is at 100.5.
    EXPECT_NEAR(farRenderer->bounds().center().x, 100.5f, 1e-4);
}

TEST_F(RenderNullTest, ChangedMeshesUploadOncePerFrameTheyAreDrawn) {
    MakeCamera();
    MeshRenderer* a = MakeCube("A", {-1, 0, 0}, white);
    // Asking for mesh() gives the filter a copy of its own, so the edits below don't reach the
    // cube that other renderers share.
    Mesh* mesh = a->GetComponent<MeshFilter>()->mesh();
    mesh->MarkDynamic();
    ASSERT_TRUE(a->GetComponent<MeshFilter>()->ownsMesh());
    EXPECT_NE(mesh, SharedCube().get());
    // A second renderer draws the same mesh: still one upload per change.
    MeshRenderer* b = MakeRenderer("B", nullptr, white, {1, 0, 0});
    // Passes on A's mesh through sharedMesh(). Calling mesh() on B instead would make a second
    // copy with uploads of its own.
    b->GetComponent<MeshFilter>()->sharedMesh(a->GetComponent<MeshFilter>()->sharedMesh());

    // Edits a copy of the vertices and assigns it back, so that the change passes through the
    // mesh's setter, where it can be noticed.
    auto moveVertices = [&](float dy) {
        std::vector<Vector3> v = mesh->vertices();
        for (Vector3& p : v)
            p.y += dy;
        mesh->vertices(std::move(v));
    };
    Tick();
    EXPECT_EQ(render.lastFrame().meshUploads, 1) << "first sight";
    EXPECT_EQ(render.lastFrame().drawCalls, 2);
    Tick();
    EXPECT_EQ(render.lastFrame().meshUploads, 0) << "unchanged";
    moveVertices(0.1f);
    moveVertices(0.1f);
    // Two edits before one frame cost a single upload, because uploading waits until the mesh is
    // drawn.
    Tick();
    EXPECT_EQ(render.lastFrame().meshUploads, 1) << "changed twice in one frame";
    // Changed while nobody sees it: uploaded only once it is drawn again.
    a->transform()->position({0, 0, -50});
    b->transform()->position({0, 0, -50});
    moveVertices(0.1f);
    Tick();
    EXPECT_EQ(render.lastFrame().meshUploads, 0) << "out of view";
    // Only A returns. The edit made out of view is still pending, and this one draw brings it to
    // the back end.
    a->transform()->position({-1, 0, 0});
    Tick();
    EXPECT_EQ(render.lastFrame().meshUploads, 1) << "back in view";
    // The three are the first sight, the double edit and the return into view.
    EXPECT_EQ(render.total().meshUploads, 3);
    EXPECT_EQ(RunReport::GetCounter("render.meshUploads"), 3.0);
}

TEST_F(RenderNullTest, MaterialCopiesBelongToOneRenderer) {
    auto shared = MakeMaterial("builtin:lit", Color::red, "Red");
    MeshRenderer* a = MakeCube("A", Vector3::zero, shared);
    MeshRenderer* b = MakeCube("B", Vector3::one, shared);

    // The first call copies the shared material and puts the copy into the slot, so later changes
    // through this pointer touch A alone. B keeps the shared one.
    Material* own = a->material();
    ASSERT_NE(own, nullptr);
    EXPECT_NE(own, shared.get());
    EXPECT_EQ(own->name, "Red (Instance)");
    EXPECT_EQ(a->material(), own) << "the copy is made once";
    EXPECT_EQ(a->sharedMaterial().get(), own) << "the slot now holds the copy";
    own->color(Color::green);
    EXPECT_EQ(shared->color(), Color::red);
    EXPECT_EQ(b->sharedMaterial().get(), shared.get());
    EXPECT_EQ(b->sharedMaterial()->color(), Color::red);

    // A new shared material replaces the copy; asking again copies the new one.
    auto blue = MakeMaterial("builtin:unlit", Color::blue, "Blue");
    a->sharedMaterial(blue);
    // The copy follows the newly assigned material in shader and colour; nothing from the earlier
    // green copy may survive.
    Material* second = a->material();
    EXPECT_NE(second, own);
    EXPECT_NE(second, blue.get());
    EXPECT_EQ(second->shader(), "builtin:unlit");
    EXPECT_EQ(second->color(), Color::blue);

    // Every slot at once; an empty slot stays empty.
    b->sharedMaterials({Asset<Material>("", shared), Asset<Material>(), Asset<Material>("", blue)});
    const std::vector<Material*> copies = b->materials();
    ASSERT_EQ(copies.size(), 3u);
    EXPECT_NE(copies[0], shared.get());
    // The null keeps its place in the list. Slots match sub-meshes by index, so leaving it out
    // would shift every later material by one.
    EXPECT_EQ(copies[1], nullptr);
    EXPECT_NE(copies[2], blue.get());
    // A second call returns the same pointers, so asking for all the slots doesn't copy again
    // those that already own a copy.
    EXPECT_EQ(b->materials(), copies);
}

TEST_F(RenderNullTest, TransparentDrawsGoBackToFrontAfterOpaqueOnes) {
    MakeCamera({0, 0, -10});
    auto glass = MakeMaterial("builtin:transparent", Color(1, 1, 1, 0.5f), "glass");
    auto late = MakeMaterial("builtin:transparent", Color(1, 1, 1, 0.5f), "late");
    // Raises this material above the default transparent queue. The queue is compared before
    // depth, so its draws follow the whole 3000 group.
    late->renderQueue(3100);
    MeshRenderer* opaqueFar = MakeCube("OpaqueFar", {0, 0, 8}, white);
    MeshRenderer* near = MakeCube("Near", {0, 0, -4}, glass);
    MeshRenderer* far = MakeCube("Far", {0, 0, 6}, glass);
    MeshRenderer* lateNear = MakeCube("LateNear", {0, 0, -6}, late);
    // Middle and MiddleTwin share a depth and lie equally far to either side of the camera's axis,
    // so neither depth nor distance can separate them and only the submission order decides.
    MeshRenderer* middle = MakeCube("Middle", {0.5f, 0, 1}, glass);
    MeshRenderer* opaqueNear = MakeCube("OpaqueNear", {0, 0, -2}, white);
    MeshRenderer* middleTwin = MakeCube("MiddleTwin", {-0.5f, 0, 1}, glass);
    Tick();
    const std::vector<Renderer*> order = DrawOrder();
    ASSERT_EQ(order.size(), 7u);
    // Opaque first (either order), then the 3000 queue far to near (equal depths keep the order
    // they were submitted in), then the 3100 queue.
    EXPECT_TRUE((order[0] == opaqueFar && order[1] == opaqueNear) ||
                (order[0] == opaqueNear && order[1] == opaqueFar));
    const std::vector<Renderer*> transparent(order.begin() + 2, order.end());
    // From the camera at z = -10 the depths are 16 for Far, 11 for the two in the middle and 6 for
    // Near, which gives this order within the queue.
    EXPECT_EQ(transparent, (std::vector<Renderer*>{far, middle, middleTwin, near, lateNear}));
    EXPECT_EQ(render.lastDrawList()[2].queue, Material::kTransparentQueue);
    EXPECT_EQ(render.lastDrawList()[6].queue, 3100);
    EXPECT_EQ(render.lastDrawList()[2].shader, ShaderKind::Transparent);
}

TEST_F(RenderNullTest, EachSubMeshDrawsWithItsOwnSlot) {
    MakeCamera();
    auto mesh = std::make_shared<Mesh>("two parts");
    mesh->vertices({{0, 0, 0}, {0, 1, 0}, {1, 0, 0}, {0, 0, 1}, {0, 1, 1}, {1, 0, 1}});
    // Both sub-meshes index into the one vertex list, so the second names vertices 3 to 5 instead
    // of starting again at 0.
    mesh->SetTriangles({0, 1, 2}, 0);
    mesh->SetTriangles({3, 4, 5}, 1);
    mesh->RecalculateBounds();
    auto red = MakeMaterial("builtin:lit", Color::red, "red");
    MeshRenderer* r = MakeRenderer("Parts", mesh, red, Vector3::zero);
    Tick();
    EXPECT_EQ(render.lastFrame().drawCalls, 1) << "the second sub-mesh has no material";
    r->sharedMaterials({Asset<Material>("", red), Asset<Material>("", white)});
    Tick();
    ASSERT_EQ(render.lastFrame().drawCalls, 2);
    // Looks the material up by sub-mesh, not by position in the list, because the order of opaque
    // draws isn't promised.
    for (const DrawRecord& d : render.lastDrawList())
        EXPECT_EQ(d.material, d.subMesh == 0 ? red.get() : white.get()) << d.subMesh;
    r->sharedMaterials({Asset<Material>(), Asset<Material>("", white)});
    Tick();
    ASSERT_EQ(render.lastFrame().drawCalls, 1);
    // An empty first slot skips its sub-mesh without moving the others up: sub-mesh 1 still draws
    // with slot 1.
    EXPECT_EQ(render.lastDrawList()[0].subMesh, 1);
}

TEST_F(RenderNullTest, GraphicsDrawMeshLastsOneFrame) {
    MakeCamera();
    // Covers both overloads, one taking references and one taking shared pointers. Both calls are
    // made outside a frame, before the tick.
    Graphics::DrawMesh(*SharedCube(), Matrix4x4::Translate({0, 1, 0}), *white);
    Graphics::DrawMesh(SharedCube(), Matrix4x4::Translate({0, 0, -30}), white);
    Tick();
    // The first call came before the frame started: it belonged to an earlier frame.
    EXPECT_EQ(render.lastFrame().drawCalls, 0);

    // Update runs inside the frame, so a mesh submitted there belongs to the frame being built.
    // The counter lets only the first Update submit, which leaves the next frame with nothing to
    // draw.
    struct Drawer : GameBehaviour {
        std::shared_ptr<Material> material;
        int frames = 0;
        void Update() override {
            if (frames++ == 0) Graphics::DrawMesh(SharedCube(), Matrix4x4::Translate({0, 1, 0}), material);
        }
    };
    GameObject::Create("Drawer")->AddComponent<Drawer>()->material = white;
    Tick();
    EXPECT_EQ(render.lastFrame().drawCalls, 1);
    ASSERT_EQ(render.lastDrawList().size(), 1u);
    // Draws submitted through Graphics have no renderer, so code that reads the draw list must
    // expect null here.
    EXPECT_EQ(render.lastDrawList()[0].renderer.get(), nullptr);
    Tick();
    EXPECT_EQ(render.lastFrame().drawCalls, 0) << "not called again";
}

TEST_F(RenderNullTest, ScreenDrawsComeLastInCallOrderEvenWithoutACamera) {
    struct Overlay : GameBehaviour {
        std::shared_ptr<Material> first, second;
        // Submits again in each Update, because a submitted mesh lasts for one frame only.
        void Update() override {
            Graphics::DrawMeshOnScreen(SharedCube(), Matrix4x4::Translate({100, 100, 0}), first);
            // Far to the left of any screen. It still has to be counted, since screen draws skip
            // the culling that camera draws go through.
            Graphics::DrawMeshOnScreen(SharedCube(), Matrix4x4::Translate({-5000, 0, 0}), second);
        }
    };
    auto first = MakeMaterial("builtin:unlit", Color::red, "first");
    auto second = MakeMaterial("builtin:lit", Color::blue, "second");
    Overlay* overlay = GameObject::Create("Overlay")->AddComponent<Overlay>();
    overlay->first = first;
    overlay->second = second;
    Tick();
    ASSERT_EQ(render.lastFrame().drawCalls, 2) << "no camera; off-screen positions are not culled";
    EXPECT_TRUE(render.lastDrawList()[0].screen);
    // The unlit material comes before the lit one just because it was submitted first; screen
    // draws aren't regrouped by shader or queue.
    EXPECT_EQ(render.lastDrawList()[0].material, first.get());
    EXPECT_EQ(render.lastDrawList()[1].material, second.get());

    MakeCamera();
    MeshRenderer* glass = MakeCube("Glass", Vector3::zero, MakeMaterial("builtin:transparent", Color::white));
    Tick();
    ASSERT_EQ(render.lastFrame().drawCalls, 3);
    // Even a transparent object in the scene comes before the screen draws, so an overlay covers
    // the whole picture.
    EXPECT_EQ(render.lastDrawList()[0].renderer.get(), glass);
    EXPECT_FALSE(render.lastDrawList()[0].screen);
    EXPECT_TRUE(render.lastDrawList()[1].screen);
    EXPECT_TRUE(render.lastDrawList()[2].screen);
}

TEST_F(RenderNullTest, BadMeshesAndShadersAreReportedOnce) {
    MakeCamera();
    LogCapture cap;
    auto broken = std::make_shared<Mesh>("broken");
    broken->vertices({{0, 0, 0}, {0, 1, 0}, {1, 0, 0}});
    // With three vertices the valid indices are 0 to 2. Index 7 makes the whole mesh undrawable,
    // not just one triangle.
    broken->triangles({0, 1, 7});
    MakeRenderer("Broken", broken, white, Vector3::zero);
    MakeCube("Odd", {0, 1, 0}, MakeMaterial("builtin:glitter", Color::white, "odd"));
    Tick();
    // The second frame meets the same two faults again; each message must still be logged only
    // once.
    Tick();
    EXPECT_EQ(cap.Count("RENDER: mesh \"broken\" cannot be drawn: sub-mesh 0 names vertex 7 of 3"), 1)
        << cap.Text();
    EXPECT_EQ(
        cap.Count("RENDER: material \"odd\" names an unknown shader \"builtin:glitter\"; drawing it lit"), 1)
        << cap.Text();
    // Only the cube is drawn: its unknown shader falls back to lit, while the broken mesh is left
    // out.
    EXPECT_EQ(render.lastFrame().drawCalls, 1);
    // Mended: drawn from the next frame on.
    broken->triangles({0, 1, 2});
    Tick();
    EXPECT_EQ(render.lastFrame().drawCalls, 2);
}

// Height is the distance from the caster's underside to the ground, and drawn tells whether a blob
// is still expected there.
struct ShadowCase {
    float height;
    bool drawn;
};

TEST_F(RenderNullTest, BlobShadowsFadeWithTheCastersHeight) {
    MakeCamera({0, 10, -14}, {30, 0, 0});
    // One unit thick and centred at y = -0.5, so its top lies at y = 0 and the heights in the
    // cases can be read as world y.
    MakeCube("Ground", {0, -0.5f, 0}, white, {20, 1, 20});
    MeshRenderer* caster = MakeCube("Caster", {0, 0, 0}, white);
    caster->castShadows(true);
    const ShadowCase cases[] = {{0.0f, true}, {1.0f, true}, {3.0f, true}, {5.5f, true}, {6.5f, false}};
    // Starts above the first expected alpha, so that the first comparison passes and each later
    // one proves a further fade.
    float lastAlpha = 2.0f;
    for (const ShadowCase& c : cases) {
        // Bottom of the unit cube at `height` above the ground's top (y = 0).
        caster->transform()->position({0, c.height + 0.5f, 0});
        Tick();
        ASSERT_EQ(render.lastShadows().size(), c.drawn ? 1u : 0u) << c.height;
        if (!c.drawn) continue;
        const ShadowDraw& s = render.lastShadows()[0];
        EXPECT_NEAR(s.localToWorld.GetPosition().y, 0.01f, 1e-4) << "on the ground's top";
        // The strength falls in a straight line to zero at a height of 6: at 3 half of it is left,
        // at 5.5 about 8 percent, and at 6.5 no shadow is drawn at all.
        EXPECT_NEAR(s.alpha, RenderSettings::blobShadowStrength() * (1.0f - c.height / 6.0f), 1e-4)
            << c.height;
        EXPECT_LT(s.alpha, lastAlpha) << c.height;
        lastAlpha = s.alpha;
    }
    // Describes the last case, with the caster at 6.5, so the two renderers are the only draws.
    EXPECT_EQ(render.lastFrame().drawCalls, 2) << "ground and caster, no shadow above the fade height";

    // A shadow-only caster, and a higher box between it and the ground catches it.
    caster->castShadows(false);
    GameObject* section = GameObject::Create("Section");
    section->transform()->position({2, 3, 0});
    // The object has no renderer, so its own position serves as the underside from which the
    // height is measured.
    section->AddComponent<BlobShadow>()->radius = 0.25f;
    MakeCube("Shelf", {2, 1.5f, 0}, white, {1, 1, 1});
    Tick();
    ASSERT_EQ(render.lastShadows().size(), 1u);
    // The shelf is 1 high around y = 1.5, so its top is at 2. The blob lies 0.01 above that, and
    // the caster at y = 3 is 1 unit up, leaving 5/6 of the strength. Falling through to the ground
    // would give y = 0.01 and half the strength.
    EXPECT_NEAR(render.lastShadows()[0].localToWorld.GetPosition().y, 2.01f, 1e-4);
    EXPECT_NEAR(render.lastShadows()[0].alpha, RenderSettings::blobShadowStrength() * (1.0f - 1.0f / 6.0f),
                1e-4);
    EXPECT_EQ(render.lastFrame().shadows, 1);

    // Off the edge of every receiver: no shadow.
    section->transform()->position({30, 3, 0});
    Tick();
    EXPECT_TRUE(render.lastShadows().empty());
}

// A fog mode, a distance from the viewer and the factor expected, where 1 means no fog and 0 means
// fog alone.
struct FogCase {
    FogMode mode;
    float distance;
    float expected;
};

TEST(RenderSettingsTest, FogFactorFollowsTheMode) {
    // Has to be checked before the setters below run, as the settings are static and not tied to
    // an object of this test.
    EXPECT_EQ(RenderSettings::FogFactor(1000.0f), 1.0f) << "fog is off by default";
    RenderSettings::fog(true);
    RenderSettings::fogStartDistance(10.0f);
    RenderSettings::fogEndDistance(30.0f);
    RenderSettings::fogDensity(0.05f);
    const FogCase cases[] = {
        {FogMode::Linear, 5.0f, 1.0f},
        {FogMode::Linear, 20.0f, 0.5f},
        {FogMode::Linear, 40.0f, 0.0f},
        {FogMode::Exponential, 20.0f, std::exp(-1.0f)},
        {FogMode::ExponentialSquared, 20.0f, std::exp(-1.0f)},
        {FogMode::ExponentialSquared, 40.0f, std::exp(-4.0f)},
        {FogMode::Exponential, -5.0f, 1.0f},
    };
    for (const FogCase& c : cases) {
        RenderSettings::fogMode(c.mode);
        // Linear fog runs from 10 to 30, so at 20 it gives (30 - 20) / 20 = 0.5, held at 1 before
        // the start and 0 past the end. With density 0.05 a distance of 20 makes the exponent 1,
        // squared or not, and 40 makes it 2, squared 4. A negative distance stays at 1, where the
        // bare formula would exceed it.
        EXPECT_NEAR(RenderSettings::FogFactor(c.distance), c.expected, 1e-5)
            << static_cast<int>(c.mode) << " at " << c.distance;
    }
}

}  // namespace
}  // namespace engine
