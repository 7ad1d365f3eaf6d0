// The level checker on a small assets folder that holds one of everything a level needs (a scene
// with a level manager, a hand-made and a procedural level, start, gate, end, box, reward and
// revive sections, a floor prefab): nothing on the folder as it is, each kind of fault on a copy
// with that one fault, and nothing on the shipped content.
#include "support/TempDir.h"
#include "support/game/GameSceneTest.h"

#include "engine/assets/Assets.h"
#include "engine/assets/JsonValues.h"
#include "engine/core/Format.h"
#include "engine/platform/LaunchOptions.h"
#include "engine/platform/RunReport.h"
#include "game/levelcheck/LevelCheck.h"
#include "game/levelcheck/LevelCheckProgram.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iostream>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using engine::Json;

// Built from a source directory given at compile time, so the tests do not depend on the working
// directory. The tests copy this folder and edit only the copies.
const fs::path kGoodFixture = fs::path(PAPERCUT_TEST_SOURCE_DIR) / "fixtures/levelcheck/good";

/// One change to a file of the fixture: the value at a JSON pointer replaced (or added), or, with
/// an empty value, removed. A pointer of "" replaces the whole file.
struct Edit {
    // Relative to the assets root, as in "sections/straight.json".
    std::string file;
    // A last token of "-" on an array means the place after its end, so "/components/-" appends a
    // component.
    std::string pointer;
    // Holds JSON text, not a bare string: a string value needs its own quotes, which is why the
    // table writes R"("sections/turn.json")". The text "null" sets a null and is not the same as
    // removing the entry.
    std::string value;
};

/// A problem the checker must report: the file, and words its field and its problem contain.
struct Expected {
    // Compared in full, while field and problem only have to occur somewhere in the reported text.
    std::string file;
    std::string field;
    std::string problem;
};

// One fault with the complete list of problems it must cause. The list has to be complete, because
// a reported problem that no entry claims fails the test as well.
struct FaultCase {
    // Becomes part of the gtest test name, so it must be unique in the table and hold only
    // letters, digits and underscores.
    const char* name;
    std::vector<Edit> edits;
    std::vector<Expected> expected;
};

/// Shows a case by its name in test listings.
void PrintTo(const FaultCase& c, std::ostream* os) {
    *os << c.name;
}

// A file that cannot be opened leaves the text empty, which the parser rejects with an exception,
// so a wrong path ends the test instead of passing as an empty document.
Json ReadJson(const fs::path& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return Json::parse(text.str());
}

// Reads the file, changes the document in memory and writes the whole of it back. A file that does
// not exist yet starts as an empty object, which is how the case with sections/turn.json adds a
// section to the copy.
void Apply(const fs::path& root, const Edit& edit) {
    const fs::path path = root / edit.file;
    Json j = fs::exists(path) ? ReadJson(path) : Json::object();
    if (edit.pointer.empty()) {
        j = Json::parse(edit.value);
    } else {
        const Json::json_pointer pointer(edit.pointer);
        if (edit.value.empty()) {
            // Removal goes through the parent, since a value cannot erase itself. An array needs a
            // number and an object a key, so "/children/1" erases element 1 and "/startSection"
            // the key of that name. Erasing from an array shifts the elements behind it, and a
            // later edit of the same file must count from the shortened list. A missing parent
            // makes at() throw.
            Json& parent = j.at(pointer.parent_pointer());
            if (parent.is_array())
                parent.erase(static_cast<size_t>(std::stoul(pointer.back())));
            else
                parent.erase(pointer.back());
        } else {
            // Indexing by pointer creates a key that is not there, which lets a case add a
            // misspelt field such as "sizee" as easily as replace a real one.
            j[pointer] = Json::parse(edit.value);
        }
    }
    fs::create_directories(path.parent_path());
    // The temporary stream closes at the end of this statement, so the file is complete on disk
    // before the next edit or the checker reads it.
    std::ofstream(path) << j.dump(2);
}

// Loose on purpose for field and problem: wanted "path z" fits a field that goes on with any
// position, and a wanted "-" fits any field with a hyphen in it. Only the file name is exact.
bool Matches(const LevelProblem& found, const Expected& wanted) {
    return found.file == wanted.file && found.field.find(wanted.field) != std::string::npos &&
           found.problem.find(wanted.problem) != std::string::npos;
}

