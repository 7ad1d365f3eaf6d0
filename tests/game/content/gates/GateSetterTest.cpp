/*
 * Covers how a setter deals its value ranges out to its gates and how taking one gate shuts the
 * rest. A helper builds the setter with its gates and ranges in place; the first step then starts
 * it, which draws the values and uses up the ranges. Since the dealing is random, the tests either
 * repeat it over many fresh setters and gather the values seen, or use ranges with equal ends so
 * that the value is known.
 */
#include "engine/core/Debug.h"
#include "engine/core/Random.h"
#include "engine/render/TextLabel.h"
#include "game/content/ContentTestSupport.h"
#include "game/content/gates/Gate.h"
#include "game/content/gates/GateSetter.h"

#include <set>
#include <vector>

namespace contenttest {
namespace {

class GateSetterTest : public ContentTest {
protected:
    /// A setter over `count` bare gates (each with a label), not started yet.
    GateSetter* MakeSetter(int count, std::vector<GateSetter::GateValue> values) {
        // Gates and ranges must be filled in before the first step, since the setter deals them
        // out when it starts.
        GameObject* root = GameObject::Create("Gates");
        auto* setter = root->AddComponent<GateSetter>();
        for (int i = 0; i < count; ++i) {
            GameObject* go = GameObject::Create("Gate");
            go->transform()->SetParent(root->transform(), false);
            auto* gate = go->AddComponent<Gate>();
            GameObject* label = GameObject::Create("Label");
            label->transform()->SetParent(go->transform(), false);
            gate->text = label->AddComponent<engine::TextLabel>();
            setter->gates.emplace_back(gate);
        }
        setter->gateValues = std::move(values);
        return setter;
    }
};

TEST_F(GateSetterTest, EachRangeIsUsedOnceAndEachValueDrawnWithinItsRange) {
    std::set<int> seen;
    // Enough rounds for 2, 3 and 4 all to turn up: with even odds, the chance of missing one is
    // far below one in a billion.
    for (int round = 0; round < 60; ++round) {
        // A range is type, minimum, maximum, both ends included. Equal ends, as in 10 to 10, fix
        // the value while the gate that receives it still varies.
        GateSetter* setter = MakeSetter(
            3,
            {{GateType::ADDITION, 2, 4}, {GateType::MULTIPLICATION, 2, 3}, {GateType::SUBSTRACTION, 10, 10}});
        Steps(1);  // starts the setter
        std::set<GateType> types;
        for (const auto& ref : setter->gates) {
            Gate* gate = ref.get();
            types.insert(gate->gateType);
            EXPECT_EQ(gate->text->text(), gate->Text()) << "laid out again after the draw";
            switch (gate->gateType) {
                case GateType::ADDITION:
                    EXPECT_GE(gate->value, 2);
                    EXPECT_LE(gate->value, 4);
                    seen.insert(gate->value);
                    break;
                case GateType::MULTIPLICATION:
                    EXPECT_GE(gate->value, 2);
                    EXPECT_LE(gate->value, 3);
                    break;
                case GateType::SUBSTRACTION:
                    EXPECT_EQ(gate->value, 10);
                    break;
                case GateType::DIVISION:
                    ADD_FAILURE() << "no division range was given";
                    break;
            }
        }
        EXPECT_EQ(types.size(), 3u) << "no range is used twice";
        EXPECT_TRUE(setter->gateValues.empty());
        // The ranges are spent after one start, so each round needs a new setter.
        engine::Object::DestroyImmediate(setter->gameObject());
    }
    EXPECT_EQ(seen, (std::set<int>{2, 3, 4})) << "both ends of a range are drawn";
}

TEST_F(GateSetterTest, GatesBeyondTheRangesBecomePlusZeroAndUnsetGatesAreSkipped) {
    GateSetter* setter = MakeSetter(3, {{GateType::MULTIPLICATION, 5, 5}});
    // The list becomes one unset entry followed by three real gates, so the real ones sit at
    // indices 1 to 3.
    setter->gates.insert(setter->gates.begin(), engine::Ref<Gate>());
    // Division by 7 is planted so that the later "+0" must come from the setter overwriting the
    // gate and not from a gate's initial state.
    setter->gates[2]->gateType = GateType::DIVISION;
    setter->gates[2]->value = 7;
    Steps(1);
    EXPECT_EQ(setter->gates[1]->gateType, GateType::MULTIPLICATION) << "the first set gate takes the range";
    EXPECT_EQ(setter->gates[1]->value, 5);
    for (int i : {2, 3}) {
        EXPECT_EQ(setter->gates[static_cast<size_t>(i)]->gateType, GateType::ADDITION);
        EXPECT_EQ(setter->gates[static_cast<size_t>(i)]->value, 0);
        EXPECT_EQ(setter->gates[static_cast<size_t>(i)]->text->text(), "+0");
    }
}

TEST_F(GateSetterTest, ADivisionRangeIsRaisedToOneOrMore) {
    engine::LogCapture log;
    std::set<int> seen;
    for (int round = 0; round < 40; ++round) {
        // Both ends are raised where needed: 0 to 0 becomes 1 to 1, and -3 to 2 becomes 1 to 2.
        // Neither gate may get 0 or a negative divisor.
        GateSetter* setter = MakeSetter(2, {{GateType::DIVISION, 0, 0}, {GateType::DIVISION, -3, 2}});
        Steps(1);
        for (const auto& ref : setter->gates) {
            EXPECT_GE(ref->value, 1);
            EXPECT_LE(ref->value, 2);
            seen.insert(ref->value);
        }
        engine::Object::DestroyImmediate(setter->gameObject());
    }
    // The first range can yield nothing but 1, so a 2 proves that the second one keeps its upper
    // end.
    EXPECT_EQ(seen, (std::set<int>{1, 2}));
    EXPECT_TRUE(log.Contains("raised to 1 or more")) << log.Text();
}

TEST_F(GateSetterTest, TakingOneGateOfAGroupClosesTheOthers) {
    Paper* paper = MakePaper(20);
    GateSetter* setter = MakeSetter(
        3, {{GateType::ADDITION, 5, 5}, {GateType::MULTIPLICATION, 2, 2}, {GateType::SUBSTRACTION, 3, 3}});
    Steps(1);
    Gate* taken = setter->gates[1].get();
    // Which range the middle gate received is random, so the result is computed from it: from 20
    // sections, +5 gives 25, doubling gives 40 and -3 gives 17. It has to be read before Collect
    // changes the count.
    const int expected = Sections(*paper) + taken->SectionChange(Sections(*paper));
    taken->Collect();
    setter->CloseOthers(taken->gameObject());
    // Collecting from the whole group again, the taken gate included, must change nothing.
    for (const auto& ref : setter->gates)
        ref->Collect();
    EXPECT_EQ(Sections(*paper), expected);
    // The taken gate isn't marked closed, so its own repeat above has to be refused by something
    // other than this flag.
    EXPECT_FALSE(taken->closed);
    EXPECT_TRUE(setter->gates[0]->closed);
    EXPECT_TRUE(setter->gates[2]->closed);
}

}  // namespace
}  // namespace contenttest
