// Counts, lengths and data that would break the strip: extreme section counts, lengths that are
// not finite, fields out of range in the data, and a strip whose bodies stop being finite.

#include "PaperTestSupport.h"

#include "engine/physics/Rigidbody.h"
#include "engine/platform/RunReport.h"
#include "game/sandbox/SandboxLauncher.h"

#include <climits>
#include <functional>
#include <limits>

namespace papertest {
namespace {

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

struct ExtremeCase {
    const char* name;
    std::function<void(Paper&)> operation;
    int sections;
    float lenght;
    /// Part of the log line the operation writes, or null when it writes none.
    const char* logged;
};

class PaperRobustnessTest : public PaperTest {};

TEST_F(PaperRobustnessTest, ExtremeCountsAndLengthsNeitherOverflowNorCorruptTheStrip) {
    const ExtremeCase cases[] = {
        {"adding INT_MIN sections removes them all", [](Paper& p) { p.AddSections(INT_MIN); }, 0, 0.0f,
         nullptr},
        {"removing INT_MIN sections adds up to the cap", [](Paper& p) { p.RemoveSections(INT_MIN); }, 100,
         1.0f + 0.1f * Paper::kMaxSections, nullptr},
        {"adding INT_MAX sections stops at the cap", [](Paper& p) { p.AddSections(INT_MAX); }, 100,
         1.0f + 0.1f * Paper::kMaxSections, nullptr},
        {"removing INT_MAX sections removes them all", [](Paper& p) { p.RemoveSections(INT_MAX); }, 0, 0.0f,
         nullptr},
        {"a NaN length is ignored", [](Paper& p) { p.AddLenght(kNaN, true); }, 10, 1.0f,
         "a change of length nan is not a positive length"},
        {"an infinite removal is ignored", [](Paper& p) { p.RemoveLenght(kInf, true); }, 10, 1.0f,
         "a change of length inf is not a positive length"},
        {"an infinite target length is ignored", [](Paper& p) { p.SetLenght(kInf, true); }, 10, 1.0f,
         nullptr},
        {"sections of NaN length are refused", [](Paper& p) { p.AddSections(5, true, kNaN); }, 10, 1.0f,
         "section length nan is not a positive length"},
        {"sections of zero length are refused", [](Paper& p) { p.RemoveSections(3, true, true, 0.0f); }, 10,
         1.0f, "section length 0 is not a positive length"},
    };
    for (const ExtremeCase& c : cases) {
        SCOPED_TRACE(c.name);
        engine::LogCapture cap;
        Paper* paper = MakePaper(10);
        ASSERT_NE(paper, nullptr);
        c.operation(*paper);
        EXPECT_EQ(static_cast<int>(paper->paperSections.size()), c.sections);
        EXPECT_NEAR(paper->GetLenght(), c.lenght, 1e-3f * std::max(1.0f, c.lenght));
        if (c.logged) {
            EXPECT_EQ(cap.Count(c.logged), 1) << cap.Text();
        }
        ExpectConsistent(*paper);
        engine::Object::DestroyImmediate(paper->gameObject());
    }
}

TEST_F(PaperRobustnessTest, OutOfRangeNumbersInTheDataAreLoggedAndKeptSane) {
    engine::LogCapture cap;
    auto prefab = engine::Prefab::Parse(R"({"name": "Strip", "components": [
        {"type": "Paper", "resolution": 1e300, "solverIterations": 2000000000, "boostThrust": "nan"},
        {"type": "Rigidbody", "mass": -1, "drag": "inf", "angularDrag": -3},
        {"type": "SandboxLauncher", "sections": -2147483648, "launchSpeed": "nan"}]})",
                                        "prefabs/strip.json");
    ASSERT_NE(prefab, nullptr);
    engine::GameObject* go = prefab->Instantiate();
    ASSERT_NE(go, nullptr);
    auto* paper = go->GetComponent<Paper>();
    auto* body = go->GetComponent<engine::Rigidbody>();
    auto* launcher = go->GetComponent<SandboxLauncher>();
    ASSERT_TRUE(paper && body && launcher);

    EXPECT_FLOAT_EQ(paper->resolution, 0.1f);
    EXPECT_EQ(paper->solverIterations, engine::Rigidbody::kMaxSolverIterations);
    EXPECT_FLOAT_EQ(paper->boostThrust, 5.0f);
    EXPECT_FLOAT_EQ(body->mass(), 1.0f);
    EXPECT_FLOAT_EQ(body->drag(), 0.0f);
    EXPECT_FLOAT_EQ(body->angularDrag(), 0.0f);
    EXPECT_EQ(launcher->sections, 0);
    EXPECT_FLOAT_EQ(launcher->launchSpeed, 2.0f);

    const char* expected[] = {
        "[prefabs/strip.json] Strip: Paper.resolution: 1e+300 does not fit a float",
        "Strip: Paper.solverIterations: 2000000000 is above the largest allowed value; clamped to 255",
        R"(Strip: Paper.boostThrust: "nan" is not a finite number)",
        "Strip: Rigidbody.mass: -1 must be above 0; the field keeps 1",
        R"(Strip: Rigidbody.drag: "inf" is not a finite number)",
        "Strip: Rigidbody.angularDrag: -3 is below the least allowed value; clamped to 0",
        "Strip: SandboxLauncher.sections: -2147483648 is below the least allowed value; clamped to 0",
        R"(Strip: SandboxLauncher.launchSpeed: "nan" is not a finite number)",
    };
    for (const char* line : expected)
        EXPECT_EQ(cap.Count(line), 1) << line << "\n" << cap.Text();
    engine::Object::DestroyImmediate(go);
}