// Gives each test a scratch folder and a one-call way to run the checker on an edited copy of the
// fixture.
class LevelCheckTest : public testsupport::GameSceneTest {
protected:
    /// Checks a copy of the good fixture with `edits` made to it.
    LevelCheckResult CheckCopy(const std::vector<Edit>& edits) {
        // The scratch folder already exists, so the copy merges into it. Overwriting puts back
        // fixture files that an earlier call in the same test had edited, but files which an edit
        // had added would stay.
        fs::copy(kGoodFixture, scratch.path(),
                 fs::copy_options::recursive | fs::copy_options::overwrite_existing);
        // Edits apply in the order listed, each to the result of the one before.
        for (const Edit& edit : edits)
            Apply(scratch.path(), edit);
        // Run takes no path, so the asset root has to point at the copy before it is called.
        engine::Assets::SetRoot(scratch.path());
        return LevelCheck::Run();
    }

    // A member and not a local of CheckCopy, so the folder object outlives the call and is still
    // there while the test looks at the result.
    testsupport::TempDir scratch{"levelcheck"};
};

// The baseline for all fault cases: only because the unedited copy reports nothing can a problem
// in an edited copy be put down to its edit.
TEST_F(LevelCheckTest, FindsNothingOnTheGoodFixture) {
    const LevelCheckResult result = CheckCopy({});
    EXPECT_TRUE(result.clean()) << LevelCheck::Table(result);
    // It did look: both levels, all seven sections, the floor prefab, the scene.
    EXPECT_EQ(result.levels, 2);
    EXPECT_EQ(result.sections, 7);
    EXPECT_EQ(result.prefabs, 1);
    EXPECT_EQ(result.scenes, 1);
}

// The pool is 3 high and centred at y -2, so its surface lies at -0.5, and it covers z 0 to 10,
// the stretch the floor used to carry. It is a trigger without a solid collider, so only the
// DeadlyWater component can make it count.
TEST_F(LevelCheckTest, DeadlyWaterBelowThePathIsAsGoodAsAFloor) {
    // The straight section's floor becomes a pool of deadly water.
    const LevelCheckResult result = CheckCopy({
        {"sections/straight.json", "/children/2",
         R"({"name": "Pool", "components": [
               {"type": "BoxCollider", "isTrigger": true, "size": [20, 3, 10], "center": [0, -2, 5]},
               {"type": "DeadlyWater"}]})"},
    });
    EXPECT_TRUE(result.clean()) << LevelCheck::Table(result);
}

