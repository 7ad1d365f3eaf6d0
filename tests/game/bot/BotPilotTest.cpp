// The bot's choices on views of the level built by hand: which gate it flies to, how it clears
// a spike wall, saws, water and the height limit, and when its finger goes down.

#include "game/bot/BotPilot.h"
#include "game/bot/BotView.h"
#include "game/content/gates/Gate.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

/// A head flying level at y 3.5 over a floor at 0, at z 0 and 6 units a second.
BotView Cruising(int sections = 20) {
    BotView v;
    v.hasHead = true;
    v.headY = 3.5f;
    v.headZ = 0.0f;
    v.headVz = 6.0f;
    v.sections = sections;
    v.groundY = 0.0f;
    v.groundMissing = false;
    v.ceilingY = 15.0f;
    v.solids.push_back({-5.0f, 40.0f, -0.5f, 0.0f, false, "solid"});  // the floor
    return v;
}

/// An upper (y 3.7 to 6.7) and a lower (0.4 to 3.4) gate 6 units ahead.
void AddGateRow(BotView& v, GateType upperType, int upperValue, GateType lowerType, int lowerValue) {
    v.gates.push_back({6.0f, 3.7f, 6.7f, upperType, upperValue});
    v.gates.push_back({6.0f, 0.4f, 3.4f, lowerType, lowerValue});
}

TEST(BotPilot, ReadsEveryGateAsTheGameAppliesIt) {
    struct Case {
        GateType type;
        int value, sections;
    };
    const Case cases[] = {
        {GateType::ADDITION, 7, 20},      {GateType::ADDITION, -4, 3},      {GateType::SUBSTRACTION, 5, 20},
        {GateType::SUBSTRACTION, 30, 20}, {GateType::SUBSTRACTION, -4, 2},  {GateType::MULTIPLICATION, 3, 20},
        {GateType::MULTIPLICATION, 1, 9}, {GateType::MULTIPLICATION, 0, 9}, {GateType::DIVISION, 3, 20},
        {GateType::DIVISION, 2, 7},       {GateType::DIVISION, 1, 7},       {GateType::DIVISION, 0, 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << "type " << static_cast<int>(c.type) << " value " << c.value << " on " << c.sections);
        Gate gate;
        gate.gateType = c.type;
        gate.value = c.value;
        EXPECT_EQ(BotPilot::SectionsAfterGate(c.type, c.value, c.sections),
                  std::max(c.sections + gate.SectionChange(c.sections), 0));
    }
}

