// The shipped launchers in their sections, under gravity: they load clean, the printer prints
// over its desk and launches, the stand keeps its strip on its cradles, the revive pad rebuilds
// the strip above the floor, and the reward button's click asks for its video.

#include "LaunchTestSupport.h"

#include "engine/core/Debug.h"
#include "engine/ui/Selectable.h"
#include "game/paper/launch/KatanaStand.h"
#include "game/paper/launch/KatanasRVBtn.h"
#include "game/paper/launch/Printer.h"
#include "game/paper/launch/Reviver.h"

#include <string>
#include <vector>

namespace launchtest {
namespace {

class LaunchContentTest : public LaunchTest {
protected:
    // The base runs first because it sets gravity to zero and the step to 0.025 s; values set
    // before it would be overwritten.
    void SetUp() override {
        LaunchTest::SetUp();
        engine::Physics::gravity = {0, -9.81f, 0};
        engine::Time::fixedDeltaTime = 0.02f;
    }

    // A failed load is recorded without ending the test and comes back as null, so callers assert
    // on the result before using it.
    engine::GameObject* Load(const std::string& path) {
        engine::GameObject* go = engine::Instantiate(engine::Assets::Load<engine::Prefab>(path));
        EXPECT_TRUE(go) << path;
        return go;
    }

