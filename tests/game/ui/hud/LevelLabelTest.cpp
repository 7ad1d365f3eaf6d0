/*
 * Checks that the start screen's title is worked out from the stored level number. The fixture
 * runs a menu, a level manager with an interval of 5 and the label. Each test then stores a number
 * or wins a level, and reads the text once the menu is back at Start.
 */
#include "HudTestSupport.h"

#include "engine/assets/Prefab.h"
#include "game/flow/levels/LevelManager.h"
#include "game/ui/hud/LevelLabel.h"

using namespace hudtest;
using engine::PlayerPrefs;

namespace {

class LevelLabelTest : public HudTest {
protected:
    void SetUp() override {
        StartMenu();
        Make<LevelManager>("LevelManager", [](LevelManager& m) {
            auto prefab = engine::Prefab::Parse(
                R"({ "name": "Path", "components": [ { "type": "GamePath" } ] })", "prefabs/main_path.json");
            m.pathRef = engine::Asset<engine::Prefab>("prefabs/main_path.json", prefab);
            m.interval = 5;
        });
        label = MakeText("Level");
        Make<LevelLabel>("LevelLabel", [&](LevelLabel& l) { l.text = label; });
        Tick();
    }
    engine::Text* label = nullptr;
};

TEST_F(LevelLabelTest, TheTitleFollowsTheStoredLevelAtEachStartScreen) {
    const struct {
        int level;
        const char* title;
    } rows[] = {{0, "TUTORIAL"}, {1, "LEVEL 1"}, {4, "LEVEL 4"}, {5, "BONUS LEVEL"}, {12, "LEVEL 12"}};
    // With an interval of 5, level 5 is a bonus level and 12 is an ordinary one, while 0 has its
    // own title although it is also a multiple of 5.
    for (const auto& row : rows) {
        PlayerPrefs::SetInt(Keys::levelNumber, row.level);
        menu->SetMenu(Menu::Game);
        menu->SetMenu(Menu::Start);
        EXPECT_EQ(label->text(), row.title) << row.level;
    }
}

// Here the test stores 2 once. The win itself moves the number on to 3, so the title read at Start
// is LEVEL 3.
TEST_F(LevelLabelTest, AWinShowsTheNextLevelOnTheNextStartScreen) {
    PlayerPrefs::SetInt(Keys::levelNumber, 2);
    menu->SetMenu(Menu::Game);
    menu->SetMenu(Menu::GameWon);
    menu->SetMenu(Menu::Start);
    EXPECT_EQ(label->text(), "LEVEL 3");
}

}  // namespace
