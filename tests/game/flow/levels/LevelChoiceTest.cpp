/*
 * Checks which level a level number plays and which section a section number hands out. The choice
 * tests store a number and compare the manager's current level by pointer with the levels they
 * gave it. The section tests set the main path's section number by hand and read the next and
 * previous section without ticking, so the path stays empty. Sections are handed out only after
 * ResetSectionNumber has loaded the level. Tests that want no bonus levels switch to the desktop
 * profile first; the others rely on the fixture's default profile having them.
 */
#include "LevelsTestSupport.h"

#include "engine/core/Format.h"
#include "game/flow/levels/MyRandom.h"

#include <climits>
#include <set>

namespace levelstest {
namespace {

class LevelChoiceTest : public LevelsTest {
protected:
    /// A manager with `count` hand-made levels, a procedural level "P" and a bonus level "B".
    LevelManager* MakeChoiceManager(int count, int interval = 5, int offset = 0) {
        return MakeManager([&](LevelManager& m) {
            m.levels = HandMadeLevels(count);
            m.proceduralLevel = MakeLevel("P", LevelType::PROCEDURAL, {Template("P0"), Template("P1")});
            m.bonusLevel = MakeLevel("B", LevelType::GAME, {Template("B0")});
            m.interval = interval;
            m.offset = offset;
        });
    }

