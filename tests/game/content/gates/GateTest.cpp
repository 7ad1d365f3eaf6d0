/*
 * Builds gates and paper strips in a scene and checks how the strip's length, the gate's text,
 * materials, layout and sounds come out. MakeGate assembles a gate while it is inactive and then
 * activates it, so a test can read the text and look at once, or call Collect to apply the
 * operation to the strip. Collect works on the strip held in Paper::main, so a strip has to be
 * made first. Init has to be called again after a size, type or value is changed by hand. Tests
 * that loop over rows destroy their strip and gate after each row.
 */
#include "support/VectorAsserts.h"

#include "engine/core/Debug.h"
#include "engine/core/Format.h"
#include "engine/render/Font.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/TextLabel.h"
#include "game/content/ContentTestSupport.h"
#include "game/content/gates/Gate.h"

#include <memory>
#include <string>
#include <vector>

namespace contenttest {
namespace {

// The names go into the traces of the table tests, so a failing row can be told by its operation
// and value.
const char* TypeName(GateType type) {
    switch (type) {
        case GateType::ADDITION:
            return "ADDITION";
        case GateType::SUBSTRACTION:
            return "SUBSTRACTION";
        case GateType::MULTIPLICATION:
            return "MULTIPLICATION";
        case GateType::DIVISION:
            return "DIVISION";
    }
    return "?";
}

class GateTest : public ContentTest {
protected:
    /// A gate with every part: plane, bars and fades carrying a renderer each, a label and a
    /// passage volume 0.5 deep on the gate's root.
    Gate* MakeGate(GateType type, int value) {
        GameObject* root = GameObject::Create("Gate");
        // The root stays inactive until every reference, material and number is set. Activated
        // earlier, the gate would set itself up from missing parts and default values, and the
        // tests that read its text and look without calling Init would fail.
        root->SetActive(false);
        // Each part is a bare pivot with its renderer one level below, so the gate has to look for
        // the renderer among the children. The pivot is what is returned, and it is the one the
        // layout moves and scales.
        auto part = [root](const char* name) {
            GameObject* go = GameObject::Create(name);
            go->transform()->SetParent(root->transform(), false);
            GameObject* mesh = GameObject::Create(std::string(name) + "Mesh");
            mesh->transform()->SetParent(go->transform(), false);
            mesh->AddComponent<engine::MeshRenderer>();
            return go->transform();
        };
        auto* gate = root->AddComponent<Gate>();
        gate->center = part("Center");
        gate->leftSide = part("LeftSide");
        gate->rightSide = part("RightSide");
        gate->leftFade = part("LeftFade");
        gate->rightFade = part("RightFade");
        GameObject* label = GameObject::Create("Label");
        label->transform()->SetParent(root->transform(), false);
        gate->text = label->AddComponent<engine::TextLabel>();
        auto* box = root->AddComponent<engine::BoxCollider>();
        box->isTrigger(true);
        // Width and height are placeholders that the gate replaces with its own size. The depth of
        // 0.5 has to survive, which the layout test checks.
        box->size({1, 1, 0.5f});
        gate->boxCollider = box;
        gate->centerBonusMaterial = Look("center bonus");
        gate->sideBonusMaterial = Look("side bonus");
        gate->fadeBonusMaterial = Look("fade bonus");
        gate->centerMalusMaterial = Look("center malus");
        gate->sideMalusMaterial = Look("side malus");
        gate->fadeMalusMaterial = Look("fade malus");
        gate->size = {3.0f, 2.0f};
        gate->sideSize = 0.3f;
        gate->fadeSize = 1.0f;
        gate->gateType = type;
        gate->value = value;
        root->SetActive(true);
        return gate;
    }

    // Wraps a fresh material whose name tells both part and mood, such as "side malus", so that a
    // test can compare names instead of pointers.
    static engine::Asset<engine::Material> Look(const std::string& name) {
        auto material = std::make_shared<engine::Material>();
        material->name = name;
        return engine::Asset<engine::Material>("test:" + name, material);
    }