// One edit often shows up in several files, because both levels are built from the same sections.
// The straight section is section 0 of levels/good.json and is also drawn for the procedural
// levels/pool.json. Taking out its EndTag is therefore reported three times: once for the section
// file, and once for each level that can no longer join the next section to it. Who changes the
// fixture must revisit the child and component indexes in the pointers, since they count positions
// in its files.
const FaultCase kFaults[] = {
    {"UnknownComponentType",
     {{"sections/straight.json", "/components/-", R"({"type": "Gaet"})"}},
     {{"sections/straight.json", "Straight", "unknown component type \"Gaet\""}}},
    {"UnknownFieldInAPrefab",
     {{"prefabs/floor.json", "/components/0/sizee", "[1, 1, 1]"}},
     {{"prefabs/floor.json", "BoxCollider", "unknown field"}}},
    {"ReferenceToNoObject",
     {{"sections/gates.json", "/children/3/components/0/gates/0/ref", R"("GateGroup/Gaet")"}},
     {{"sections/gates.json", "GateSetter.gates", "no object \"GateGroup/Gaet\""}}},
    {"HookOnAMissingMethod",
     {{"sections/gates.json", "/children/3/children/0/components/2/onEnter/0/method", R"("Colect")"}},
     {{"sections/gates.json", "Checkpoint.onEnter", "no method \"Colect\""},
      {"sections/gates.json", "GateGroup/Gate: Gate", "no hook calls its Collect"}}},
    {"SectionFileThatDoesNotExist",
     {{"levels/good.json", "/sections/0/asset", R"("sections/straight_2.json")"}},
     {{"levels/good.json", "Level.sections[0]", "no asset \"sections/straight_2.json\""}}},
    {"NoSectionOnTheRoot",
     {{"sections/straight.json", "/components/0", ""}},
     {{"sections/straight.json", "-", "no Section on the root"},
      {"levels/good.json", "Level.sections[0]", "has no joints"},
      {"levels/pool.json", "(level number 1, section 0)", "has no joints"}}},
    {"NoEndTag",
     {{"sections/straight.json", "/children/1", ""}},
     {{"sections/straight.json", "EndTag", "no EndTag"},
      {"levels/good.json", "Level.sections[0]", "has no joints"},
      {"levels/pool.json", "(level number 1, section 0)", "has no joints"}}},
    {"NoStartTag",
     {{"sections/gates.json", "/children/0", ""}},
     {{"sections/gates.json", "StartTag", "no StartTag"},
      {"levels/good.json", "Level.sections[1]", "has no joints"}}},
    {"TwoEndTags",
     {{"sections/straight.json", "/children/-", R"({"name": "Spare", "components": [{"type": "EndTag"}]})"}},
     {{"sections/straight.json", "EndTag", "2 EndTags"}}},
    {"SectionThatRunsBackwards",
     {{"sections/straight.json", "/children/1/transform/position", "[0, 0, -4]"}},
     {{"sections/straight.json", "EndTag", "does not advance"},
      {"sections/straight.json", "path z", "neither floor nor deadly water"},
      {"levels/good.json", "Level.sections[0]", "turns away from +z"},
      {"levels/pool.json", "(level number 1, section 0)", "turns away from +z"}}},
    {"ChainThatTurnsAwayFromTheLevel",
     // The straight section leaves turned a quarter right: the gate section after it runs along +x.
     {{"sections/straight.json", "/children/1/transform/euler", "[0, 90, 0]"}},
     {{"levels/good.json", "Level.sections[1]", "turns away from +z"},
      {"levels/pool.json", "(level number 1, section 1)", "turns away from +z"}}},
    {"ProceduralPicksThatTurnAwayFromTheLevel",
     // Each pick of the pool's one section turns the chain 40 degrees: by the end section the
     // chain runs back against the level.
     {{"sections/turn.json", "", R"({"name": "Turn", "components": [{"type": "Section"}], "children": [
           {"name": "StartJoint", "components": [{"type": "StartTag"}]},
           {"name": "EndJoint", "transform": {"position": [0, 0, 10], "euler": [0, 40, 0]},
            "components": [{"type": "EndTag"}]},
           {"prefab": "prefabs/floor.json"}]})"},
      {"levels/pool.json", "/sections/0/asset", R"("sections/turn.json")"}},
     {{"levels/pool.json", "(level number 1", "turns away from +z"}}},
    {"LevelThatLeavesTheStripsLine",
     // A section that steps 12 units aside over a floor wide enough for its own path: the strip
     // flies on straight, past the floors of the sections after it.
     {{"sections/straight.json", "/children/1/transform/position", "[12, 0, 10]"},
      {"sections/straight.json", "/children/2/transform",
       R"({"position": [0, -0.25, 5], "scale": [40, 0.5, 10]})"}},
     {{"levels/good.json", "Level.sections[1]", "below the strip's line (x 0) from z 20"},
      {"levels/pool.json", "(level number 1, section 2)", "below the strip's line (x 0) from z 30"}}},
    {"GapInTheFloor",
     {{"sections/straight.json", "/children/2/transform",
       R"({"position": [0, -0.25, 2], "scale": [20, 0.5, 4]})"}},
     {{"sections/straight.json", "path z 4", "neither floor nor deadly water"}}},
    {"FloorThatACutTakesAway",
     // A sliceable slab is no floor: once cut it is gone.
     {{"prefabs/floor.json", "/components/-", R"({"type": "Sliceable"})"}},
     {{"sections/straight.json", "path z 0", "neither floor nor deadly water"},
      {"sections/start.json", "path z 0", "neither floor nor deadly water"},
      {"sections/gates.json", "path z 0", "neither floor nor deadly water"},
      {"sections/end.json", "path z 0", "neither floor nor deadly water"},
      {"sections/box.json", "path z 0", "neither floor nor deadly water"},
      {"sections/revive.json", "path z 0", "neither floor nor deadly water"}}},
    {"NoStartSection",
     {{"levels/good.json", "/startSection", ""}},
     {{"levels/good.json", "Level.startSection", "no start section"}}},
    {"NoEndSection",
     {{"levels/pool.json", "/endSection", "null"}},
     {{"levels/pool.json", "Level.endSection", "no end section"}}},
    {"HoleInTheSectionList",
     {{"levels/good.json", "/sections/0", "null"}},
     {{"levels/good.json", "Level.sections[0]", "never reaches its end"}}},
    {"EmptyProceduralPool",
     {{"levels/pool.json", "/sections", "[]"}},
     {{"levels/pool.json", "Level.sections", "no section to pick"}}},
    {"LevelWithoutAnEnding",
     {{"levels/good.json", "/endSection/asset", R"("sections/straight.json")"}},
     {{"levels/good.json", "Level.endSection", "holds no Ending"}}},
    {"EndingInTheMiddleOfALevel",
     {{"levels/good.json", "/sections/0/asset", R"("sections/end.json")"}},
     {{"levels/good.json", "Level.sections[0]", "the sections after it are never played"}}},
    {"EndingThatIsNeverEntered",
     {{"sections/end.json", "/children/4", ""}},
     {{"sections/end.json", "Ending: Ending", "no hook calls its InitEnding"}}},
    {"TowerWithoutBoxes",
     {{"sections/end.json", "/children/3/components/0/multiplicators", "[]"}},
     {{"sections/end.json", "Ending.multiplicators", "the tower has no boxes"}}},
    {"MultipliersThatFallAlongTheRow",
     {{"sections/end.json", "/children/3/components/0/multiplicators", "[3, 2]"}},
     {{"sections/end.json", "Ending.multiplicators[1]", "must rise"}}},
    {"BoxSectionWithoutABox",
     {{"sections/box.json", "/children/3", ""}},
     {{"sections/end.json", "Ending.endingBoxSection", "holds no EndingBox"}}},
    {"TowerBoxThatDoesNotAdvance",
     {{"sections/box.json", "/children/1/transform/position", "[0, 0, 0]"}},
     {{"sections/box.json", "EndTag", "does not advance"},
      {"levels/good.json", "tower box 1", "turns away from +z"},
      {"levels/pool.json", "tower box 1", "turns away from +z"}}},
    {"DivisionRangeFromZero",
     {{"sections/gates.json", "/children/3/components/0/gateValues/0/min", "0"}},
     {{"sections/gates.json", "GateSetter.gateValues[0]", "DIVISION from 0"}}},
    {"RangeWithMinAboveMax",
     {{"sections/gates.json", "/children/3/components/0/gateValues/0",
       R"({"gateType": "ADDITION", "min": 5, "max": 3})"}},
     {{"sections/gates.json", "GateSetter.gateValues[0]", "min 5 is above max 3"}}},
    {"FixedGateDividingByZero",
     {{"sections/gates.json", "/children/3/components/0/gates", "[]"},
      {"sections/gates.json", "/children/3/children/0/components/0",
       R"({"type": "Gate", "gateType": "DIVISION"})"}},
     {{"sections/gates.json", "GateGroup/Gate: Gate.value", "DIVISION by 0"}}},
    {"GateThatIsNeverCollected",
     {{"sections/gates.json", "/children/3/children/0/components/2", ""}},
     {{"sections/gates.json", "GateGroup/Gate: Gate", "no hook calls its Collect"}}},
    {"StartSectionWithoutALauncher",
     {{"sections/start.json", "/children/3", ""}},
     {{"levels/good.json", "Level.startSection", "no Printer or KatanaStand"},
      {"levels/pool.json", "Level.startSection", "no Printer or KatanaStand"}}},
    {"ReviveSectionWithoutAReviver",
     {{"sections/revive.json", "/children/3", ""}},
     {{"scenes/game.json", "LevelManager.reviveSection", "holds no Reviver"}}},
    {"BonusIntervalBelowOne",
     {{"scenes/game.json", "/children/0/components/0/interval", "0"}},
     {{"scenes/game.json", "LevelManager.interval", "below 1"}}},
    {"ManagerWithoutAProceduralLevel",
     {{"scenes/game.json", "/children/0/components/0/proceduralLevel", ""}},
     {{"scenes/game.json", "LevelManager.proceduralLevel", "hand-made levels are used up"}}},
    {"SceneNamingALevelThatDoesNotExist",
     {{"scenes/game.json", "/children/0/components/0/levels/-", R"({"asset": "levels/gone.json"})"}},
     {{"scenes/game.json", "LevelManager.levels[1]", "no asset \"levels/gone.json\""},
      {"levels/gone.json", "-", "no such level file"}}},
    {"VariantLevelSetWithALevelThatDoesNotExist",
     // The level lists of the content variants are the manager's too.
     {{"scenes/game.json", "/children/0/components/-",
       R"({"type": "AB_NewContent", "levels": [{"asset": "levels/good.json"}, {"asset": "levels/gone.json"}]})"}},
     {{"scenes/game.json", "AB_NewContent.levels[1]", "no asset \"levels/gone.json\""},
      {"levels/gone.json", "-", "no such level file"}}},
};

