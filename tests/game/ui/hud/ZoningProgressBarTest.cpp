/*
 * Checks the bar that shows progress through a zone of five levels, as a fill amount and as one
 * mark per bubble. Each level's fill ends at the middle of its bubble: (position - 0.5) / 5, so
 * position 2 gives 0.3. Entering Start redraws the bar from the stored level, and a win fills it
 * on to the next bubble after a wait of about three seconds. The flags in MyAB must be set before
 * Build, which creates the bar.
 */
#include "HudTestSupport.h"

#include "engine/assets/Prefab.h"
#include "game/flow/levels/LevelManager.h"
#include "game/flow/managers/MyAB.h"
#include "game/ui/hud/ZoningProgressBar.h"
#include "game/ui/hud/ZoningProgressBarElement.h"

#include <string>
#include <vector>

using namespace hudtest;
using engine::PlayerPrefs;

namespace {

/// One bubble's mark: 'c' current, 'd' done, 'b' bonus, '.' none.
char MarkOf(const ZoningProgressBarElement* bubble) {
    // The order of the tests decides the letter when more than one object is on: current comes
    // before completed, and completed before bonus.
    if (bubble->currentObject->activeSelf()) return 'c';
    if (bubble->completedObject->activeSelf()) return 'd';
    if (bubble->bonusLevelObject->activeSelf()) return 'b';
    return '.';
}

/// A zone bar of five bubbles; the bar is made before the level manager, so it starts (and
/// subscribes to the menu) first.
class ZoningProgressBarTest : public HudTest {
protected:
    // The flags are static and some tests change them, so both are set again for each test.
    void SetUp() override {
        MyAB::Zoning_iOS = true;
        MyAB::BonusLevel_iOS = false;
    }

    // Called by each test rather than by SetUp, so that the test can first choose its flags. The
    // level is stored before anything is created, so the objects find it when they start.
    void Build(int storedLevel) {
        PlayerPrefs::SetInt(Keys::levelNumber, storedLevel);
        StartMenu();
        fill = MakeImage("Fill");
        container = engine::GameObject::Create("Container");
        for (int k = 0; k < 5; ++k) {
            bubbles.push_back(Make<ZoningProgressBarElement>("Bubble", [&](ZoningProgressBarElement& b) {
                b.currentObject = engine::GameObject::Create("Current");
                b.completedObject = engine::GameObject::Create("Completed");
                b.bonusLevelObject = engine::GameObject::Create("Bonus");
            }));
        }
        bar = Make<ZoningProgressBar>("Bar", [&](ZoningProgressBar& b) {
            b.fillBarImage = fill;
            b.container = container;
            // The bar gets the bubbles in the order that Marks reads them, so the first letter
            // stands for the zone's first level.
            for (ZoningProgressBarElement* bubble : bubbles)
                b.bubbleImages.emplace_back(bubble);
        });
        Tick();
        level = Make<LevelManager>("LevelManager", [](LevelManager& m) {
            auto prefab = engine::Prefab::Parse(
                R"({ "name": "Path", "components": [ { "type": "GamePath" } ] })", "prefabs/main_path.json");
            m.pathRef = engine::Asset<engine::Prefab>("prefabs/main_path.json", prefab);
        });
        Tick();
    }

    // Gives one letter per bubble: "dc..." means the first level is done and the second is
    // current.
    std::string Marks() const {
        std::string marks;
        for (const ZoningProgressBarElement* bubble : bubbles)
            marks += MarkOf(bubble);
        return marks;
    }

