/*
 * Loads the gate prefab, the gate group and two gate sections from their data files and checks
 * that they are wired up and work in play. A probe body tied to a strip is moved into a gate's
 * trigger, and the strip's section count tells whether the gate was collected. Groups need a step
 * after placing, since the setter hands out types and values when it starts. Each test captures
 * the log from its beginning and ends by requiring that nothing above Info was written.
 */
#include "engine/core/Debug.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/TextLabel.h"
#include "engine/render/Texture.h"
#include "game/content/ContentTestSupport.h"
#include "game/content/gates/Gate.h"
#include "game/content/gates/GateSetter.h"
#include "game/flow/levels/Checkpoint.h"

#include <set>
#include <string>

namespace contenttest {
namespace {

class GatePrefabTest : public ContentTest {};

/// No warning or error was logged.
void ExpectQuiet(const engine::LogCapture& log) {
    // Reports every offending entry with its message instead of stopping at the first one.
    for (const engine::LogEntry& entry : log.entries())
        EXPECT_EQ(entry.level, engine::LogLevel::Info) << entry.message;
}

TEST_F(GatePrefabTest, TheShippedGateIsCompleteAndCollectsOnceWhenASectionPasses) {
    engine::LogCapture log;
    Paper* paper = MakePaper(20);
    GameObject* go = Place("prefabs/content/gate.json", {0, 5, 3});
    ASSERT_NE(go, nullptr);
    Gate* gate = go->GetComponent<Gate>();
    ASSERT_NE(gate, nullptr);
    EXPECT_TRUE(gate->center && gate->leftSide && gate->rightSide && gate->leftFade && gate->rightFade);
    ASSERT_TRUE(gate->text);
    ASSERT_TRUE(gate->boxCollider);
    EXPECT_TRUE(gate->boxCollider->isTrigger());
    EXPECT_EQ(gate->text->text(), gate->Text()) << "laid out when it wakes";
    for (const auto* look : {&gate->centerBonusMaterial, &gate->sideBonusMaterial, &gate->fadeBonusMaterial,
                             &gate->centerMalusMaterial, &gate->sideMalusMaterial, &gate->fadeMalusMaterial})
        EXPECT_TRUE(*look);
    ASSERT_TRUE(gate->fadeBonusMaterial);
    EXPECT_FALSE(gate->fadeBonusMaterial.get()->mainTexture().empty());
    EXPECT_TRUE(engine::Assets::Load<engine::Texture2D>(gate->fadeBonusMaterial.get()->mainTexture()));
    EXPECT_TRUE(gate->centerBonusMaterial.get()->isTransparent()) << "the strip shows through the plane";
    ASSERT_NE(go->GetComponent<Checkpoint>(), nullptr);

    // A fixed type and value replace the prefab's own, and Init follows so that the gate takes
    // them up. Doubling 20 sections must give 40.
    gate->gateType = GateType::MULTIPLICATION;
    gate->value = 2;
    gate->Init();
    engine::Rigidbody* probe = MakeProbe({0, 5, 2}, paper);
    // The probe rests at z 2, short of the gate at z 3. The unchanged count shows that the gate
    // doesn't fire before it is reached.
    Steps(2);
    EXPECT_EQ(Sections(*paper), 20);
    probe->MovePosition({0, 5, 3.2f});
    Steps(2);
    EXPECT_EQ(Sections(*paper), 40);
    // Backing out first makes the next move a fresh entry into the trigger; a gate that collected
    // again would give 80.
    probe->MovePosition({0, 5, 2});
    Steps(2);
    probe->MovePosition({0, 5, 3.2f});
    Steps(2);
    EXPECT_EQ(Sections(*paper), 40) << "once per gate";
    ExpectQuiet(log);
}

TEST_F(GatePrefabTest, AGroupOffersTwoDifferentGatesAndTakingOneClosesTheOther) {
    engine::LogCapture log;
    std::set<GateType> upperTypes;
    // The draw is random, so it is repeated until both outcomes should have appeared. If the two
    // orders are equally likely, twelve rounds miss one of them about once in 2048 runs.
    for (int round = 0; round < 12; ++round) {
        Paper* paper = MakePaper(20);
        GameObject* group = Place("prefabs/content/gate_group.json", {0, 0, 5});
        ASSERT_NE(group, nullptr);
        auto* setter = group->GetComponent<GateSetter>();
        ASSERT_NE(setter, nullptr);
        ASSERT_EQ(setter->gates.size(), 2u);
        Gate* upper = setter->gates[0].get();
        Gate* lower = setter->gates[1].get();
        ASSERT_TRUE(upper && lower);
        // The setter starts in this step; types, bonus and values may be read only afterwards.
        Steps(1);
        EXPECT_NE(upper->gateType, lower->gateType);
        EXPECT_NE(upper->bonus(), lower->bonus()) << "one bonus and one malus to choose from";
        upperTypes.insert(upper->gateType);
        const float upperY = upper->transform()->position().y, lowerY = lower->transform()->position().y;
        EXPECT_GT(upperY - lowerY, upper->size.y) << "stacked, so the climb chooses";

        // Worked out before the probe moves, because SectionChange depends on the current count: a
        // doubling gate returns 20 for 20 sections, which makes 40.
        const int expected = 20 + upper->SectionChange(20);
        engine::Rigidbody* probe = MakeProbe({0, upperY, 4}, paper);
        Steps(2);
        probe->MovePosition({0, upperY, 5.2f});
        Steps(2);
        EXPECT_EQ(Sections(*paper), expected);
        EXPECT_TRUE(lower->closed);
        probe->MovePosition({0, lowerY, 5.2f});  // the tail swinging through the other gate
        Steps(2);
        EXPECT_EQ(Sections(*paper), expected);
        // Removed at once, so that the next round's strip, group and probe don't meet leftovers
        // standing in the same places.
        engine::Object::DestroyImmediate(group);
        engine::Object::DestroyImmediate(probe->gameObject());
        engine::Object::DestroyImmediate(paper->gameObject());
    }
    EXPECT_EQ(upperTypes.size(), 2u) << "either gate may get either range";
    ExpectQuiet(log);
}

TEST_F(GatePrefabTest, TheGateSectionsLoadWithTheirGroups) {
    engine::LogCapture log;
    for (const char* path : {"sections/gates.json", "sections/gates_multiply.json"}) {
        SCOPED_TRACE(path);
        GameObject* section = Place(path);
        ASSERT_NE(section, nullptr);
        auto setters = section->GetComponentsInChildren<GateSetter>();
        ASSERT_EQ(setters.size(), 1u);
        std::set<GateType> types;
        // The ranges are read without stepping first, as a setter empties gateValues when it
        // starts.
        for (const auto& range : setters[0]->gateValues) {
            types.insert(range.gateType);
            if (range.gateType == GateType::DIVISION) {
                // A lower minimum would be raised by the setter at start, with a log message, so
                // shipped data must already begin at 1.
                EXPECT_GE(range.min, 1);
            }
        }
        EXPECT_EQ(types.size(), 2u);
        EXPECT_EQ(section->GetComponentsInChildren<Checkpoint>().size(), 2u);
    }
    ExpectQuiet(log);
}

}  // namespace
}  // namespace contenttest