// Adds the table row as a parameter to the plain fixture, so the cases share CheckCopy and each
// still runs as a test of its own.
class LevelCheckFaultTest : public LevelCheckTest, public ::testing::WithParamInterface<FaultCase> {};

// Matches in both directions: each expected entry must find a problem, and each problem must be
// claimed by an entry. The first direction catches a fault that goes unnoticed, the second a false
// alarm or a follow-up problem that the table does not know about.
TEST_P(LevelCheckFaultTest, ReportsTheFaultAndNothingElse) {
    const FaultCase& c = GetParam();
    const LevelCheckResult result = CheckCopy(c.edits);
    // Built once and attached to each failure, so the message shows all that was reported next to
    // the entry that did not fit.
    const std::string table = LevelCheck::Table(result);
    // Marks problems already claimed. One problem can satisfy only one entry, so two entries that
    // read alike need two separate problems.
    std::vector<bool> used(result.problems.size(), false);
    for (const Expected& wanted : c.expected) {
        bool found = false;
        // Takes the first unclaimed match and stops there. An entry with broad words could claim a
        // problem that a narrower one after it needs, so narrower entries belong first in a case.
        for (size_t i = 0; i < result.problems.size() && !found; ++i) {
            if (!used[i] && Matches(result.problems[i], wanted)) used[i] = true, found = true;
        }
        EXPECT_TRUE(found) << "missing: " << wanted.file << " | " << wanted.field << " | " << wanted.problem
                           << "\n"
                           << table;
    }
    // What is still unclaimed was not expected. TwoEndTags, for example, lists a single problem,
    // so a level that also complained about missing joints would fail it here.
    for (size_t i = 0; i < result.problems.size(); ++i) {
        EXPECT_TRUE(used[i]) << "unexpected: " << result.problems[i].file << " | " << result.problems[i].field
                             << " | " << result.problems[i].problem << "\n"
                             << table;
    }
}

