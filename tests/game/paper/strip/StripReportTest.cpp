/*
 * Installs the strip report on the engine and checks the counters and the state string it
 * publishes to RunReport. The report is refreshed as frames run, so a test changes the strip, runs
 * a frame and then reads the values. Frames of zero length are used after a manual move, so that
 * the values are measured again without simulated time moving the strip on.
 */
#include "PaperTestSupport.h"

#include "engine/physics/Rigidbody.h"
#include "engine/platform/RunReport.h"
#include "game/paper/strip/StripReport.h"

namespace papertest {
namespace {

using StripReportTest = PaperTest;

TEST_F(StripReportTest, ReportsSectionsLengthAndJointGaps) {
    StripReport::Install(engine);
    Paper* paper = MakePaper(12);
    ASSERT_NE(paper, nullptr);
    Step(10);
    EXPECT_EQ(engine::RunReport::GetCounter("strip.sections", -1), 12);
    EXPECT_NEAR(engine::RunReport::GetCounter("strip.logicalLength", -1), paper->GetLenght(), 1e-6);
    // The fallback of -1 lies outside the valid range, so a counter that was never published fails
    // the check instead of passing as zero.
    const double maxGap = engine::RunReport::GetCounter("strip.maxJointGap", -1);
    const double meanGap = engine::RunReport::GetCounter("strip.meanJointGap", -1);
    EXPECT_GE(maxGap, 0.0);
    EXPECT_LE(meanGap, maxGap);
    EXPECT_LT(maxGap, 0.01) << "a resting strip keeps its joints closed";
    EXPECT_EQ(engine::RunReport::GetCounter("strip.nonFinitePoses", -1), 0);
    EXPECT_EQ(engine::RunReport::GetCounter("strip.framesGapOverTenth", -1), 0);
    EXPECT_GT(engine::RunReport::GetCounter("physics.steps", -1), 0);
    EXPECT_GE(engine::RunReport::GetCounter("physics.bodyBuilds", -1), 12) << "each section at least once";
    EXPECT_GE(engine::RunReport::GetCounter("physics.bodyRebuilds", -1), 0);
    // The first build of each of the 12 sections is not a rebuild, so rebuilds can be at most the
    // builds minus 12.
    EXPECT_LE(engine::RunReport::GetCounter("physics.bodyRebuilds", -1),
              engine::RunReport::GetCounter("physics.bodyBuilds", -1) - 12);

    // Gaps are measured on the bodies: a transform moved for drawing (an interpolated pose) is
    // no gap, a body pulled away from its neighbour is.
    engine::Transform* t = paper->paperSections[5]->transform();
    const Vector3 at = t->position();
    t->position(at + Vector3{0, 0.5f, 0});
    engine.Tick(0.0f);
    EXPECT_LT(engine::RunReport::GetCounter("strip.maxJointGap"), 0.01);
    // Put back first, so that the body moved next is the one thing out of place.
    t->position(at);
    paper->paperSections[5]->rb->position(at + Vector3{0, 0.5f, 0});
    engine.Tick(0.0f);
    EXPECT_GT(engine::RunReport::GetCounter("strip.maxJointGap"), 0.3);
    // The share is the gap divided by the section length: a gap of 0.3 on sections of 0.1 gives 3.
    EXPECT_GT(engine::RunReport::GetCounter("strip.maxJointGapShare"), 3.0) << "0.3 of sections of 0.1";
    // Counts frames, not joints. The resting frames and the one with the moved transform add
    // nothing, so one is left.
    EXPECT_EQ(engine::RunReport::GetCounter("strip.framesGapOverTenth"), 1);
}

TEST_F(StripReportTest, ReportsHowFarTheHeadGotAndWhatTheStripIsDoing) {
    StripReport::Install(engine);
    Paper* paper = MakePaper(6);
    ASSERT_NE(paper, nullptr);
    Step(3);
    EXPECT_NEAR(engine::RunReport::GetCounter("strip.distance", -1), 0.0, 1e-3);
    // Nothing lies under the strip, so it counts as falling, although without gravity it stays
    // where it is.
    EXPECT_EQ(engine::RunReport::GetString("strip.state"), "FALLING");

    // The whole strip carried 2 units forward and 1.5 up: the head is 2.5 from where it started.
    for (const auto& s : paper->paperSections)
        s->transform()->position(s->transform()->position() + Vector3{0, 1.5f, 2});
    engine.Tick(0.0f);
    // The distance is the straight line from the start, sqrt(2 * 2 + 1.5 * 1.5) = 2.5, and not
    // just the way forward.
    EXPECT_NEAR(engine::RunReport::GetCounter("strip.distance"), 2.5, 1e-3);

    paper->Clear();
    engine.Tick(0.0f);
    EXPECT_EQ(engine::RunReport::GetString("strip.state"), "EMPTY");
}

}  // namespace
}  // namespace papertest
