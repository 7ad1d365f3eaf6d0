/*
 * Checks how ChangeColor recolours a renderer's material slots. For a slot, SetColor puts in the
 * shared base material when its colour already fits, a coloured private copy when it doesn't, or
 * leaves the slot alone when there is no base or no colour for it. Objects are made inactive,
 * filled in, and then either given a direct SetColor call or activated and ticked. The
 * asynchronous ones take turns through the static lastApplyFrame, so that one of them applies per
 * frame.
 */
#include "BehavioursTestSupport.h"

#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "game/behaviours/ChangeColor.h"

#include <memory>
#include <optional>
#include <vector>

namespace behaviourstest {
namespace {

using engine::Asset;
using engine::Color;
using engine::Material;

/// A loaded-looking material asset of a colour.
Asset<Material> MakeMaterial(const std::string& name, const Color& color) {
    auto m = std::make_shared<Material>("builtin:standard");
    m->name = name;
    m->color(color);
    // A marker value: a private copy made from this material must carry it over.
    m->SetFloat("_Glossiness", 0.25f);
    return Asset<Material>("materials/" + name + ".json", m);
}

class ChangeColorTest : public BehavioursTest {
protected:
    /// An object with a renderer of `slots` material slots (each its own "slot<i>" material) and a
    /// ChangeColor on it, added while the object is inactive so the test sets it up first.
    ChangeColor* Make(int slots, bool asynchronously) {
        engine::GameObject* go = MakeObject("Decor");
        // Inactive, the component doesn't start by itself while its lists are still empty. Tests
        // that call SetColor directly leave it so; the others activate it once the lists are
        // filled.
        go->SetActive(false);
        auto* renderer = go->AddComponent<engine::MeshRenderer>();
        std::vector<Asset<Material>> materials;
        for (int i = 0; i < slots; ++i)
            materials.push_back(MakeMaterial("slot" + std::to_string(i), Color::gray));
        renderer->sharedMaterials(materials);
        auto* change = go->AddComponent<ChangeColor>();
        change->renderer = renderer;
        change->asynchronously = asynchronously;
        return change;
    }
    static engine::Renderer* RendererOf(ChangeColor* c) { return c->renderer.get(); }
};

// What SetColor leaves in one slot, given its base and wanted colour.
struct SlotCase {
    const char* name;
    std::optional<Color> base;  // none: the slot has no base material
    Color wanted;
    bool instance;  // a private copy is made (else the slot holds the base, or its own material)
};

class ChangeColorSlotTest : public ChangeColorTest, public ::testing::WithParamInterface<SlotCase> {};

TEST_P(ChangeColorSlotTest, SlotGetsTheBaseOrAColouredCopyOfIt) {
    const SlotCase c = GetParam();
    ChangeColor* change = Make(1, false);
    // Taken before SetColor, as it is what a slot without a base is compared with afterwards.
    const Asset<Material> own = RendererOf(change)->sharedMaterial();
    Asset<Material> base;
    if (c.base) base = MakeMaterial("paint", *c.base);
    // Without a base colour the list still has one entry, an empty one, so the slot is there but
    // has nothing to put in it.
    change->baseMaterials = {base};
    change->colors = {c.wanted};
    change->SetColor();

    const Asset<Material> slot = RendererOf(change)->sharedMaterial();
    // Applied means that SetColor ran through, even when it left the slot as it was.
    EXPECT_TRUE(change->applied);
    if (!c.base) {
        EXPECT_EQ(slot.get(), own.get()) << "a slot without a base keeps its material";
        EXPECT_TRUE(change->materialsInstances.empty());
        return;
    }
    if (!c.instance) {
        EXPECT_EQ(slot.get(), base.get()) << "the shared base itself, no copy";
        // The instance list holds the private copies alone; a shared base in a slot is not
        // entered.
        EXPECT_TRUE(change->materialsInstances.empty());
        return;
    }
    // The checks below need a real copy: if slot and base were the same object, comparing their
    // shader or colour would prove nothing.
    ASSERT_NE(slot.get(), base.get());
    ASSERT_EQ(change->materialsInstances.size(), 1u);
    EXPECT_EQ(change->materialsInstances[0].get(), slot.get());
    // The copy takes its name, shader and settings from the base, and the colour alone is new.
    EXPECT_EQ(slot->name, "paint_instance");
    EXPECT_EQ(slot->color(), c.wanted);
    EXPECT_EQ(slot->shader(), base->shader());
    EXPECT_FLOAT_EQ(slot->GetFloat("_Glossiness"), 0.25f);
    // Other slots and objects may hold the same base, so recolouring it in place would change them
    // too.
    EXPECT_EQ(base->color(), *c.base) << "the shared base is left alone";
}

// The two tolerance cases bracket the limit: differences of up to 0.009 a channel keep the base,
// while 0.02 in a single channel makes a copy. Alpha counts as well, as "OtherAlpha" differs in
// nothing else.
INSTANTIATE_TEST_SUITE_P(ChangeColor, ChangeColorSlotTest,
                         ::testing::Values(SlotCase{"SameColour", Color::red, Color::red, false},
                                           SlotCase{"WithinTolerance", Color{0.5f, 0.5f, 0.5f, 1},
                                                    Color{0.509f, 0.491f, 0.5f, 0.995f}, false},
                                           SlotCase{"JustOutsideTolerance", Color{0.5f, 0.5f, 0.5f, 1},
                                                    Color{0.52f, 0.5f, 0.5f, 1}, true},
                                           SlotCase{"OtherAlpha", Color::red, Color{1, 0, 0, 0.5f}, true},
                                           SlotCase{"OtherColour", Color::red, Color::blue, true},
                                           SlotCase{"NoBase", std::nullopt, Color::blue, false}),
                         [](const ::testing::TestParamInfo<SlotCase>& info) {
                             return std::string(info.param.name);
                         });

TEST_F(ChangeColorTest, BaseListFollowsTheSlotCountAndExtraSlotsKeepTheirMaterial) {
    ChangeColor* change = Make(3, false);
    const std::vector<Asset<Material>> before = RendererOf(change)->sharedMaterials();
    const Asset<Material> paint = MakeMaterial("paint", Color::white);
    // More bases than slots, fewer colours than slots.
    change->baseMaterials = {paint, paint, paint, paint, paint};
    change->colors = {Color::red, Color::green};
    change->SetColor();
    // The five bases are cut down to the three slots. Slot 2 then has a base but no colour, which
    // is not enough to change it.
    EXPECT_EQ(change->baseMaterials.size(), 3u);
    const std::vector<Asset<Material>> after = RendererOf(change)->sharedMaterials();
    ASSERT_EQ(after.size(), 3u);
    EXPECT_EQ(after[0]->color(), Color::red);
    EXPECT_EQ(after[1]->color(), Color::green);
    // Both slots start from the same base, so they need a copy each; with a shared one, green
    // would overwrite red.
    EXPECT_NE(after[0].get(), after[1].get());
    EXPECT_EQ(after[2].get(), before[2].get());

    // Fewer bases than slots: padded with empty entries, whose slots stay as they are.
    ChangeColor* other = Make(3, false);
    const std::vector<Asset<Material>> otherBefore = RendererOf(other)->sharedMaterials();
    other->baseMaterials = {paint};
    other->colors = {Color::white, Color::red, Color::red};
    other->SetColor();
    ASSERT_EQ(other->baseMaterials.size(), 3u);
    EXPECT_FALSE(other->baseMaterials[1]);
    const std::vector<Asset<Material>> otherAfter = RendererOf(other)->sharedMaterials();
    // White is wanted and the paint is white, so the slot holds the base itself.
    EXPECT_EQ(otherAfter[0].get(), paint.get());
    EXPECT_EQ(otherAfter[1].get(), otherBefore[1].get());
    EXPECT_EQ(otherAfter[2].get(), otherBefore[2].get());
}

TEST_F(ChangeColorTest, WithoutARendererNothingHappens) {
    ChangeColor* change = Make(1, false);
    change->renderer = nullptr;
    change->baseMaterials = {MakeMaterial("paint", Color::white)};
    change->colors = {Color::red};
    change->SetColor();
    // Unlike a slot without a base, a missing renderer means the work was not done, so applied
    // stays false.
    EXPECT_FALSE(change->applied);
    EXPECT_EQ(change->baseMaterials.size(), 1u);
}

TEST_F(ChangeColorTest, TenAsynchronousOnesApplyOnePerFrameOverTenFrames) {
    const Asset<Material> paint = MakeMaterial("paint", Color::white);
    std::vector<ChangeColor*> all;
    for (int i = 0; i < 10; ++i) {
        ChangeColor* c = Make(1, true);
        c->baseMaterials = {paint};
        // Hues from 0 to 0.9 give ten different strong colours. None of them matches the white
        // base, so each object needs its own copy and a mix-up would show at the end.
        c->colors = {Color::HSVToRGB(0.1f * static_cast<float>(i), 1, 1)};
        c->gameObject()->SetActive(true);
        all.push_back(c);
    }
    std::vector<int64_t> applyFrames;
    for (int frame = 0; frame < 12; ++frame) {
        Tick(1);
        int applied = 0;
        for (ChangeColor* c : all) {
            if (c->applied) ++applied;
        }
        // One after frame 0, two after frame 1, ten after frame 9, and still ten for the two
        // frames beyond.
        EXPECT_EQ(applied, std::min(frame + 1, 10)) << "after frame " << frame;
        // Sampled after each tick, so entry i is the frame in which the object number i + 1 to be
        // served was done.
        applyFrames.push_back(ChangeColor::lastApplyFrame);
    }
    // One frame number per apply, consecutive; once all are done the last one stays.
    for (int i = 1; i < 10; ++i)
        EXPECT_EQ(applyFrames[i], applyFrames[i - 1] + 1);
    EXPECT_EQ(applyFrames[10], applyFrames[9]);
    EXPECT_EQ(applyFrames[11], applyFrames[9]);
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(RendererOf(all[i])->sharedMaterial()->color(), all[i]->colors[0]) << i;
}

TEST_F(ChangeColorTest, WithoutWaitingAllApplyWhenTheyStart) {
    const Asset<Material> paint = MakeMaterial("paint", Color::white);
    std::vector<ChangeColor*> all;
    for (int i = 0; i < 4; ++i) {
        // With waiting turned off, four objects finish in the single tick below; the waiting kind
        // would need four.
        ChangeColor* c = Make(1, false);
        c->baseMaterials = {paint};
        c->colors = {Color::red};
        c->gameObject()->SetActive(true);
        all.push_back(c);
    }
    Tick(1);
    for (ChangeColor* c : all) {
        EXPECT_TRUE(c->applied);
        EXPECT_EQ(RendererOf(c)->sharedMaterial()->color(), Color::red);
    }
    // The field is static, so this also needs it back at -1 when a test begins, whatever an
    // earlier test in the same process left there.
    EXPECT_EQ(ChangeColor::lastApplyFrame, -1) << "only the waiting ones take a frame";
}

TEST_F(ChangeColorTest, OneWithoutARendererDoesNotHoldTheOthersBack) {
    // Capturing starts before the broken object is activated, so its message can't be missed.
    engine::LogCapture cap;
    const Asset<Material> paint = MakeMaterial("paint", Color::white);
    ChangeColor* broken = Make(1, true);
    broken->renderer = nullptr;
    // Activated first, so it stands ahead of the others if it takes a turn at all.
    broken->gameObject()->SetActive(true);
    std::vector<ChangeColor*> others;
    for (int i = 0; i < 3; ++i) {
        ChangeColor* c = Make(1, true);
        c->baseMaterials = {paint};
        c->colors = {Color::red};
        c->gameObject()->SetActive(true);
        others.push_back(c);
    }
    // Three frames are just enough for three objects. If the broken one used up a frame, the last
    // of the others would still be waiting.
    Tick(3);
    for (ChangeColor* c : others)
        EXPECT_TRUE(c->applied);
    EXPECT_FALSE(broken->applied);
    // One message over three frames: the broken object reports once and does not repeat it each
    // frame.
    EXPECT_EQ(cap.Count("ChangeColor: no renderer to recolour"), 1) << cap.Text();
}

}  // namespace
}  // namespace behaviourstest