INSTANTIATE_TEST_SUITE_P(Faults, LevelCheckFaultTest, ::testing::ValuesIn(kFaults),
                         [](const ::testing::TestParamInfo<FaultCase>& info) {
                             // Names the test after the case instead of its index, so that it can
                             // be picked with a filter and keeps its name when rows are added
                             // above it.
                             return std::string(info.param.name);
                         });

// Follows one known problem through both outputs, the printed table and the run report.
TEST_F(LevelCheckTest, TheTableNamesFileFieldAndProblemAndTheReportGetsEveryRow) {
    const LevelCheckResult result = CheckCopy({{"levels/good.json", "/startSection", ""}});
    // Fatal, because problems[0] is read further down.
    ASSERT_EQ(result.problems.size(), 1u) << LevelCheck::Table(result);
    const std::string table = LevelCheck::Table(result);
    std::istringstream lines(table);
    // The table opens with a header line and a rule, so the first problem is on the third line.
    std::string header, rule, row;
    std::getline(lines, header);
    std::getline(lines, rule);
    std::getline(lines, row);
    EXPECT_EQ(header.find("file"), 0u);
    EXPECT_NE(header.find("field"), std::string::npos);
    EXPECT_NE(header.find("problem"), std::string::npos);
    EXPECT_EQ(row.find("levels/good.json"), 0u) << table;
    // Checks the column alignment: the field in the row must start at the same offset as the word
    // "field" in the header.
    EXPECT_EQ(row.find("Level.startSection"), header.find("field")) << table;
    EXPECT_NE(table.find("1 problem in 2 levels"), std::string::npos) << table;

    // Run alone is not relied on to fill the report; the rows are recorded by this separate call.
    LevelCheck::Record(result);
    // The fallback of -1 tells a counter that was never written apart from one that was written as
    // 0.
    EXPECT_EQ(engine::RunReport::GetCounter("levelCheck.problems", -1), 1.0);
    // Rows are numbered from 001 and join the three columns with " | ".
    EXPECT_EQ(engine::RunReport::GetString("levelCheck.problem.001"),
              "levels/good.json | Level.startSection | " + result.problems[0].problem);
}

