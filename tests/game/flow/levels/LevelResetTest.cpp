#include "LevelsTestSupport.h"

#include "engine/assets/Hook.h"
#include "engine/core/Format.h"

#include <climits>

namespace levelstest {
namespace {

constexpr float kNaN = MenuManager::kDelayOfType;

/// A game scene's level side on the desktop (no bonus levels): menu manager, a strip at z 5 and a
/// level manager with two hand-made levels (L0: sections A to F, L1: G and H, each 10 long), a
/// procedural level P and a revive section 8 long.
class LevelResetTest : public LevelsTest {
protected:
    void SetUp() override {
        LevelsTest::SetUp();
        UsePlatform(engine::DeviceProfile::Desktop);
        menu = MakeMenuManager();
        paper = MakePaper(5);
        manager = MakeManager([&](LevelManager& m) {
            m.levels = {MakeLevel("L0", LevelType::GAME,
                                  {Template("A"), Template("B"), Template("C"), Template("D"), Template("E"),
                                   Template("F")}),
                        MakeLevel("L1", LevelType::GAME, {Template("G"), Template("H")})};
            m.proceduralLevel = MakeLevel("P", LevelType::PROCEDURAL, {Template("P0")});
            m.reviveSection = Template("Revive", 8);
        });
        manager->OnResetLevel.Add(static_cast<engine::Object*>(nullptr),
                                  [this](bool revive) { resets.push_back(revive); });
        path = manager->mainPath();
        ASSERT_NE(path, nullptr);
    }

    /// Past the first reset (0.1 s after start) and the first streaming.
    void Build() {
        Tick(3);
        ASSERT_EQ(resets, std::vector<bool>{false});
        resets.clear();
    }

    /// Plays on to z 35 (in section C), so that the chain is [A, B, C, D, E, F, L0End] with C current.
    void PlayToC() {
        menu->SetMenu(Menu::Game, kNaN, kNaN);
        HeadAt(35);
        Tick();
        ASSERT_EQ(Names(*path), (std::vector<std::string>{"A", "B", "C", "D", "E", "F", "L0End"}));
        ASSERT_EQ(path->currentSectionID(), 2);
        ASSERT_EQ(path->sectionNumber(), 7);
    }

    void HeadAt(float z) { paper->transform()->position(Vector3(0, 0, z)); }