    engine::Image* fill = nullptr;
    engine::GameObject* container = nullptr;
    std::vector<ZoningProgressBarElement*> bubbles;
    ZoningProgressBar* bar = nullptr;
    LevelManager* level = nullptr;
};

// Level 6 starts the second zone, so its row equals that of level 1: position 1 again, with a fill
// of 0.1 and no bubble done.
TEST_F(ZoningProgressBarTest, TheStartScreenShowsTheLevelsOfTheZone) {
    const struct {
        int level;
        float fill;
        const char* marks;
    } rows[] = {
        {1, 0.1f, "c...."}, {2, 0.3f, "dc..."}, {4, 0.7f, "dddc."}, {5, 0.9f, "ddddc"}, {6, 0.1f, "c...."}};
    Build(1);
    for (const auto& row : rows) {
        PlayerPrefs::SetInt(Keys::levelNumber, row.level);
        menu->SetMenu(Menu::Game);
        menu->SetMenu(Menu::Start);
        EXPECT_NEAR(fill->fillAmount(), row.fill, 1e-5f) << "level " << row.level;
        EXPECT_EQ(Marks(), row.marks) << "level " << row.level;
        EXPECT_TRUE(container->activeSelf());
    }
}

TEST_F(ZoningProgressBarTest, WinningTheZonesLastLevelFillsTheBarAfterTheLevelManagerAdvanced) {
    Build(5);
    EXPECT_NEAR(fill->fillAmount(), 0.9f, 1e-5f);
    menu->SetMenu(Menu::Game);
    menu->SetMenu(Menu::GameWon);
    // The stored level is already 6, whose own fill is 0.1. The bar must still run on to 1.0, the
    // end of the zone just won, and drop to 0.1 only when Start is entered.
    ASSERT_EQ(LevelManager::StoredLevelNumber(), 6);
    Tick(11);  // 2.75 s: still waiting
    EXPECT_NEAR(fill->fillAmount(), 0.9f, 1e-5f);
    Tick(2);  // 3.25 s: filling towards the end of the bar
    EXPECT_GT(fill->fillAmount(), 0.95f);
    Tick(1);  // 3.5 s: filled
    EXPECT_NEAR(fill->fillAmount(), 1.0f, 1e-5f);
    menu->SetMenu(Menu::Start);
    EXPECT_NEAR(fill->fillAmount(), 0.1f, 1e-5f);
    EXPECT_EQ(Marks(), "c....");
}

// The fill goes from 0.3, the middle of the second bubble, to 0.5, the middle of the third. The
// marks move on with it, from "dc..." to "ddc..".
TEST_F(ZoningProgressBarTest, WinningInsideTheZoneFillsOnToTheNextLevel) {
    Build(2);
    menu->SetMenu(Menu::Game);
    menu->SetMenu(Menu::GameWon);
    Tick(13);  // 3.25 s: half way through the fill
    EXPECT_GT(fill->fillAmount(), 0.3f);
    EXPECT_LT(fill->fillAmount(), 0.5f);
    // Seventeen frames after the win, 4.25 s, the fill is over and rests on its target.
    Tick(4);
    EXPECT_NEAR(fill->fillAmount(), 0.5f, 1e-5f);
    EXPECT_EQ(Marks(), "ddc..");
}

// Level 0 lies before the first zone, so there is no position to show and the container is hidden.
TEST_F(ZoningProgressBarTest, NoLevelYetHidesTheBar) {
    Build(0);
    EXPECT_FALSE(container->activeSelf());
}

// The last bubble has its bonus mark from the start and must keep it when the win redraws the
// others.
TEST_F(ZoningProgressBarTest, TheBonusBubbleKeepsItsMarkWithBonusLevelsOn) {
    MyAB::BonusLevel_iOS = true;
    Build(2);
    EXPECT_EQ(Marks(), "dc..b");
    menu->SetMenu(Menu::Game);
    menu->SetMenu(Menu::GameWon);
    Tick(20);
    EXPECT_EQ(Marks(), "ddc.b");
}

// Here the bar's own object goes inactive, not just the container as at level 0.
TEST_F(ZoningProgressBarTest, WithZoningOffTheBarSwitchesItselfOff) {
    MyAB::Zoning_iOS = false;
    Build(3);
    EXPECT_FALSE(bar->gameObject()->activeSelf());
}

}  // namespace