TEST_F(LevelCheckTest, FindsNothingOnTheShippedContent) {
    // Runs without CheckCopy, so the checker reads the asset root that is in force when the test
    // starts and not the scratch copy.
    const LevelCheckResult result = LevelCheck::Run();
    // Printed on success too, so the log shows what was looked at.
    std::cout << LevelCheck::Table(result);
    EXPECT_TRUE(result.clean());
    // An empty or wrongly placed content folder would have no problems either, so the counts must
    // show that levels, sections and scenes were read.
    EXPECT_GT(result.levels, 0);
    EXPECT_GT(result.sections, 0);
    EXPECT_GT(result.scenes, 0);
}

// `papercut --check-levels` in its own engine: the exit code says whether anything was found, and
// the --report file carries every row.
TEST(LevelCheckProgramTest, ExitsWithThreeOnAFaultAndWritesTheRowsIntoTheReport) {
    struct Row {
        const char* name;
        std::vector<Edit> edits;
        int exitCode;
        // A double, like the report counters it is compared with.
        double problems;
    };
    // The same fixture with and without one fault: nothing found must give exit code 0, and a
    // removed end section the problem code with exactly one row.
    const Row rows[] = {
        {"good", {}, 0, 0},
        {"no end section", {{"levels/good.json", "/endSection", ""}}, kLevelCheckProblemsExitCode, 1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Made inside the loop, so the edit of one row cannot reach the next. The report is
        // written beside the assets folder and not into it, which keeps it out of the content
        // being checked.
        testsupport::TempDir scratch("levelcheck-program");
        fs::copy(kGoodFixture, scratch.File("assets"), fs::copy_options::recursive);
        for (const Edit& edit : row.edits)
            Apply(scratch.File("assets"), edit);
        engine::Assets::SetRoot(scratch.File("assets"));
        // The report is shared by the whole process, so it is reset before each run to keep
        // counters from an earlier row or test out of this one.
        engine::RunReport::Reset();
        engine::LaunchOptions options;
        options.reportPath = scratch.File("report.json");
        ::testing::internal::CaptureStdout();
        // Runs while stdout is captured. The capture ends on the next line, before the
        // expectations, so that their own messages are printed normally.
        const int code = RunLevelCheckProgram(options);
        const std::string out = ::testing::internal::GetCapturedStdout();
        EXPECT_EQ(code, row.exitCode) << out;
        // The searched text stops at the singular "problem", so it fits the plural as well.
        EXPECT_NE(out.find(engine::Fmt("{} problem", row.problems)), std::string::npos) << out;
        const Json report = ReadJson(scratch.File("report.json"));
        EXPECT_EQ(report["endReason"], "level check");
        EXPECT_EQ(report["counters"]["levelCheck.problems"].get<double>(), row.problems);
        // Both rows expect 2, since the edit takes a section out of a level and leaves the number
        // of levels as it was.
        EXPECT_EQ(report["counters"]["levelCheck.levels"].get<double>(), 2.0);
        // Only a run that found something has a first row. The report is a const Json, which must
        // not be indexed by a key it lacks, so the read has to stay behind this check.
        if (row.problems > 0) {
            EXPECT_EQ(
                report["strings"]["levelCheck.problem.001"].get<std::string>().find("levels/good.json | "),
                0u);
        }
    }
}

}  // namespace