    // Compares the sections' origins, not their undersides. A strip without sections gives 1e9.
    static float Lowest(const Paper& paper) {
        float lowest = 1e9f;
        for (const auto& s : paper.paperSections)
            lowest = std::min(lowest, s->transform()->position().y);
        return lowest;
    }
};

TEST_F(LaunchContentTest, EveryLauncherPrefabAndSectionLoadsWithoutAComplaint) {
    const std::vector<std::string> files = {
        "prefabs/launch/printer.json",  "prefabs/launch/desk.json",    "prefabs/launch/katana_stand.json",
        "prefabs/launch/reviver.json",  "sections/start_printer.json", "sections/start_katana.json",
        "sections/revive_reviver.json",
    };
    for (const std::string& file : files) {
        SCOPED_TRACE(file);
        // Capturing starts before the load, so messages from loading and from the first two frames
        // are both judged.
        engine::LogCapture log;
        engine::GameObject* go = Load(file);
        ASSERT_TRUE(go);
        Tick(2);
        for (const engine::LogEntry& e : log.entries())
            EXPECT_LT(e.level, engine::LogLevel::Warning) << e.message;
        // Destroyed after the log has been read, with one more frame for the removal, so that
        // launchers do not pile up in the scene from file to file.
        engine::Object::Destroy(go);
        Tick();
    }
}

TEST_F(LaunchContentTest, TheShippedPrinterPrintsOverItsDeskAndLaunches) {
    engine::GameObject* section = Load("sections/start_printer.json");
    ASSERT_TRUE(section);
    Tick();
    Printer* printer = section->GetComponentInChildren<Printer>();
    ASSERT_NE(printer, nullptr);
    ASSERT_TRUE(printer->isInit);
    Paper* paper = printer->paperOut.get();
    ASSERT_NE(paper, nullptr);
    ASSERT_NE(printer->paperIn.get(), nullptr);
    EXPECT_EQ(camera->profile.path(), "camera/printing.json");
    const float stock = printer->paperIn->localScale().y;
    // The stock's y scale stands for the length of paper left in it, which is why it can be
    // compared with a strip length.
    EXPECT_GT(stock, printer->paperOutLenght) << "the stock outlasts one strip";

    // The printer ignores the hold during the menu's first second, so the loop allows 200 frames,
    // about 3.3 s. The cap makes a printer that does not feed fail the length check below instead
    // of looping forever.
    Finger(true);
    // Half the strip out, at a phone's frame rate.
    for (int frame = 0; frame < 200 && paper->GetLenght() < 1.0f; ++frame)
        Tick(1, 1.0f / 60.0f);
    // The loop stops on the first frame at or past 1.0; the tolerance leaves room for that frame's
    // overshoot.
    ASSERT_NEAR(paper->GetLenght(), 1.0f, 0.04f);
    // What comes out is taken from the stock: their sum stays at the starting amount.
    EXPECT_NEAR(printer->paperIn->localScale().y, stock - paper->GetLenght(), 1e-4f);
    // Half out, the paper lies on the output tray, level with the outlet.
    const float outlet = paper->transform()->position().y;
    EXPECT_NEAR(Lowest(*paper), outlet, 0.01f);

    // The second half has 32 frames, about 0.53 s, to come out; the last of it switches the menu
    // to Game.
    Tick(32, 1.0f / 60.0f);
    ASSERT_EQ(menus->currentMenu(), Menu::Game);
    EXPECT_EQ(paper->paperSections.size(), 20u);
    EXPECT_NEAR(Lowest(*paper), outlet, 0.01f) << "all out on the tray";
    EXPECT_EQ(paper->FirstTornSection(), -1);
    // Read before the finger lifts, so the distance below covers just the four frames, 0.5 s, that
    // follow.
    const float headZ = paper->head->transform()->position().z;
    Finger(false);
    Tick(4);
    EXPECT_GT(paper->head->transform()->position().z, headZ + 0.5f) << "launched forward";
}

TEST_F(LaunchContentTest, TheShippedStandKeepsItsStripOnItsCradlesUntilReleased) {
    engine::GameObject* section = Load("sections/start_katana.json");
    ASSERT_TRUE(section);
    // Two seconds under gravity, long enough for a strip without support to drop well below the
    // cradles.
    Tick(16);
    KatanaStand* stand = section->GetComponentInChildren<KatanaStand>();
    ASSERT_NE(stand, nullptr);
    Paper* paper = stand->paper.get();
    ASSERT_NE(paper, nullptr);
    EXPECT_EQ(paper->paperSections.size(), 20u);
    engine::Transform* cradle = section->transform()->Find("KatanaStand/FrontCradle/Bar");
    ASSERT_NE(cradle, nullptr);
    // The bar is taken as a box of unit size, so half its world scale above its centre is its top.
    const float barTop = cradle->position().y + cradle->lossyScale().y / 2;
    for (const auto& s : paper->paperSections) {
        // The window runs from 0.01 below the bar's top to 0.03 above it, so a section that sank
        // through or was thrown up fails.
        EXPECT_NEAR(s->transform()->position().y, barTop + 0.01f, 0.02f) << "lying on the cradles";
        EXPECT_LT(s->transform()->position().z, paper->transform()->position().z);
    }

    stand->RequestRelease();
    Finger(true);
    Tick(4);
    // The stand clears its static reference on release, so this confirms the release before the
    // flight is measured.
    ASSERT_FALSE(KatanaStand::main);
    const float headZ = paper->head->transform()->position().z;
    Tick(8);
    EXPECT_GT(paper->head->transform()->position().z, headZ + 0.5f) << "flying off the stand";
    EXPECT_EQ(paper->FirstTornSection(), -1);
}

TEST_F(LaunchContentTest, TheShippedRevivePadRebuildsTheStripAboveTheFloor) {
    // Set before the section loads, because the reviver reads it when it starts. The length 1.5
    // gives 15 sections of 0.1.
    Paper::paperSizeBeforeGameOver = {0.5f, 0.02f, 1.5f};
    menus->SetMenu(Menu::Game, 0.0f, 0.0f);
    engine::GameObject* section = Load("sections/revive_reviver.json");
    ASSERT_TRUE(section);
    Tick();
    Reviver* reviver = section->GetComponentInChildren<Reviver>();
    ASSERT_NE(reviver, nullptr);
    Paper* paper = reviver->paper.get();
    ASSERT_NE(paper, nullptr);
    EXPECT_EQ(paper->paperSections.size(), 15u);
    Tick(8);
    EXPECT_GT(Lowest(*paper), -0.05f) << "on or above the floor";
    // Nine frames, 1.125 s, have passed since the menu went to Game, so the hold is already past
    // the one second for which a reviver ignores it.
    Finger(true);
    Tick(8);
    EXPECT_TRUE(reviver->released);
    EXPECT_EQ(paper->FirstTornSection(), -1);
}

TEST_F(LaunchContentTest, TheShippedRewardButtonAsksForItsVideoWhenClicked) {
    engine::GameObject* go = Load("prefabs/launch/katanas_rv_button.json");
    ASSERT_TRUE(go);
    Tick();
    auto* button = go->GetComponent<engine::Button>();
    auto* reward = go->GetComponent<KatanasRVBtn>();
    ASSERT_NE(button, nullptr);
    ASSERT_NE(reward, nullptr);
    EXPECT_EQ(reward->katanasToAdd, 10);
    EXPECT_TRUE(reward->sound);
    // Goes through the UI button's event instead of calling OnRVClicked, so the test also covers
    // the prefab's link between the two components.
    button->onClick.Invoke();
    EXPECT_EQ(Sdk().CountCalls(sdk::AdKind::RewardedVideo, "RVKatanasAtStart"), 1);
}

}  // namespace
}  // namespace launchtest
