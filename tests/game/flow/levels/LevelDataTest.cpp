/*
 * Checks the shipped level files in three ways: loaded as plain data, streamed by a manager along
 * a moving strip, and assigned to a manager through prefab JSON. The expected names, counts and
 * angles are written out here, so a change to those level files needs a matching change in these
 * tables. The first two tests also capture the log and expect it to stay empty, which catches
 * references that load with a complaint.
 */
#include "LevelsTestSupport.h"

#include "engine/assets/Assets.h"
#include "engine/core/Format.h"
#include "game/flow/levels/LevelBanner.h"

#include <cmath>

namespace levelstest {
namespace {

/// The shipped level data, loaded afresh (the process reset empties the asset cache).
class LevelDataTest : public LevelsTest {};

TEST_F(LevelDataTest, TheShippedLevelsLoadWithTheirSections) {
    struct Row {
        const char* file;
        LevelType type;
        // How many sections the level plays. It equals the length of the list for the GAME levels,
        // while the procedural level plays 6 from a pool of 4.
        int count;
        std::vector<std::string> sections;
    };
    const Row rows[] = {
        {"levels/level_00.json", LevelType::GAME, 3, {"Straight", "Straight", "Straight"}},
        {"levels/level_01.json",
         LevelType::GAME,
         5,
         {"Straight", "TurnRight", "Straight", "TurnLeft", "Straight"}},
        {"levels/procedural.json",
         LevelType::PROCEDURAL,
         6,
         {"Straight", "Straight", "TurnRight", "TurnLeft"}},
        {"levels/bonus.json", LevelType::GAME, 4, {"Straight", "Straight", "Straight", "Straight"}},
    };
    engine::LogCapture cap;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.file);
        const engine::Asset<Level> level = engine::Assets::Load<Level>(row.file);
        // Stops here on a failed load, because the lines below read through the asset.
        ASSERT_TRUE(level);
        EXPECT_EQ(level->levelType, row.type);
        EXPECT_EQ(level->count(), row.count);
        EXPECT_EQ(NameOf(level->startSection), "Start");
        EXPECT_EQ(NameOf(level->endSection), "End");
        std::vector<std::string> names;
        for (const SectionObject& s : level->sections)
            names.push_back(NameOf(s));
        EXPECT_EQ(names, row.sections);
    }
    EXPECT_TRUE(cap.entries().empty()) << cap.Text();
    EXPECT_TRUE(engine::Assets::Load<Level>("levels/bonus.json")->cameraProfile);
}

TEST_F(LevelDataTest, AShippedLevelStreamsJointToJointThroughItsTurns) {
    UsePlatform(engine::DeviceProfile::Desktop);
    MakeMenuManager();
    Paper* paper = MakePaper(5);
    engine::LogCapture cap;
    LevelManager* manager = MakeManager([](LevelManager& m) {
        m.levels = {engine::Assets::Load<Level>("levels/level_01.json")};
        m.proceduralLevel = engine::Assets::Load<Level>("levels/procedural.json");
        m.reviveSection = SectionObject(engine::Assets::Load<engine::Prefab>("sections/revive.json"));
    });
    // Enough ticks for the manager's delayed first reset and the streaming that follows it.
    Tick(3);
    GamePath* path = manager->mainPath();
    // Start 12 long, then 10 per section: the chain reaches z 55 at the fifth section.
    EXPECT_EQ(Names(*path), (std::vector<std::string>{"Start", "Straight", "TurnRight", "Straight",
                                                      "TurnLeft", "Straight"}));
    // A turn shows in the element after it: TurnRight itself still lies at 0 and the Straight
    // behind it at 30. TurnLeft starts at 30 and brings the last Straight back to 0.
    const float yaws[] = {0, 0, 0, 30, 30, 0};
    for (size_t i = 0; i < path->path.size(); ++i) {
        SCOPED_TRACE(engine::Fmt("element {}", i));
        const auto& e = *path->path[i];
        // A quaternion and its negative are the same rotation, hence the absolute value. The bound
        // allows about half a degree of difference.
        EXPECT_GT(std::fabs(engine::Quaternion::Dot(e.rotation, engine::Quaternion::Euler(0, yaws[i], 0))),
                  0.99999f);
        if (i > 0) {
            // Each section must begin where the one before it ends, also across the turns.
            const Vector3 gap = e.startPosition() - path->path[i - 1]->endPosition();
            EXPECT_LT(gap.magnitude(), 1e-3f);
        }
    }
    // The start section carries the level banner.
    const auto banners = path->path[0]->section->GetComponentsInChildren<LevelBanner>();
    ASSERT_EQ(banners.size(), 1u);
    // The file is level_01, but it is the manager's only hand-made level and plays as number 0,
    // which the banner calls "Tutorial".
    EXPECT_EQ(banners[0]->bannerText, "Tutorial");

    // On to the end: the end section with the ending camera profile closes the level.
    paper->transform()->position(Vector3(0, 0, 60));
    Tick();
    EXPECT_EQ(Names(*path).back(), "End");
    // The camera profile is read through AdvancedSection, so the end section must really be of
    // that type.
    const auto* end = dynamic_cast<const AdvancedSection*>(path->last()->section.get());
    ASSERT_NE(end, nullptr);
    EXPECT_EQ(end->cameraProfile.path(), "camera/ending.json");
    // The path only tells which file is named; this tells that the profile was loaded.
    EXPECT_TRUE(end->cameraProfile);
    EXPECT_TRUE(cap.entries().empty()) << cap.Text();
}

TEST_F(LevelDataTest, SceneDataConfiguresTheLevelManager) {
    auto prefab = engine::Prefab::Parse(R"({
        "name": "Levels",
        "components": [ { "type": "LevelManager",
            "levels": [ { "asset": "levels/level_00.json" }, { "asset": "levels/level_01.json" } ],
            "proceduralLevel": { "asset": "levels/procedural.json" },
            "interval": 4, "offset": 1,
            "bonusLevel": { "asset": "levels/bonus.json" },
            "reviveSection": { "asset": "sections/revive.json" } } ]
    })",
                                        "scenes/levels_test.json");
    ASSERT_NE(prefab, nullptr);
    // Starts before Instantiate, so that the manager's message about the missing path template is
    // caught.
    engine::LogCapture cap;
    engine::GameObject* go = prefab->Instantiate();
    ASSERT_NE(go, nullptr);
    const LevelManager* m = go->GetComponent<LevelManager>();
    ASSERT_NE(m, nullptr);
    // The size is asserted first because the next lines index the list.
    ASSERT_EQ(m->levels.size(), 2u);
    EXPECT_EQ(m->levels[1].path(), "levels/level_01.json");
    EXPECT_EQ(m->levels[1]->count(), 5);
    EXPECT_EQ(m->proceduralLevel->levelType, LevelType::PROCEDURAL);
    EXPECT_EQ(m->interval, 4);
    EXPECT_EQ(m->offset, 1);
    EXPECT_TRUE(m->bonusLevel);
    EXPECT_EQ(NameOf(m->reviveSection), "Revive");
    // The JSON names no debug section, so the field must stay empty; a set one would replace
    // nearly every section handed out.
    EXPECT_FALSE(m->debugSection);
    // Without a path template the manager makes a plain main path, and says so.
    ASSERT_NE(m->mainPath(), nullptr);
    EXPECT_EQ(m->mainPath()->name(), "MainPath");
    EXPECT_TRUE(cap.Contains("no pathRef")) << cap.Text();
}

}  // namespace
}  // namespace levelstest
