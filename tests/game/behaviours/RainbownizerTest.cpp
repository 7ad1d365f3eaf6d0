/*
 * Checks how blocks in a row pass a colour along through the statics Rainbownizer::isInit and
 * Rainbownizer::color. A test builds blocks with Make, then calls Tick, during which they do their
 * work and switch themselves off. The first block to run keeps its shared material and supplies
 * the starting colour. Later ones get a material of their own in the current colour, and the hue
 * then moves on by the step. Because that state is static, it carries over from one tick to the
 * next and from one block to another.
 */
#include "BehavioursTestSupport.h"

#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "game/behaviours/Rainbownizer.h"

#include <memory>
#include <vector>

namespace behaviourstest {
namespace {

using engine::Asset;
using engine::Color;
using engine::Material;

/// Channel-wise closeness, for colours that went through a hue and back.
#define EXPECT_COLOR_NEAR(a, b)                                                              \
    do {                                                                                     \
        const ::engine::Color pcA = (a), pcB = (b);                                          \
        for (int pcI = 0; pcI < 4; ++pcI)                                                    \
            EXPECT_NEAR(pcA[pcI], pcB[pcI], 1e-4f) << "  got " << pcA << "\n  want " << pcB; \
    } while (0)

class RainbownizerTest : public BehavioursTest {
protected:
    /// An object whose renderer shares `material`, with a Rainbownizer of hue step `step`.
    Rainbownizer* Make(const Asset<Material>& material, float step = 10.0f) {
        engine::GameObject* go = MakeObject("Block");
        auto* renderer = go->AddComponent<engine::MeshRenderer>();
        renderer->sharedMaterial(material);
        auto* r = go->AddComponent<Rainbownizer>();
        // The renderer is handed over explicitly, so a test can clear this field to get a block
        // that has nothing to paint.
        r->meshRenderer = renderer;
        r->hueIncrease = step;
        return r;
    }
    static Asset<Material> Paint(const Color& color) {
        auto m = std::make_shared<Material>();
        m->name = "paint";
        m->color(color);
        // Each call builds a separate Material even though name and path repeat, so the tests tell
        // materials apart by pointer, not by path.
        return Asset<Material>("materials/paint.json", m);
    }
    static Color ColorOf(Rainbownizer* r) { return r->meshRenderer->sharedMaterial()->color(); }
};

TEST_F(RainbownizerTest, ThreeRedBlocksEndRedRedAndRedShiftedByTheStep) {
    const Asset<Material> red = Paint(Color::red);
    Rainbownizer* first = Make(red);
    Rainbownizer* second = Make(red);
    Rainbownizer* third = Make(red);
    Tick(1);

    EXPECT_EQ(first->meshRenderer->sharedMaterial().get(), red.get()) << "the first is left as it is";
    EXPECT_NE(second->meshRenderer->sharedMaterial().get(), red.get()) << "the others get their own";
    EXPECT_NE(third->meshRenderer->sharedMaterial().get(), red.get());
    EXPECT_COLOR_NEAR(ColorOf(first), Color::red);
    // The second block repeats the head's red because the hue advances only after a block has been
    // painted.
    EXPECT_COLOR_NEAR(ColorOf(second), Color::red);
    // 10 degrees of hue from red at full saturation and value: green rises to 10/60.
    EXPECT_COLOR_NEAR(ColorOf(third), Color(1.0f, 10.0f / 60.0f, 0.0f, 1.0f));
    EXPECT_COLOR_NEAR(red->color(), Color::red);
    EXPECT_TRUE(Rainbownizer::isInit);
    // The static holds the colour meant for the next block: 0 degrees after the first, 10 after
    // the second, 20 after the third, hence green at 20/60.
    EXPECT_COLOR_NEAR(Rainbownizer::color, Color(1.0f, 20.0f / 60.0f, 0.0f, 1.0f));
    for (Rainbownizer* r : {first, second, third})
        EXPECT_FALSE(r->enabled());
}

TEST_F(RainbownizerTest, HueKeepsTurningInStartOrderAndWrapsRound) {
    const Asset<Material> red = Paint(Color::red);
    std::vector<Rainbownizer*> row;
    // Started over several frames, two at a time; steps of 90 degrees go round the wheel.
    for (int i = 0; i < 6; ++i) {
        // The hues handed out are 0, 0, 90, 180, 270 and 360 degrees, and the last is red again.
        // Ticking after every second block shows that the sequence continues across frames.
        row.push_back(Make(red, 90.0f));
        if (i % 2 == 1) Tick(1);
    }
    const Color expected[] = {Color::red,   Color::red,      {0.5f, 1, 0, 1},
                              {0, 1, 1, 1}, {0.5f, 0, 1, 1}, Color::red};
    for (size_t i = 0; i < row.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_COLOR_NEAR(ColorOf(row[i]), expected[i]);
    }
}

TEST_F(RainbownizerTest, ClearingTheSharedFlagStartsANewRowFromTheNextBlock) {
    Make(Paint(Color::red));
    Make(Paint(Color::red));
    Tick(1);
    Rainbownizer::isInit = false;
    const Asset<Material> blue = Paint(Color::blue);
    Rainbownizer* head = Make(blue);
    // White can't survive here: the block must end up blue, which proves that its colour comes
    // from the head and not from its own material.
    Rainbownizer* next = Make(Paint(Color::white));
    Tick(1);
    EXPECT_EQ(head->meshRenderer->sharedMaterial().get(), blue.get());
    EXPECT_COLOR_NEAR(ColorOf(next), Color::blue);
}

TEST_F(RainbownizerTest, ABlockWithoutARendererIsSkipped) {
    engine::LogCapture cap;
    Rainbownizer* bare = Make(Paint(Color::red));
    bare->meshRenderer = nullptr;
    Tick(1);
    EXPECT_FALSE(Rainbownizer::isInit) << "the row has not begun";
    EXPECT_FALSE(bare->enabled());
    EXPECT_EQ(cap.Count("Rainbownizer: no mesh renderer with a material"), 1) << cap.Text();

    // The skipped block left isInit false, so this one becomes the head and its green is stored
    // without a hue step.
    Rainbownizer* first = Make(Paint(Color::green));
    Tick(1);
    EXPECT_TRUE(Rainbownizer::isInit);
    EXPECT_COLOR_NEAR(Rainbownizer::color, Color::green);
    EXPECT_COLOR_NEAR(ColorOf(first), Color::green);
}

}  // namespace
}  // namespace behaviourstest