TEST(BotPilot, FliesToTheGateThatLeavesTheMostSections) {
    struct Case {
        const char* name;
        GateType upperType;
        int upperValue;
        GateType lowerType;
        int lowerValue;
        int sections;
        bool upper;
    };
    const Case cases[] = {
        {"x2 above /2", GateType::MULTIPLICATION, 2, GateType::DIVISION, 2, 20, true},
        {"/3 above x3", GateType::DIVISION, 3, GateType::MULTIPLICATION, 3, 20, false},
        {"+5 above -5", GateType::ADDITION, 5, GateType::SUBSTRACTION, 5, 20, true},
        {"-10 above +15", GateType::SUBSTRACTION, 10, GateType::ADDITION, 15, 20, false},
        // On a short strip adding beats doubling; on a long one doubling wins.
        {"x2 above +8 on 5", GateType::MULTIPLICATION, 2, GateType::ADDITION, 8, 5, false},
        {"x2 above +8 on 30", GateType::MULTIPLICATION, 2, GateType::ADDITION, 8, 30, true},
        // A negative subtraction adds.
        {"+3 above -(-6)", GateType::ADDITION, 3, GateType::SUBSTRACTION, -6, 20, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BotView v = Cruising(c.sections);
        AddGateRow(v, c.upperType, c.upperValue, c.lowerType, c.lowerValue);
        BotPilot pilot;
        pilot.Decide(v);
        EXPECT_STREQ(pilot.aim(), "gate");
        if (c.upper) {
            EXPECT_GT(pilot.target(), 3.7f);
            EXPECT_LT(pilot.target(), 6.7f);
        } else {
            EXPECT_GT(pilot.target(), 0.4f);
            EXPECT_LT(pilot.target(), 3.4f);
        }
    }
}

TEST(BotPilot, AGatePassedIsNoLongerAimedAt) {
    BotView v = Cruising();
    AddGateRow(v, GateType::MULTIPLICATION, 2, GateType::DIVISION, 2);
    v.headZ = 7.0f;  // beyond the row
    BotPilot pilot;
    pilot.Decide(v);
    EXPECT_STREQ(pilot.aim(), "cruise");
    EXPECT_FLOAT_EQ(pilot.target(), BotPilot::kCruiseHeight);
}

TEST(BotPilot, ClimbsOverASpikeWallAndHoldsToDoIt) {
    // A wall of spikes 4 units ahead reaching y 3.4: cruising at 3.5 would graze it.
    BotView v = Cruising();
    v.solids.push_back({4.0f, 4.6f, 0.0f, 3.4f, false, "spike"});
    BotPilot pilot;
    const bool hold = pilot.Decide(v);
    EXPECT_GE(pilot.target(), 3.4f + BotPilot::kClearance);
    EXPECT_TRUE(hold) << "the head flies below the height it needs";
    // Far ahead it does not matter yet.
    BotView far = Cruising();
    far.solids.push_back({30.0f, 30.6f, 0.0f, 3.4f, false, "spike"});
    BotPilot calm;
    calm.Decide(far);
    EXPECT_FLOAT_EQ(calm.target(), BotPilot::kCruiseHeight);
}

TEST(BotPilot, KeepsClearOfSawsWaterAndTheHeightLimit) {
    struct Case {
        const char* name;
        std::vector<BotView::Solid> solids;
        std::vector<BotView::Water> water;
        float ceiling;
        float low, high;  // where the target must lie
    };
    const Case cases[] = {
        // A floor saw to 1.5 and a hanging saw from 3.2: the gap between them.
        {"between two saws",
         {{3, 6, 0, 1.5f, false, "blade"}, {3, 6, 3.2f, 8, false, "blade"}},
         {},
         15,
         1.5f + BotPilot::kClearance,
         3.2f - BotPilot::kClearance},
        // A low beam: under it.
        {"under a beam",
         {{3, 4, 2.5f, 9, false, "solid"}},
         {},
         15,
         BotPilot::kClearance,
         2.5f - BotPilot::kClearance},
        // Water rising to 2.8 below: above it.
        {"over high water", {}, {{2, 12, 2.8f}}, 15, 2.8f + BotPilot::kWaterClearance, 15},
        // The height limit at 3: below it.
        {"under the height limit", {}, {}, 3.0f, 0.6f, 2.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BotView v = Cruising();
        v.solids.insert(v.solids.end(), c.solids.begin(), c.solids.end());
        v.water = c.water;
        v.ceilingY = c.ceiling;
        BotPilot pilot;
        pilot.Decide(v);
        EXPECT_GE(pilot.target(), c.low);
        EXPECT_LE(pilot.target(), c.high);
    }
}

TEST(BotPilot, TheFingerFollowsTheTargetWithADeadBand) {
    BotPilot pilot;
    BotView v = Cruising();
    v.headY = 2.0f;  // well below the cruise height
    EXPECT_TRUE(pilot.Decide(v));
    v.headY = 3.5f;  // on it, still rising: keeps holding until foreseen above
    v.headVy = 0.0f;
    EXPECT_TRUE(pilot.Decide(v));
    v.headVy = 2.0f;  // rising fast: lets go before it overshoots
    EXPECT_FALSE(pilot.Decide(v));
    v.headVy = 0.0f;  // on it, released: stays released
    EXPECT_FALSE(pilot.Decide(v));
    v.headY = 3.0f;
    v.headVy = -1.0f;  // falling under it: holds again
    EXPECT_TRUE(pilot.Decide(v));
    // No head: the finger is lifted.
    BotView none;
    EXPECT_FALSE(pilot.Decide(none));
}

TEST(BotPilot, InTheTowerItHoldsTheMiddleOfTheBoxes) {
    BotView v = Cruising();
    v.inEnding = true;
    BotPilot pilot;
    pilot.Decide(v);
    EXPECT_STREQ(pilot.aim(), "tower");
    EXPECT_FLOAT_EQ(pilot.target(), BotPilot::kEndingHeight);
}

}  // namespace