    /// What level number ln plays: "L<i>", "P" or "B".
    static std::string Played(LevelManager& m, int ln) {
        // The number stays stored after the call, so a following isBonusLevel() answers for this
        // same number.
        StoreLevelNumber(ln);
        const Level* level = m.currentLevel();
        if (!level) return "none";
        if (level == m.proceduralLevel.get()) return "P";
        if (level == m.bonusLevel.get()) return "B";
        for (size_t i = 0; i < m.levels.size(); ++i)
            if (level == m.levels[i].get()) return engine::Fmt("L{}", i);
        // Reached when the manager plays a level that is not one of its own three kinds, so a
        // mix-up shows as a failed comparison.
        return "?";
    }
};

TEST_F(LevelChoiceTest, WithoutTheBonusFeatureTheHandMadeLevelsComeInOrderThenTheProceduralOne) {
    UsePlatform(engine::DeviceProfile::Desktop);
    LevelManager* m = MakeChoiceManager(10);
    // Numbers 0 to 9 play L0 to L9 and 10 to 15 play P. With interval 5, the numbers 5, 10 and 15
    // would be bonus numbers, which shows that the desktop skips none.
    for (int ln = 0; ln < 16; ++ln) {
        SCOPED_TRACE(engine::Fmt("level number {}", ln));
        EXPECT_EQ(Played(*m, ln), ln < 10 ? engine::Fmt("L{}", ln) : "P");
        EXPECT_FALSE(m->isBonusLevel());
    }
}

TEST_F(LevelChoiceTest, BonusNumbersPlayTheBonusLevelAndAreSkippedInTheHandMadeList) {
    LevelManager* m = MakeChoiceManager(10, 5, 0);
    // A hand-made index is the level number less the bonus numbers already passed: 6 has one
    // behind it (5) and plays L5, 11 has two (5 and 10) and plays L9. Number 12 would be index 10,
    // past the ten levels, so P takes over.
    const std::pair<int, const char*> rows[] = {
        {0, "L0"}, {1, "L1"},  {4, "L4"}, {5, "B"},  {6, "L5"}, {9, "L8"},
        {10, "B"}, {11, "L9"}, {12, "P"}, {14, "P"}, {15, "B"}, {16, "P"},
    };
    for (const auto& [ln, want] : rows) {
        SCOPED_TRACE(engine::Fmt("level number {}", ln));
        EXPECT_EQ(Played(*m, ln), want);
        EXPECT_EQ(m->isBonusLevel(), std::string(want) == "B");
    }
}

TEST_F(LevelChoiceTest, EveryHandMadeLevelIsPlayedOnceWhateverTheIntervalAndOffset) {
    // The offset may be negative or larger than the interval: {3, -1} makes 1, 4, 7 bonus numbers,
    // and {4, 7} makes 1, 5, 9, since (1 + 7) % 4 is 0.
    const std::pair<int, int> settings[] = {{5, 0}, {5, 2}, {3, -1}, {4, 7}, {2, 1}, {1, 0}};
    for (const auto& [interval, offset] : settings) {
        SCOPED_TRACE(engine::Fmt("interval {} offset {}", interval, offset));
        LevelManager* m = MakeChoiceManager(8, interval, offset);
        std::vector<std::string> handMade;
        bool proceduralSeen = false;
        for (int ln = 0; ln < 60; ++ln) {
            const std::string played = Played(*m, ln);
            // The expected rule is worked out here on its own, with number 0 left out whatever the
            // offset.
            const bool bonus = ln > 0 && (ln + offset) % interval == 0;
            EXPECT_EQ(played == "B", bonus) << "level number " << ln;
            if (played == "P") proceduralSeen = true;
            if (played[0] == 'L') {
                EXPECT_FALSE(proceduralSeen) << "a hand-made level after the procedural one at " << ln;
                handMade.push_back(played);
            }
        }
        // Level numbers 0.. without the bonus ones play L0, L1, ... each once.
        const size_t expected = interval == 1 ? 1u : 8u;
        // With interval 1 every number above 0 is a bonus number, leaving only number 0 for a
        // hand-made level. The tightest other setting, {2, 1}, takes the odd numbers and reaches
        // L7 at number 14, well within the 60 tried.
        ASSERT_EQ(handMade.size(), expected);
        for (size_t i = 0; i < handMade.size(); ++i)
            EXPECT_EQ(handMade[i], engine::Fmt("L{}", i));
        // The old manager must be gone before the next setting makes its own.
        engine::Object::Destroy(m->gameObject());
        Tick();
    }
}

TEST_F(LevelChoiceTest, LevelZeroIsNeverABonusLevel) {
    // Each of these offsets is a multiple of 5, so number 0 would pass the bonus rule if zero were
    // not excluded.
    for (int offset : {0, 5, -10}) {
        LevelManager* m = MakeChoiceManager(3, 5, offset);
        EXPECT_EQ(Played(*m, 0), "L0") << "offset " << offset;
        EXPECT_FALSE(m->isBonusLevel());
        engine::Object::Destroy(m->gameObject());
        Tick();
    }
}

TEST_F(LevelChoiceTest, AnIntervalBelowOneMeansNoBonusLevelsAndIsReported) {
    // Capturing starts before the manager is made, so the report is caught whether it comes on
    // creation or on the first question.
    engine::LogCapture cap;
    LevelManager* m = MakeChoiceManager(10, 0, 0);
    EXPECT_EQ(Played(*m, 5), "L5");
    EXPECT_FALSE(m->isBonusLevel());
    EXPECT_EQ(Played(*m, 12), "P");
    // Several questions were asked above, yet the bad interval is reported once and not on each of
    // them.
    EXPECT_EQ(cap.Count("must be 1 or more"), 1) << cap.Text();
}

TEST_F(LevelChoiceTest, TheMenuAsksTheLevelManagerWhetherTheLevelIsABonusLevel) {
    LevelManager* m = MakeChoiceManager(10);
    MenuManager* menu = MakeMenuManager();
    StoreLevelNumber(5);
    EXPECT_EQ(menu->Get_GAME(), MenuType::GAME_BONUS);
    StoreLevelNumber(6);
    EXPECT_EQ(menu->Get_GAME(), MenuType::GAME);
    // Back to a bonus number first, so that the plain menu below can only come from the missing
    // manager.
    StoreLevelNumber(5);
    engine::Object::Destroy(m->gameObject());
    Tick();
    EXPECT_EQ(menu->Get_GAME(), MenuType::GAME) << "no level manager, no bonus level";
}

TEST_F(LevelChoiceTest, TheLevelNumberSetterIgnoresNegativeAndUnchangedValues) {
    LevelManager* m = MakeChoiceManager(10);
    StoreLevelNumber(3);
    // Loads the level and sets the section number to -1, the number of the start section.
    m->ResetSectionNumber();
    ASSERT_TRUE(m->isLevelLoaded());
    ASSERT_EQ(m->mainPath()->sectionNumber(), -1);

    // One value is negative and the other is already stored; either must leave the loaded level
    // and its progress untouched.
    for (int ignored : {-1, 3}) {
        m->levelNumber(ignored);
        EXPECT_EQ(m->levelNumber(), 3);
        EXPECT_TRUE(m->isLevelLoaded());
        EXPECT_EQ(m->mainPath()->sectionNumber(), -1);
    }
    EXPECT_EQ(NameOf(m->GetNextSection()), "L3Start");

    // A real change unloads the level and parks the section number at INT_MAX, so the path cannot
    // go on with sections of the wrong level.
    m->levelNumber(4);
    EXPECT_EQ(engine::PlayerPrefs::GetInt(Keys::levelNumber), 4);
    EXPECT_FALSE(m->isLevelLoaded());
    EXPECT_EQ(m->mainPath()->sectionNumber(), INT_MAX);
    EXPECT_FALSE(m->GetNextSection()) << "nothing more is handed out until the next reset";
}

TEST_F(LevelChoiceTest, AHandMadeLevelHandsOutItsSectionsByNumber) {
    UsePlatform(engine::DeviceProfile::Desktop);
    LevelManager* m = MakeManager([&](LevelManager& lm) {
        lm.levels = {MakeLevel("G", LevelType::GAME, {Template("A"), Template("B"), Template("C")})};
    });
    GamePath* path = m->mainPath();
    ASSERT_NE(path, nullptr);
    path->sectionNumber(0);
    EXPECT_FALSE(m->GetNextSection()) << "nothing is handed out before the level is loaded";
    EXPECT_FALSE(m->GetPrevSection());
    m->ResetSectionNumber();
    // With three sections the start section has number -1, the sections 0 to 2 and the end section
    // 3; every number outside that range gives nothing.
    const std::pair<int, const char*> rows[] = {{-3, ""}, {-2, ""},    {-1, "GStart"}, {0, "A"},     {1, "B"},
                                                {2, "C"}, {3, "GEnd"}, {4, ""},        {INT_MAX, ""}};
    for (const auto& [n, want] : rows) {
        SCOPED_TRACE(engine::Fmt("number {}", n));
        path->sectionNumber(n);
        EXPECT_EQ(NameOf(m->GetNextSection()), want);
        // The previous section of an empty path is the one before sectionNumber.
        if (n < INT_MAX) {
            // The guard above keeps n + 1 from overflowing at INT_MAX.
            path->sectionNumber(n + 1);
            EXPECT_EQ(NameOf(m->GetPrevSection()), want);
        }
    }

    // The debug section replaces every appended section except the start section.
    m->debugSection = Template("Debug");
    for (const auto& [n, want] : rows) {
        SCOPED_TRACE(engine::Fmt("debug, number {}", n));
        path->sectionNumber(n);
        // The debug section also comes for numbers that otherwise give nothing, such as -3 or 4,
        // so the level has no end while it is set.
        EXPECT_EQ(NameOf(m->GetNextSection()), n == -1 ? "GStart" : "Debug");
        if (n < INT_MAX) {
            path->sectionNumber(n + 1);
            EXPECT_EQ(NameOf(m->GetPrevSection()), want) << "the debug section is never put back";
        }
    }
}

TEST_F(LevelChoiceTest, TheProceduralLevelPicksItsPoolBySectionLevelNumberAndSeed) {
    UsePlatform(engine::DeviceProfile::Desktop);
    engine::GameObject::Create("Random")->AddComponent<MyRandom>()->seed = 11;
    std::vector<SectionObject> pool;
    for (int i = 0; i < 12; ++i)
        pool.push_back(Template(engine::Fmt("Pool{}", i)));
    LevelManager* m = MakeManager([&](LevelManager& lm) {
        lm.levels = HandMadeLevels(2);
        lm.proceduralLevel = MakeLevel("Proc", LevelType::PROCEDURAL, pool, 5, 3);
    });
    GamePath* path = m->mainPath();
    m->ResetSectionNumber();

    // Element n + 1 of the result is section n: the start section at 0, the five picks at 1 to 5,
    // the end section at 6 and an empty name at 7. StoreLevelNumber leaves the level loaded,
    // unlike the manager's setter, so the single reset above serves every call.
    const auto sequence = [&](int ln) {
        StoreLevelNumber(ln);
        std::vector<std::string> out;
        for (int n = -1; n <= 6; ++n) {
            path->sectionNumber(n);
            out.push_back(NameOf(m->GetNextSection()));
        }
        return out;
    };

    std::set<std::vector<std::string>> distinct;
    // These numbers lie past the two hand-made levels, so each plays the procedural one.
    for (int ln = 20; ln < 25; ++ln) {
        SCOPED_TRACE(engine::Fmt("level number {}", ln));
        const std::vector<std::string> got = sequence(ln);
        ASSERT_EQ(got.size(), 8u);
        EXPECT_EQ(got.front(), "ProcStart");
        EXPECT_EQ(got[6], "ProcEnd");
        EXPECT_EQ(got[7], "") << "nothing after the end section";
        for (int n = 0; n < 5; ++n) {
            // The key joins section, level number and level seed: section 2 of level 21 draws with
            // 2 + 2100 + 3 = 2105. The factor 100 keeps the keys of neighbouring levels apart,
            // 2003 to 2007 for level 20 and 2103 to 2107 for level 21.
            const int pick = MyRandom::Range(0, 12, n + ln * 100 + 3);
            EXPECT_EQ(got[static_cast<size_t>(n + 1)], engine::Fmt("Pool{}", pick)) << "section " << n;
        }
        EXPECT_EQ(sequence(ln), got) << "a level number always rebuilds the same level";
        distinct.insert(got);
    }
    EXPECT_EQ(distinct.size(), 5u) << "each level number picks its own sections";

    // The previous section of the procedural level maps the same way.
    const std::string secondPick = sequence(21)[3];
    // Element 3 of the sequence is section 2. The number must be set again because sequence()
    // leaves it at 6.
    path->sectionNumber(3);  // empty path: the previous section is number 2
    EXPECT_EQ(NameOf(m->GetPrevSection()), secondPick);

    // Another level seed gives another level.
    const std::vector<std::string> before = sequence(21);
    // Seed 4 moves each key up by one, so section 0 now draws what section 1 drew before.
    m->proceduralLevel->seed = 4;
    EXPECT_NE(sequence(21), before);
}

TEST_F(LevelChoiceTest, MissingLevelDataHandsOutNothingAndIsReported) {
    UsePlatform(engine::DeviceProfile::Desktop);
    engine::LogCapture cap;
    LevelManager* m = MakeManager(
        [&](LevelManager& lm) { lm.proceduralLevel = MakeLevel("Empty", LevelType::PROCEDURAL, {}, 3); });
    m->ResetSectionNumber();
    // Number 0 is the first that needs a pick from the empty pool; -1 would ask for the start
    // section.
    m->mainPath()->sectionNumber(0);
    EXPECT_FALSE(m->GetNextSection());
    EXPECT_TRUE(cap.Contains("no sections to pick from")) << cap.Text();

    m->proceduralLevel = {};
    StoreLevelNumber(2);
    EXPECT_EQ(m->currentLevel(), nullptr);
    EXPECT_FALSE(m->GetNextSection());
    EXPECT_TRUE(cap.Contains("no procedural level")) << cap.Text();
}

// The program's --level option: the named file is played on every number, bonus numbers included,
// as a regular level.
TEST_F(LevelChoiceTest, TheLevelNamedAtLaunchIsPlayedOnEveryNumber) {
    engine::LaunchOptions options;
    options.level = "bonus";
    // The options must be set before the manager is made, since forcedLevel is expected to be
    // filled right after.
    engine::Application::Configure(options);
    LevelManager* m = MakeChoiceManager(3, 5, 0);
    ASSERT_TRUE(m->forcedLevel);
    EXPECT_EQ(m->forcedLevel.path(), "levels/bonus.json");
    for (int ln : {0, 1, 5, 10, 40}) {
        SCOPED_TRACE(engine::Fmt("level number {}", ln));
        StoreLevelNumber(ln);
        // Compared directly because Played() knows only the fixture's own levels and would answer
        // "?".
        EXPECT_EQ(m->currentLevel(), m->forcedLevel.get());
        EXPECT_FALSE(m->isBonusLevel());
    }
}

TEST_F(LevelChoiceTest, ALevelNamedAtLaunchThatCannotBeReadLeavesTheChoiceAlone) {
    engine::LogCapture cap;
    engine::LaunchOptions options;
    options.level = "nowhere";
    engine::Application::Configure(options);
    LevelManager* m = MakeChoiceManager(3, 5, 0);
    EXPECT_FALSE(m->forcedLevel);
    EXPECT_TRUE(cap.Contains("LevelManager: the level levels/nowhere.json cannot be read")) << cap.Text();
    // The usual choice still holds, with number 5 as a bonus level.
    EXPECT_EQ(Played(*m, 1), "L1");
    EXPECT_EQ(Played(*m, 5), "B");
}

}  // namespace
}  // namespace levelstest
