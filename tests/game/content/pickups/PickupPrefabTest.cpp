/*
 * Loads the shipped pickup prefabs and the pickup section on an iOS profile and checks that they
 * work as configured and log nothing above plain information. The first test flies a probe through
 * both pickups and compares the strip's growth with the values in the prefabs. The second loads
 * the section with a feature flag off and then on, resetting the static state that would otherwise
 * carry over between the rounds.
 */
#include "engine/core/Debug.h"
#include "engine/platform/Application.h"
#include "engine/platform/LaunchOptions.h"
#include "game/content/ContentTestSupport.h"
#include "game/content/pickups/ChangePaperRollOrientation.h"
#include "game/content/pickups/Collectable.h"
#include "game/content/pickups/RandomHeight.h"
#include "game/flow/managers/MyAB.h"

namespace contenttest {
namespace {

class PickupPrefabTest : public ContentTest {
protected:
    void SetUp() override {
        // The base fixture is set up first and the platform configured over it, before a test
        // loads content; the flag switched below is the iOS one.
        ContentTest::SetUp();
        engine::LaunchOptions options;
        options.platform = engine::DeviceProfile::iOS;
        engine::Application::Configure(options);
    }
};

// Stricter than a check against warnings: an entry of any level other than Info fails.
void ExpectQuiet(const engine::LogCapture& log) {
    for (const engine::LogEntry& entry : log.entries())
        EXPECT_EQ(entry.level, engine::LogLevel::Info) << entry.message;
}

TEST_F(PickupPrefabTest, TheShippedPickupsGiveSectionsAndLengthWithARisingSound) {
    engine::LogCapture log;
    Paper* paper = MakePaper(10);
    GameObject* sections = Place("prefabs/content/pickup_section.json", {0, 0, 2});
    GameObject* length = Place("prefabs/content/pickup_length.json", {0, 0, 4});
    ASSERT_TRUE(sections && length);
    auto* a = sections->GetComponent<Collectable>();
    auto* b = length->GetComponent<Collectable>();
    ASSERT_TRUE(a && b);
    EXPECT_EQ(a->collectableType, CollectableType::SECTION);
    EXPECT_EQ(b->collectableType, CollectableType::LENGHT);
    EXPECT_TRUE(a->sound && b->sound);
    EXPECT_TRUE(a->rise && b->rise);
    // Read before the pickups are collected: collecting destroys them.
    const float expected = a->value * paper->resolution + b->value;
    const float before = paper->GetLenght();
    engine::Rigidbody* probe = MakeProbe({0, 0, 0}, paper);
    Steps(2);
    // The probe rests at each pickup for two steps, so each trigger gets its contact before the
    // probe moves on.
    probe->MovePosition({0, 0, 2});
    Steps(2);
    probe->MovePosition({0, 0, 4});
    Steps(2);
    EXPECT_NEAR(paper->GetLenght() - before, expected, 1e-4f);
    ExpectQuiet(log);
}

TEST_F(PickupPrefabTest, ThePickupSectionWalksItsHeightsAndKeepsRollTriggersOnlyWithTheFeature) {
    for (bool feature : {false, true}) {
        SCOPED_TRACE(feature);
        MyAB::VerticalSwords_iOS = feature;
        // Static, so without the reset the second round would continue the heights of the first
        // instead of starting afresh.
        RandomHeight::isInit = false;
        engine::LogCapture log;
        GameObject* section = Place("sections/pickups.json");
        ASSERT_NE(section, nullptr);
        EXPECT_GE(section->GetComponentsInChildren<Collectable>().size(), 4u);
        // Counted before the first step, when both triggers are present whatever the flag says;
        // with the feature off they are gone after that step.
        auto rolls = section->GetComponentsInChildren<ChangePaperRollOrientation>();
        ASSERT_EQ(rolls.size(), 2u) << "one upright, one flat";
        EXPECT_NE(rolls[0]->orientation, rolls[1]->orientation);
        auto heights = section->GetComponentsInChildren<RandomHeight>();
        ASSERT_GE(heights.size(), 4u);
        Steps(1);
        EXPECT_EQ(section->GetComponentsInChildren<ChangePaperRollOrientation>().size(), feature ? 2u : 0u);
        bool varied = false;
        // Comparing with the first height is enough: if all equal it, the row is flat, and one
        // difference proves it is not.
        for (size_t i = 1; i < heights.size(); ++i)
            varied |=
                heights[i]->transform()->localPosition().y != heights[0]->transform()->localPosition().y;
        EXPECT_TRUE(varied) << "the row is not flat";
        ExpectQuiet(log);
        // Removed immediately so the next round starts without this section in the scene.
        engine::Object::DestroyImmediate(section);
    }
}

}  // namespace
}  // namespace contenttest