    MenuManager* menu = nullptr;
    Paper* paper = nullptr;
    LevelManager* manager = nullptr;
    GamePath* path = nullptr;
    std::vector<bool> resets;
};

TEST_F(LevelResetTest, TheFirstLevelIsBuiltATenthOfASecondAfterStart) {
    EXPECT_EQ(path->name(), "MainPath");
    EXPECT_EQ(LevelManager::instance.get(), manager);
    EXPECT_TRUE(path->path.empty());
    Tick(1, 0.05f);
    EXPECT_TRUE(resets.empty());
    Tick(1, 0.25f);
    EXPECT_EQ(resets, std::vector<bool>{false});
    Tick(2);
    EXPECT_EQ(Names(*path), (std::vector<std::string>{"L0Start", "A", "B", "C", "D", "E"}));
    EXPECT_EQ(path->sectionNumber(), 5);
    EXPECT_TRUE(manager->isLevelLoaded());
    EXPECT_EQ(menu->currentMenu(), Menu::Start);
}

// Set to build the first level at once, the manager builds it within the first frame, its start
// section already in place and at full size (the first frame drawn shows it); the sections after it
// come in as the path streams.
TEST_F(LevelResetTest, AManagerSetToBuildAtOnceBuildsTheFirstLevelInPlaceWithinTheFirstFrame) {
    manager->firstLevelAtOnce = true;
    Tick(1, 0.05f);
    EXPECT_EQ(resets, std::vector<bool>{false});
    ASSERT_EQ(Names(*path), std::vector<std::string>{"L0Start"});
    const engine::Transform* start = path->path[0]->section->transform();
    EXPECT_NEAR((start->localScale() - Vector3::one).magnitude(), 0.0f, 1e-5f);
    EXPECT_NEAR((start->localPosition() - path->path[0]->position).magnitude(), 0.0f, 1e-5f);
    Tick(2);
    EXPECT_EQ(resets, std::vector<bool>{false});
    EXPECT_EQ(Names(*path), (std::vector<std::string>{"L0Start", "A", "B", "C", "D", "E"}));
    // A later reset brings its start section in with the path's add animation, from above.
    PlayToC();
    manager->ResetLevel(false);
    const engine::Transform* fresh = path->path[0]->section->transform();
    EXPECT_LT(fresh->localScale().x, 0.5f);
}

TEST_F(LevelResetTest, AResetPutsAFreshStartSectionWhereTheStripIsAndTakesTheRestAway) {
    Build();
    PlayToC();
    const float cStart = path->path[2]->startPosition().z;
    path->nextSectionForced(Template("Tower"));

    manager->ResetLevel(false);
    EXPECT_EQ(resets, std::vector<bool>{false});
    EXPECT_EQ(menu->currentMenu(), Menu::Start);
    EXPECT_EQ(Names(*path), std::vector<std::string>{"L0Start"});
    EXPECT_NEAR(path->last()->endPosition().z, cStart, 1e-4f) << "the new start ends where C began";
    EXPECT_EQ(path->sectionNumber(), 0);
    EXPECT_EQ(path->currentSectionID(), 0);
    EXPECT_FALSE(path->nextSectionForced());
    EXPECT_TRUE(manager->isLevelLoaded());

    // The level is streamed again from its first section, after the new start.
    Tick();
    EXPECT_EQ(Names(*path), (std::vector<std::string>{"L0Start", "A", "B", "C", "D", "E", "F"}));
    EXPECT_EQ(path->currentSection()->name(), "SECTION_L0Start");
    // The old sections sink away and are destroyed.
    Tick(8);
    EXPECT_EQ(path->transform()->childCount(), static_cast<int>(path->path.size()));
}

TEST_F(LevelResetTest, AReviveResetContinuesWithTheSectionTheStripWasLostIn) {
    Build();
    PlayToC();
    const float cStart = path->path[2]->startPosition().z;

    manager->ResetLevel(true);
    EXPECT_EQ(resets, std::vector<bool>{true});
    EXPECT_EQ(Names(*path), std::vector<std::string>{"Revive"});
    EXPECT_NEAR(path->last()->endPosition().z, cStart, 1e-4f);
    EXPECT_EQ(path->sectionNumber(), 2) << "the number of C";

    Tick();
    // C comes right after the revive section, which holds the place of B; A is put back behind it.
    EXPECT_EQ(Names(*path), (std::vector<std::string>{"A", "Revive", "C", "D", "E", "F", "L0End"}));
    EXPECT_NEAR(path->path[2]->startPosition().z, cStart, 1e-4f);
}

TEST_F(LevelResetTest, ReviveInsertsTheReviveSectionBeforeTheLostOneAndKeepsTheLevel) {
    Build();
    PlayToC();
    const float cStart = path->path[2]->startPosition().z;
    menu->SetMenu(Menu::GameOver, kNaN, kNaN);
    ASSERT_FALSE(path->auto_());

    manager->Revive();
    EXPECT_EQ(menu->currentMenu(), Menu::Game);
    EXPECT_TRUE(path->auto_());
    EXPECT_TRUE(resets.empty()) << "a revive is not a reset";
    EXPECT_EQ(Names(*path), (std::vector<std::string>{"A", "B", "Revive", "C", "D", "E", "F", "L0End"}));
    EXPECT_NEAR(path->path[3]->startPosition().z, cStart, 1e-4f) << "C stays in place";
    EXPECT_NEAR(path->path[2]->endPosition().z, cStart, 1e-4f);
    EXPECT_NEAR(path->path[1]->endPosition().z, cStart - 8.0f, 1e-4f) << "the sections behind move back";
    EXPECT_EQ(path->currentSectionID(), 3) << "still designates C";
    Tick();
    EXPECT_EQ(path->currentSection()->name(), "SECTION_C");
}

TEST_F(LevelResetTest, ADelayedResetCalledTwiceRunsOnlyTheSecond) {
    Build();
    manager->ResetLevel(0.5f, false);
    Tick(1);
    manager->ResetLevel(0.5f, true);
    Tick(6);
    EXPECT_EQ(resets, std::vector<bool>{true});
}

TEST_F(LevelResetTest, TheScoreAndMenuHooksReachTheLevelManagerWhileItLives) {
    Build();
    ASSERT_TRUE(ScoreManager::resetLevelHook.present());
    ScoreManager::resetLevelHook(false);
    EXPECT_EQ(resets, std::vector<bool>{false});
    ASSERT_TRUE(MenuManager::isBonusLevelHook.present());
    EXPECT_FALSE(MenuManager::isBonusLevelHook());

    engine::Object::Destroy(manager->gameObject());
    Tick();
    EXPECT_FALSE(ScoreManager::resetLevelHook.present());
    EXPECT_FALSE(MenuManager::isBonusLevelHook.present());
}

TEST_F(LevelResetTest, WinningAdvancesTheLevelAndEveryFifthLevelTheBackground) {
    struct Row {
        int from, to;
        int backgroundBefore, backgroundAfter;
        const char* nextStart;
    };
    const Row rows[] = {
        {0, 1, 0, 0, "L1Start"}, {3, 4, 0, 0, "PStart"},  {4, 5, 0, 1, "PStart"},
        {5, 6, 1, 1, "PStart"},  {9, 10, 2, 3, "PStart"},
    };
    Build();
    for (const Row& row : rows) {
        SCOPED_TRACE(engine::Fmt("from level {}", row.from));
        StoreLevelNumber(row.from);
        engine::PlayerPrefs::SetInt(Keys::backgroundNumber, row.backgroundBefore);
        menu->SetMenu(Menu::Game, kNaN, kNaN);
        menu->SetMenu(Menu::GameWon, kNaN, kNaN);
        EXPECT_EQ(manager->levelNumber(), row.to);
        EXPECT_EQ(engine::PlayerPrefs::GetInt(Keys::backgroundNumber), row.backgroundAfter);
        EXPECT_FALSE(manager->isLevelLoaded());
        EXPECT_EQ(path->sectionNumber(), INT_MAX);
        EXPECT_FALSE(manager->GetNextSection()) << "the won level hands out nothing more";

        // The next reset builds the next level.
        manager->ResetLevel(false);
        EXPECT_TRUE(manager->isLevelLoaded());
        EXPECT_EQ(Names(*path), std::vector<std::string>{row.nextStart});
        Tick();
    }
}

TEST_F(LevelResetTest, TheDebugActionsStepTheLevelAndReset) {
    struct Row {
        int from;
        const char* action;
        int to;
        int background;
        const char* start;
    };
    const Row rows[] = {
        {0, "LoadLevelDown", 0, 0, "L0Start"},
        {0, "LoadLevelUp", 1, 0, "L1Start"},
        {1, "LoadLevelDown", 0, 0, "L0Start"},
        {4, "LoadLevelUp", 5, 1, "PStart"},
    };
    Build();
    for (const Row& row : rows) {
        SCOPED_TRACE(engine::Fmt("{} from {}", row.action, row.from));
        StoreLevelNumber(row.from);
        engine::PlayerPrefs::DeleteKey(Keys::backgroundNumber);
        resets.clear();
        // As a debug button wires it.
        engine::Hook button;
        button.Add(manager->gameObject(), "LevelManager", row.action);
        button.Invoke();
        EXPECT_EQ(manager->levelNumber(), row.to);
        EXPECT_EQ(engine::PlayerPrefs::GetInt(Keys::backgroundNumber), row.background);
        EXPECT_EQ(resets, std::vector<bool>{false});
        EXPECT_EQ(Names(*path), std::vector<std::string>{row.start});
        Tick();
    }
}

TEST_F(LevelResetTest, EveryResetFadesTheThemeColoursInOverASecond) {
    engine::GameObject* backgrounds = engine::GameObject::Create("BackgroundManager");
    std::vector<float> durations;
    LevelManager::applyBackgroundColorsHook.Set(backgrounds,
                                                [&durations](float d) { durations.push_back(d); });
    Build();
    EXPECT_EQ(durations, std::vector<float>{1.0f});
    manager->ResetLevel(false);
    EXPECT_EQ(durations, (std::vector<float>{1.0f, 1.0f}));
}

TEST_F(LevelResetTest, AResetWithoutAStartSectionClearsThePathAndIsReported) {
    Build();
    manager->levels[0]->startSection = {};
    engine::LogCapture cap;
    manager->ResetLevel(false);
    EXPECT_TRUE(path->path.empty());
    EXPECT_TRUE(cap.Contains("no start section")) << cap.Text();
    EXPECT_EQ(resets, std::vector<bool>{false});
}

}  // namespace
}  // namespace levelstest
