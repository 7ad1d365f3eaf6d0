/*
 * Tests four components that vary or separate the look of scene objects: a random material, a
 * random child prefab, scattered grass, and private copies of shared materials. Where a component
 * does its work on activation, the test builds the object inactive, sets the fields and then calls
 * SetActive(true). RandomPlacer works during a tick instead, and RandomGrass when Process is
 * called. Tests that depend on chance seed the global generator first, so their draws repeat from
 * run to run.
 */
#include "BehavioursTestSupport.h"

#include "engine/assets/Instantiate.h"
#include "engine/assets/Prefab.h"
#include "engine/core/Random.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "game/behaviours/MyMaterialCloner.h"
#include "game/behaviours/RandomGrass.h"
#include "game/behaviours/RandomMaterial.h"
#include "game/behaviours/RandomPlacer.h"

#include <map>
#include <memory>
#include <set>
#include <vector>

namespace behaviourstest {
namespace {

using engine::Asset;
using engine::Color;
using engine::Material;

Asset<Material> Paint(const std::string& name, const Color& color = Color::white) {
    auto m = std::make_shared<Material>();
    m->name = name;
    m->color(color);
    return Asset<Material>("materials/" + name + ".json", m);
}

// Holds the helper for components that act as soon as their object becomes active. Adding them to
// an active object would let them run before the test had filled in their fields.
class RandomDecorationTest : public BehavioursTest {
protected:
    /// An inactive object with a mesh renderer showing `material` (none: no renderer).
    static engine::GameObject* Inactive(const std::string& name, const Asset<Material>& material,
                                        bool renderer = true) {
        engine::GameObject* go = MakeObject(name);
        go->SetActive(false);
        if (renderer) go->AddComponent<engine::MeshRenderer>()->sharedMaterial(material);
        return go;
    }
};

// --- RandomMaterial ---------------------------------------------------------------------------

TEST_F(RandomDecorationTest, RandomMaterialDrawsEachMaterialAboutEquallyOften) {
    // The fixed seed makes the counts below the same on each run, so the bounds can't fail now and
    // then by chance.
    engine::Random::InitState(17);
    const std::vector<Asset<Material>> pool = {Paint("a"), Paint("b"), Paint("c")};
    const Asset<Material> plain = Paint("plain");
    std::map<const Material*, int> counts;
    for (int i = 0; i < 300; ++i) {
        engine::GameObject* go = Inactive("Rock", plain);
        auto* random = go->AddComponent<RandomMaterial>();
        random->materials = pool;
        go->SetActive(true);
        // No tick has passed yet, so the draw must have happened inside SetActive.
        EXPECT_TRUE(random->isInit);
        ++counts[go->GetComponent<engine::Renderer>()->sharedMaterial().get()];
    }
    // Exactly three keys also means that no rock kept the plain material, which would have shown
    // up as a fourth.
    ASSERT_EQ(counts.size(), 3u);
    // An even draw gives about 100 of 300 to each material, with a standard deviation near 8, so
    // the limits 70 and 130 leave more than three deviations on either side.
    for (const Asset<Material>& m : pool) {
        EXPECT_GT(counts[m.get()], 70) << m->name;
        EXPECT_LT(counts[m.get()], 130) << m->name;
    }
}

TEST_F(RandomDecorationTest, RandomMaterialKeepsTheRendererWhenDoneOffOrEmpty) {
    struct Case {
        const char* name;
        bool isInit, enabled, empty;
    };
    engine::LogCapture cap;
    // Each row changes one condition that stops the draw: already done, component disabled, or an
    // empty list.
    const Case cases[] = {{"AlreadyDrawn", true, true, false},
                          {"SwitchedOff", false, false, false},
                          {"NoMaterials", false, true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Asset<Material> plain = Paint("plain");
        engine::GameObject* go = Inactive("Rock", plain);
        auto* random = go->AddComponent<RandomMaterial>();
        if (!c.empty) random->materials = {Paint("a"), Paint("b")};
        random->isInit = c.isInit;
        random->enabled(c.enabled);
        go->SetActive(true);
        // The extra frame catches a draw that would come late, after activation.
        Tick(1);
        EXPECT_EQ(go->GetComponent<engine::Renderer>()->sharedMaterial().get(), plain.get());
        // The flag must stay as it was set. With an empty list it remains false, so a failed draw
        // does not count as done.
        EXPECT_EQ(random->isInit, c.isInit);
    }
    // The log is shared by all three cases, so a count of one means that only the case with the
    // empty list complained.
    EXPECT_EQ(cap.Count("RandomMaterial: no materials to draw from"), 1) << cap.Text();
}

TEST_F(RandomDecorationTest, RandomMaterialWithoutARendererOnlyMarksItselfDone) {
    // The empty material is never used, because the last argument leaves out the renderer.
    engine::GameObject* go = Inactive("Empty", {}, false);
    auto* random = go->AddComponent<RandomMaterial>();
    random->materials = {Paint("a")};
    go->SetActive(true);
    EXPECT_TRUE(random->isInit);
    EXPECT_EQ(go->GetComponent<engine::Renderer>(), nullptr);
}

// --- RandomPlacer -----------------------------------------------------------------------------

Asset<engine::Prefab> Template(const std::string& name) {
    // The template sits one unit up, so a placed child shows whether its own offset is kept
    // relative to the spot.
    auto prefab =
        engine::Prefab::Parse(R"({ "name": ")" + name + R"(", "transform": { "position": [0, 1, 0] } })",
                              "prefabs/" + name + ".json");
    return Asset<engine::Prefab>("prefabs/" + name + ".json", prefab);
}

TEST_F(RandomDecorationTest, RandomPlacerPlacesOneOfItsTemplatesAsAChild) {
    engine::Random::InitState(5);
    const std::vector<Asset<engine::Prefab>> pool = {Template("Bush"), Template("Tree"), Template("Stone")};
    std::set<std::string> seen;
    for (int i = 0; i < 30; ++i) {
        engine::GameObject* go = MakeObject("Spot", Vector3(static_cast<float>(i), 0, 5));
        // The list can be filled after the component is added to an active object, because the
        // placer does not read it until the tick.
        go->AddComponent<RandomPlacer>()->gameObjects = pool;
        Tick(1);
        ASSERT_EQ(go->transform()->childCount(), 1);
        engine::Transform* child = go->transform()->GetChild(0);
        seen.insert(child->gameObject()->name());
        // The spot at (i, 0, 5) plus the template's (0, 1, 0) gives (i, 1, 5).
        EXPECT_VEC_NEAR(child->position(), Vector3(static_cast<float>(i), 1, 5), 1e-5f);
        // A second frame must not place another child, since the choice is made once per
        // component.
        Tick(1);
        EXPECT_EQ(go->transform()->childCount(), 1) << "placed once";
    }
    // Thirty draws make it very unlikely that one of three templates is missed, and the seed
    // settles it. The suffix shows that the children are instances made from the prefabs.
    EXPECT_EQ(seen, (std::set<std::string>{"Bush(Clone)", "Tree(Clone)", "Stone(Clone)"}));
}

TEST_F(RandomDecorationTest, RandomPlacerWithoutTemplatesPlacesNothing) {
    engine::LogCapture cap;
    engine::GameObject* go = MakeObject("Spot");
    go->AddComponent<RandomPlacer>();
    // Two frames with a single message show that the warning is not repeated every frame.
    Tick(2);
    EXPECT_EQ(go->transform()->childCount(), 0);
    EXPECT_EQ(cap.Count("RandomPlacer: no templates to place"), 1) << cap.Text();
}

// --- RandomGrass ------------------------------------------------------------------------------

TEST_F(RandomDecorationTest, RandomGrassScattersEveryChildWithinTheAreaAndSizes) {
    // The patch stands at the origin without rotation or scale, so the world positions read below
    // equal the children's local ones.
    engine::GameObject* patch = MakeObject("Grass", Vector3(0, 0, 0));
    for (int i = 0; i < 40; ++i)
        MakeChild(patch, "Blade", Vector3(9, 9, 9));
    // The blades start at (9, 9, 9), outside the area on both axes, so one that was passed over
    // would fail the range checks.
    auto* grass = patch->AddComponent<RandomGrass>();
    // The area is a full width and depth centred on the patch: 4 by 2 allows x from -2 to 2 and z
    // from -1 to 1.
    grass->area = {4, 2};
    grass->minSize = {0.5f, 1, 2};
    // The z sizes are equal on purpose, which pins that scale to exactly 2 while x and y vary.
    grass->maxSize = {1, 3, 2};

    engine::Random::InitState(3);
    grass->Process();
    float xMin = 1e9f, xMax = -1e9f, zMin = 1e9f, zMax = -1e9f;
    for (int i = 0; i < 40; ++i) {
        const engine::Transform* blade = patch->transform()->GetChild(i);
        const Vector3 p = blade->position(), s = blade->localScale();
        // The height is reset and not kept: the blades started at y 9.
        EXPECT_EQ(p.y, 0.0f);
        EXPECT_GE(p.x, -2.0f);
        EXPECT_LE(p.x, 2.0f);
        EXPECT_GE(p.z, -1.0f);
        EXPECT_LE(p.z, 1.0f);
        EXPECT_GE(s.x, 0.5f);
        EXPECT_LE(s.x, 1.0f);
        EXPECT_GE(s.y, 1.0f);
        EXPECT_LE(s.y, 3.0f);
        EXPECT_EQ(s.z, 2.0f);
        xMin = std::min(xMin, p.x), xMax = std::max(xMax, p.x);
        zMin = std::min(zMin, p.z), zMax = std::max(zMax, p.z);
    }
    // Forty blades spread over most of the area.
    EXPECT_LT(xMin, -1.0f);
    EXPECT_GT(xMax, 1.0f);
    EXPECT_LT(zMin, -0.5f);
    EXPECT_GT(zMax, 0.5f);

    // The draws go x, z, then the scale's x, y, z, child after child.
    engine::Random::InitState(3);
    // With the seed set back, these calls replay the sequence Process consumed. Changing the
    // number or order of draws there breaks this loop even if the ranges still hold.
    for (int i = 0; i < 2; ++i) {
        const float x = engine::Random::Range(-4.0f, 4.0f);
        const float z = engine::Random::Range(-2.0f, 2.0f);
        const float sx = engine::Random::Range(0.5f, 1.0f);
        const float sy = engine::Random::Range(1.0f, 3.0f);
        // The result is known, but the call has to stay: it stands for the z scale's draw and
        // keeps the second blade's numbers in step.
        engine::Random::Range(2.0f, 2.0f);
        const engine::Transform* blade = patch->transform()->GetChild(i);
        // The draws span the whole area size and are then halved, so an x draw of 3 puts the blade
        // at 1.5.
        EXPECT_VEC_NEAR(blade->position(), Vector3(x * 0.5f, 0, z * 0.5f), 1e-6f);
        EXPECT_VEC_NEAR(blade->localScale(), Vector3(sx, sy, 2), 1e-6f);
    }
}

// --- MyMaterialCloner -------------------------------------------------------------------------

TEST_F(RandomDecorationTest, MyMaterialClonerCopiesTheChosenSlotsOnly) {
    struct Case {
        const char* name;
        bool all;
        std::vector<int> ids;
        std::vector<bool> copied;
    };
    // The listed ids are out of order to show that they select slots by index: 2 and 0 are copied
    // and slot 1 stays shared.
    const Case cases[] = {{"All", true, {}, {true, true, true}},
                          {"Listed", false, {2, 0}, {true, false, true}},
                          {"NoneListed", false, {}, {false, false, false}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // New materials are needed for each case, because the loop below paints them black.
        const std::vector<Asset<Material>> shared = {Paint("a", Color::red), Paint("b", Color::green),
                                                     Paint("c", Color::blue)};
        engine::GameObject* go = Inactive("Crate", {});
        go->GetComponent<engine::Renderer>()->sharedMaterials(shared);
        auto* cloner = go->AddComponent<MyMaterialCloner>();
        cloner->All = c.all;
        cloner->IDs = c.ids;
        go->SetActive(true);
        EXPECT_TRUE(cloner->cloningDone);
        const std::vector<Asset<Material>> slots = go->GetComponent<engine::Renderer>()->sharedMaterials();
        for (size_t i = 0; i < 3; ++i) {
            EXPECT_EQ(slots[i].get() != shared[i].get(), c.copied[i]) << "slot " << i;
            EXPECT_EQ(slots[i]->color(), shared[i]->color());
            // A change to this object's copy reaches no other user of the material.
            slots[i]->color(Color::black);
            // None of the starting colours is black, so a shared material turns black only if the
            // slot still points at it.
            EXPECT_EQ(shared[i]->color() == Color::black, !c.copied[i]) << "slot " << i;
        }
    }
}

TEST_F(RandomDecorationTest, MyMaterialClonerSkipsSlotsItDoesNotHave) {
    engine::LogCapture cap;
    engine::GameObject* go = Inactive("Crate", Paint("a"));
    const Asset<Material> shared = go->GetComponent<engine::Renderer>()->sharedMaterial();
    auto* cloner = go->AddComponent<MyMaterialCloner>();
    cloner->All = false;
    // The crate has a single slot, so 0 is valid while 4 and -1 are out of range at either end.
    // Each bad id logs one message, and neither stops the valid slot from being copied.
    cloner->IDs = {0, 4, -1};
    go->SetActive(true);
    EXPECT_NE(go->GetComponent<engine::Renderer>()->sharedMaterial().get(), shared.get());
    EXPECT_EQ(cap.Count("MyMaterialCloner: slot"), 2) << cap.Text();
}

TEST_F(RandomDecorationTest, ACopyOfAClonedObjectMakesItsOwnCopies) {
    engine::GameObject* go = Inactive("Crate", Paint("a", Color::red));
    // The fields keep their defaults, which must cover the crate's one slot for the check below to
    // hold.
    go->AddComponent<MyMaterialCloner>();
    go->SetActive(true);
    Material* mine = go->GetComponent<engine::Renderer>()->sharedMaterial().get();

    // The source's cloner has already run. A copy that merely took over the finished state would
    // go on sharing the source's material.
    engine::GameObject* copy = engine::Instantiate(go);
    ASSERT_NE(copy, nullptr);
    Material* theirs = copy->GetComponent<engine::Renderer>()->sharedMaterial().get();
    EXPECT_NE(theirs, mine);
    theirs->color(Color::blue);
    EXPECT_EQ(mine->color(), Color::red);
}

}  // namespace
}  // namespace behaviourstest