TEST_F(PaperRobustnessTest, AStripThatStopsBeingFiniteIsLoggedOnceAndRemoved) {
    Paper* paper = MakePaper(5);
    ASSERT_NE(paper, nullptr);
    Tick(3);
    ASSERT_EQ(paper->FirstNonFiniteSection(), -1);
    ASSERT_EQ(paper->paperSections.size(), 5u);

    engine::LogCapture cap;
    paper->paperSections[2]->rb->velocity({0, kNaN, 0});
    Tick(5);

    // Without a scene to start over in, the strip loses its sections rather than flying on as NaN.
    EXPECT_TRUE(paper->paperSections.empty());
    // The joints carry the NaN along the chain within the step, so any section may be named.
    EXPECT_EQ(cap.Count("of 5 is no longer finite (position or speed); the strip is removed"), 1)
        << cap.Text();
    // Besides, the physics names each body it caught once, and nothing else is logged.
    const int bodies = cap.Count("Rigidbody: position or velocity is no longer finite; held kinematic");
    EXPECT_LE(bodies, 5) << cap.Text();
    EXPECT_EQ(cap.entries().size(), 1u + static_cast<size_t>(bodies)) << cap.Text();
    EXPECT_EQ(engine::RunReport::GetCounter("strip.nonFiniteRecoveries"), 1.0);
}

TEST_F(PaperRobustnessTest, AStripTornApartIsLoggedOnceAndRemoved) {
    Paper* paper = MakePaper(6);
    ASSERT_NE(paper, nullptr);
    Tick(3);
    ASSERT_EQ(paper->FirstTornSection(), -1);

    // A section sent far from its neighbours, as a solver blowing up would.
    engine::LogCapture cap;
    engine::Transform* t = paper->paperSections[3]->transform();
    t->position(t->position() + Vector3{0, 40, 0});
    EXPECT_EQ(paper->FirstTornSection(), 3);
    Tick(5);

    EXPECT_TRUE(paper->paperSections.empty());
    // The joints pull the neighbours along before the frame's check, so another section may be named.
    EXPECT_EQ(cap.Count("of 6 is torn away from the one before it; the strip is removed"), 1) << cap.Text();
    EXPECT_EQ(cap.entries().size(), 1u) << cap.Text();
    EXPECT_EQ(engine::RunReport::GetCounter("strip.tornRecoveries"), 1.0);
    EXPECT_EQ(engine::RunReport::GetCounter("strip.nonFiniteRecoveries"), 0.0);
}

TEST_F(PaperRobustnessTest, AStretchedButWholeStripIsNotTorn) {
    Paper* paper = MakePaper(6);
    ASSERT_NE(paper, nullptr);
    Tick(3);
    engine::Transform* t = paper->paperSections[3]->transform();
    t->position(t->position() + Vector3{0, 0.5f, 0});  // half a metre: stretched, not torn
    EXPECT_EQ(paper->FirstTornSection(), -1);
}

}  // namespace
}  // namespace papertest