    // Searches the children, inactive ones included, because the renderer sits below the pivot. A
    // missing renderer or material gives an empty name, which matches no expected look and so
    // fails the comparison without a crash.
    static std::string LookOf(engine::Transform* part) {
        auto* renderer = part->gameObject()->GetComponentInChildren<engine::MeshRenderer>(true);
        return renderer && renderer->sharedMaterial() ? renderer->sharedMaterial().get()->name : "";
    }
};

TEST_F(GateTest, EachOperationChangesATwentySectionStripByWholeSections) {
    struct Row {
        GateType type;
        int value;
        int sections;  // after the gate
    };
    // Divisions round the remainder up: 20 / 3 leaves 7, the ceiling of 6.67. A negative value
    // reverses an addition or subtraction, so adding -4 leaves 16 and subtracting -4 leaves 24.
    // Taking 30 from 20 stops at 0.
    const Row rows[] = {
        {GateType::ADDITION, 5, 25},       {GateType::SUBSTRACTION, 5, 15}, {GateType::MULTIPLICATION, 3, 60},
        {GateType::DIVISION, 3, 7},        {GateType::DIVISION, 2, 10},     {GateType::DIVISION, 4, 5},
        {GateType::MULTIPLICATION, 1, 20}, {GateType::DIVISION, 1, 20},     {GateType::ADDITION, -4, 16},
        {GateType::SUBSTRACTION, -4, 24},  {GateType::ADDITION, 0, 20},     {GateType::SUBSTRACTION, 0, 20},
        {GateType::MULTIPLICATION, 2, 40}, {GateType::SUBSTRACTION, 30, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(engine::Fmt("{} {}", TypeName(row.type), row.value));
        Paper* paper = MakePaper(20);
        ASSERT_NE(paper, nullptr);
        Gate* gate = MakeGate(row.type, row.value);
        gate->Collect();
        EXPECT_EQ(Sections(*paper), row.sections);
        // The helper's count and the strip's own list have to agree, so a length that changed
        // without its sections would be noticed.
        EXPECT_EQ(static_cast<int>(paper->paperSections.size()), row.sections);
        // Destroyed at once, not at the end of a frame, so the next row begins without this row's
        // strip and gate.
        engine::Object::DestroyImmediate(paper->gameObject());
        engine::Object::DestroyImmediate(gate->gameObject());
    }
}

TEST_F(GateTest, ADivisionRemovesTheExactPartAndLeavesAtLeastOneSectionPerDivisor) {
    // n − ceil(n / value) sections go: whole-number results come out exact.
    struct Row {
        int sections, value, left;
    };
    // The last rows cover the edges: 1 / 2 and 5 / 10 still leave one section because the ceiling
    // of any positive fraction is 1, while an empty strip stays at 0. The exact divisions, such as
    // 9 / 3, would show a stray rounding up as 4 instead of 3.
    const Row rows[] = {{3, 3, 1}, {6, 3, 2}, {9, 3, 3},  {10, 5, 2},
                        {7, 7, 1}, {1, 2, 1}, {5, 10, 1}, {0, 3, 0}};
    for (const Row& row : rows) {
        SCOPED_TRACE(engine::Fmt("{} / {}", row.sections, row.value));
        // SectionChange needs just the type, the value and the count passed in, so a plain local
        // gate without scene object, parts or strip will do.
        Gate gate;
        gate.gateType = GateType::DIVISION;
        gate.value = row.value;
        // The change is signed: for 10 / 5 it is -8, and 10 - 8 leaves 2.
        EXPECT_EQ(row.sections + gate.SectionChange(row.sections), row.left);
    }
}

TEST_F(GateTest, ADivisionByLessThanOneChangesNothingAndSaysSo) {
    // Zero would divide by zero and a negative divisor would ask for a negative count, so both
    // have to leave the strip alone.
    for (int value : {0, -1, -5}) {
        SCOPED_TRACE(value);
        Paper* paper = MakePaper(20);
        Gate* gate = MakeGate(GateType::DIVISION, value);
        // The capture begins before Collect so that the message logged during the call is in it.
        engine::LogCapture log;
        gate->Collect();
        EXPECT_EQ(Sections(*paper), 20);
        EXPECT_EQ(paper->paperSections.size(), 20u);
        EXPECT_TRUE(log.Contains("changes nothing")) << log.Text();
        EXPECT_TRUE(gate->bonus()) << "below 2 a division looks like a bonus";
        engine::Object::DestroyImmediate(paper->gameObject());
        engine::Object::DestroyImmediate(gate->gameObject());
    }
}

TEST_F(GateTest, AFractionalStripLengthIsRoundedHalfToEvenBeforeMultiplying) {
    struct Row {
        float extra;  // length added to a strip of 4 sections of 0.5
        int gained;   // by a x2 gate
    };
    // The strip is 2.0 long before the extra. Adding 0.25 makes 2.25 / 0.5 = 4.5 sections, which
    // rounds to the even 4, while 0.75 makes 5.5 and rounds to 6. Rounding halves up would give 5
    // in the first row. The other rows are no ties: 5.2, 5.8 and 4.2 go to the nearest whole
    // number.
    const Row rows[] = {{0.25f, 4}, {0.75f, 6}, {0.6f, 5}, {0.9f, 6}, {0.1f, 4}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.extra);
        Paper* paper = MakePaper(4, 0.5f);
        paper->AddLenght(row.extra, true);
        // Read after the extra length is added, so the difference below is the gate's gain alone.
        // A x2 gate gains as many sections as the rounded count, each 0.5 long.
        const float before = paper->GetLenght();
        Gate* gate = MakeGate(GateType::MULTIPLICATION, 2);
        gate->Collect();
        EXPECT_NEAR(paper->GetLenght() - before, static_cast<float>(row.gained) * 0.5f, 1e-4f);
        engine::Object::DestroyImmediate(paper->gameObject());
        engine::Object::DestroyImmediate(gate->gameObject());
    }
}

TEST_F(GateTest, AGateIsCollectedOnceAndAClosedGateNotAtAll) {
    Paper* paper = MakePaper(20);
    Gate* gate = MakeGate(GateType::ADDITION, 5);
    gate->Collect();
    // A second addition would make 30, so 25 shows that the repeated call did nothing.
    gate->Collect();
    EXPECT_EQ(Sections(*paper), 25);
    Gate* other = MakeGate(GateType::MULTIPLICATION, 2);
    // Were the closed gate still collected, the strip would double to 50.
    other->Close();
    other->Collect();
    EXPECT_EQ(Sections(*paper), 25);
    EXPECT_FALSE(other->boxCollider->enabled()) << "a closed gate lets the strip through untouched";
    // Collect finds its strip through this reference. With it empty the gate has to stay
    // uncollected, not mark itself as used up.
    Paper::main.reset();
    Gate* alone = MakeGate(GateType::ADDITION, 5);
    alone->Collect();
    EXPECT_FALSE(alone->collected) << "without a strip there is nothing to collect";
}

TEST_F(GateTest, ACollectedGateSoundsAsABonusOrAMalusAtItsPlace) {
    SoundManager* sounds = MakeSoundManager();
    ASSERT_NE(MakePaper(20), nullptr);
    Gate* good = MakeGate(GateType::ADDITION, 5);
    Gate* bad = MakeGate(GateType::DIVISION, 2);
    // Both gates carry both clips, so the clip heard depends on the gate's own bonus or malus and
    // not on which clip it was given.
    for (Gate* gate : {good, bad}) {
        gate->bonusSound = Effect("bonus");
        gate->malusSound = Effect("malus");
    }
    good->transform()->position({0, 4, 10});
    bad->transform()->position({0, 1, 20});
    good->Collect();
    bad->Collect();
    // The checks below take the sources in the order of the two Collect calls, so good has to be
    // collected before bad.
    const std::vector<engine::AudioSource*> playing = Playing(sounds);
    ASSERT_EQ(playing.size(), 2u);
    EXPECT_EQ(playing[0]->clip().get()->name(), "bonus");
    EXPECT_VEC_NEAR(playing[0]->transform()->position(), Vector3(0, 4, 10), 1e-5f);
    EXPECT_EQ(playing[1]->clip().get()->name(), "malus");
    EXPECT_VEC_NEAR(playing[1]->transform()->position(), Vector3(0, 1, 20), 1e-5f);
}

TEST_F(GateTest, TheTextAndTheLookFollowTheSignRules) {
    struct Row {
        GateType type;
        int value;
        const char* text;
        bool bonus;
    };
    // Text and look follow the resulting sign, not the operation: subtracting -4 reads "+4" and is
    // a bonus, and zero reads "+0" from either side. A factor below 1 is a malus and a divisor
    // below 2 a bonus. The division sign is written as its two UTF-8 bytes in a literal of its
    // own, because a digit right after the hex escape would be read as part of it.
    const Row rows[] = {
        {GateType::ADDITION, 5, "+5", true},
        {GateType::ADDITION, -4, "-4", false},
        {GateType::ADDITION, 0, "+0", true},
        {GateType::SUBSTRACTION, 5, "-5", false},
        {GateType::SUBSTRACTION, -4, "+4", true},
        {GateType::SUBSTRACTION, 0, "+0", true},
        {GateType::MULTIPLICATION, 3, "x3", true},
        {GateType::MULTIPLICATION, 1, "x1", true},
        {GateType::MULTIPLICATION, 0, "x0", false},
        {GateType::MULTIPLICATION, -2, "x-2", false},
        {GateType::DIVISION, 3,
         "\xC3\xB7"
         "3",
         false},
        {GateType::DIVISION, 2,
         "\xC3\xB7"
         "2",
         false},
        {GateType::DIVISION, 1,
         "\xC3\xB7"
         "1",
         true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(engine::Fmt("{} {}", TypeName(row.type), row.value));
        Gate* gate = MakeGate(row.type, row.value);
        // Neither Init nor Collect has been called here, so activation alone must have set the
        // text and the materials.
        EXPECT_EQ(gate->text->text(), row.text);
        EXPECT_EQ(gate->bonus(), row.bonus);
        const std::string look = row.bonus ? " bonus" : " malus";
        EXPECT_EQ(LookOf(gate->center.get()), "center" + look);
        EXPECT_EQ(LookOf(gate->leftSide.get()), "side" + look);
        EXPECT_EQ(LookOf(gate->rightSide.get()), "side" + look);
        EXPECT_EQ(LookOf(gate->leftFade.get()), "fade" + look);
        EXPECT_EQ(LookOf(gate->rightFade.get()), "fade" + look);
        engine::Object::DestroyImmediate(gate->gameObject());
    }
}

TEST_F(GateTest, TheLayoutFollowsTheSizeAndStacksThePartsInFrontOfThePlane) {
    Gate* gate = MakeGate(GateType::ADDITION, 5);
    EXPECT_VEC_NEAR(gate->center->localPosition(), Vector3(0, 0, 0), 1e-6f);
    // The size is divided by ten, since a scale of 1 stands for ten units of the plane mesh: 3
    // wide gives 0.3. The height goes to z, because the mesh lies flat before it is turned
    // upright.
    EXPECT_VEC_NEAR(gate->center->localScale(), Vector3(0.3f, 1, 0.2f), 1e-6f);
    // Standing up: the plane mesh's normal (+y) turned to +z.
    EXPECT_VEC_NEAR(gate->center->localRotation() * Vector3::up, Vector3(0, 0, 1), 1e-5f);
    // The sides sit at half the width, 3 / 2 = 1.5, with the left one at +x. The small z steps
    // order the layers as plane, fade at -0.001, side at -0.002 and text at -0.003; at equal depth
    // they would flicker through each other.
    EXPECT_VEC_NEAR(gate->leftSide->localPosition(), Vector3(1.5f, 0, -0.002f), 1e-6f);
    EXPECT_VEC_NEAR(gate->rightSide->localPosition(), Vector3(-1.5f, 0, -0.002f), 1e-6f);
    EXPECT_VEC_NEAR(gate->leftSide->localScale(), Vector3(0.03f, 1, 0.2f), 1e-6f);
    EXPECT_VEC_NEAR(gate->leftFade->localPosition(), Vector3(1.5f, 0, -0.001f), 1e-6f);
    EXPECT_VEC_NEAR(gate->rightFade->localPosition(), Vector3(-1.5f, 0, -0.001f), 1e-6f);
    EXPECT_VEC_NEAR(gate->rightFade->localScale(), Vector3(0.1f, 1, 0.2f), 1e-6f);
    EXPECT_VEC_NEAR(gate->text->transform()->localPosition(), Vector3(0, 0, -0.003f), 1e-6f);
    EXPECT_VEC_NEAR(gate->boxCollider->size(), Vector3(3, 2, 0.5f), 1e-6f);
    // The centre is moved by half the depth, 0.5 / 2 = 0.25, so the volume starts at the plane and
    // reaches back from it.
    EXPECT_VEC_NEAR(gate->boxCollider->center(), Vector3(0, 0, 0.25f), 1e-6f);

    gate->size = {4.0f, 1.0f};
    gate->Init();
    EXPECT_VEC_NEAR(gate->rightSide->localPosition(), Vector3(-2, 0, -0.002f), 1e-6f);
    EXPECT_VEC_NEAR(gate->center->localScale(), Vector3(0.4f, 1, 0.1f), 1e-6f);
    EXPECT_VEC_NEAR(gate->boxCollider->size(), Vector3(4, 1, 0.5f), 1e-6f);  // the depth is kept

    // Parts that are not set are skipped.
    GameObject* bare = GameObject::Create("Bare");
    // A gate with default fields is an addition of 0, hence the "+0", and Init has to get through
    // with every part reference empty.
    Gate* empty = bare->AddComponent<Gate>();
    empty->Init();
    EXPECT_EQ(empty->Text(), "+0");
}

TEST_F(GateTest, ALongTextIsScaledDownToFitTheOpeningAndTheDivisionSignHasAGlyph) {
    Gate* gate = MakeGate(GateType::MULTIPLICATION, 100000);
    gate->text->fontSize(1.0f);
    gate->size = {1.0f, 1.0f};
    // The font size and the opening were changed after activation, so the fit has to be computed
    // again.
    gate->Init();
    ASSERT_NE(gate->text->fontAsset(), nullptr) << "the text font is installed";
    const float scale = gate->text->transform()->localScale().x;
    EXPECT_LT(scale, 1.0f);
    // The preferred sizes are those before scaling, so they are multiplied by the scale to get
    // what is really shown. The margin allows for float rounding.
    EXPECT_LE(gate->text->preferredWidth() * scale, 1.0f + 1e-4f);
    EXPECT_LE(gate->text->preferredHeight() * scale, 1.0f + 1e-4f);

    // The same gate is reused after its text was shrunk: the scale has to return to 1 instead of
    // keeping or multiplying the earlier one.
    gate->gateType = GateType::ADDITION;
    gate->value = 5;
    gate->size = {3.0f, 3.0f};
    gate->Init();
    EXPECT_FLOAT_EQ(gate->text->transform()->localScale().x, 1.0f) << "a short text keeps its size";

    // 0xF7 is the code point of the division sign. A glyph without width or height would exist but
    // show nothing, so its size is checked too.
    const engine::Glyph* glyph = gate->text->fontAsset()->GetGlyph(0xF7);
    ASSERT_NE(glyph, nullptr);
    EXPECT_GT(glyph->width, 0);
    EXPECT_GT(glyph->height, 0);
}

}  // namespace
}  // namespace contenttest
