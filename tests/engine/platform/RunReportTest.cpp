/*
 * Checks how a run is measured and reported. Frame timings go into FrameStats, which reduces each
 * phase to a mean and a 99th percentile; RunReport keeps named counters and strings in static
 * storage and merges them with those statistics and a run summary into JSON. The tests fill these
 * inputs with hand-picked numbers and read the summaries or the parsed JSON back. Because the
 * RunReport store is shared by the process, values set in one test stay there until Reset is
 * called.
 */
#include "engine/platform/FrameStats.h"
#include "engine/platform/RunReport.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

using engine::FrameStats;
using engine::FrameTimings;
using engine::RunReport;

namespace {

TEST(FrameStatsTest, MeanAndNearestRankP99PerPhase) {
    FrameStats stats;
    for (int i = 1; i <= 200; ++i) {
        FrameTimings t;
        t.input = i;         // 1 … 200
        t.update = 201 - i;  // the same values in reverse order
        // The outlier lifts the mean to (199 × 0.5 + 1000) / 200 = 5.4975 but sorts to rank 200,
        // beyond the rank 198 that p99 reads.
        t.render = i == 77 ? 1000.0 : 0.5;
        t.fixedSteps = i % 2;
        stats.Add(t);
    }
    EXPECT_EQ(stats.frames(), 200);
    EXPECT_EQ(stats.fixedSteps(), 100);
    const auto input = stats.Summarise(FrameStats::Phase::Input);
    EXPECT_DOUBLE_EQ(input.mean, 100.5);
    EXPECT_DOUBLE_EQ(input.p99, 198.0);  // rank ceil(0.99 × 200) = 198
    EXPECT_DOUBLE_EQ(stats.Summarise(FrameStats::Phase::Update).p99, 198.0);
    const auto render = stats.Summarise(FrameStats::Phase::Render);
    EXPECT_NEAR(render.mean, (199 * 0.5 + 1000.0) / 200.0, 1e-9);
    EXPECT_DOUBLE_EQ(render.p99, 0.5);  // one slow frame in 200 stays above the 99th percentile
    const auto total = stats.Summarise(FrameStats::Phase::Total);
    // Input and update add up to 201 in every frame, so only render varies the total: 201 + 5.4975
    // = 206.4975.
    EXPECT_NEAR(total.mean, 100.5 + 100.5 + render.mean, 1e-6);
    EXPECT_DOUBLE_EQ(stats.Summarise(FrameStats::Phase::Fixed).p99, 0.0);
}

TEST(FrameStatsTest, EmptyAndSingleFrame) {
    FrameStats stats;
    // With no frames there is nothing to rank or divide by, and the summary is zero.
    EXPECT_EQ(stats.Summarise(FrameStats::Phase::Total).p99, 0.0);
    FrameTimings t;
    t.late = 3.0;
    stats.Add(t);
    EXPECT_DOUBLE_EQ(stats.Summarise(FrameStats::Phase::Late).mean, 3.0);
    // The rank is ceil(0.99 × 1) = 1, the only frame.
    EXPECT_DOUBLE_EQ(stats.Summarise(FrameStats::Phase::Late).p99, 3.0);
}

TEST(FrameStatsTest, LongRunsKeepExactMeansAndASampledP99InBoundedMemory) {
    FrameStats stats(1000);
    for (int i = 0; i < 100000; ++i) {
        FrameTimings t;
        // Integer division gives each value 0 to 99 exactly 1000 frames, so the mean is 49.5 and
        // rank 99000 falls on the last 98.
        t.update = i / 1000;  // 0 … 99, rising through the run
        t.fixedSteps = 1;
        stats.Add(t);
    }
    EXPECT_EQ(stats.frames(), 100000);
    EXPECT_EQ(stats.fixedSteps(), 100000);
    // An exact match needs a sum over all 100000 frames; the mean of a 1000-frame sample would
    // only come close.
    EXPECT_DOUBLE_EQ(stats.Summarise(FrameStats::Phase::Update).mean, 49.5);
    // The true 99th percentile is 98; a fair sample of 1000 frames from the whole run lands within
    // a step or two (keeping only the first frames would give 0).
    EXPECT_NEAR(stats.Summarise(FrameStats::Phase::Update).p99, 98.0, 2.0);
}

TEST(RunReportTest, CountersAndStrings) {
    RunReport::SetCounter("menu.changes", 3);
    // Without an amount the counter grows by one, from 3 to 4.
    RunReport::AddCounter("menu.changes");
    // Adding to a name that does not exist yet starts from zero, so two additions give 5.
    RunReport::AddCounter("coins", 2.5);
    RunReport::AddCounter("coins", 2.5);
    RunReport::SetString("menu.last", "Start");
    RunReport::SetString("menu.last", "Game");
    EXPECT_EQ(RunReport::GetCounter("menu.changes"), 4.0);
    EXPECT_EQ(RunReport::GetCounter("coins"), 5.0);
    EXPECT_EQ(RunReport::GetCounter("missing", -1.0), -1.0);
    EXPECT_EQ(RunReport::GetString("menu.last"), "Game");
    EXPECT_EQ(RunReport::GetString("missing", "none"), "none");
    // Holds only if the shared store had no counters when the test began.
    EXPECT_EQ(RunReport::counters().size(), 2u);
    RunReport::Reset();
    EXPECT_TRUE(RunReport::counters().empty());
    EXPECT_TRUE(RunReport::strings().empty());
}

TEST(RunReportTest, JsonHoldsTheSummaryTimingsAndCounters) {
    RunReport::SetCounter("levels.won", 2);
    RunReport::SetCounter("ratio", 0.25);
    RunReport::SetString("menu.last", "GameWon");
    FrameStats stats;
    FrameTimings t;
    t.update = 2.0;
    t.fixedSteps = 3;
    stats.Add(t);
    engine::RunSummary summary;
    summary.frames = 1;
    summary.simulatedSeconds = 1.0 / 60.0;
    summary.wallSeconds = 0.5;
    summary.peakMemoryKiB = 1234;
    summary.platform = "android";
    summary.headless = true;
    summary.endReason = "frames";
    summary.seed = 7;

    const auto j = nlohmann::json::parse(RunReport::ToJson(summary, stats));
    EXPECT_EQ(j["frames"], 1);
    EXPECT_DOUBLE_EQ(j["simulatedSeconds"].get<double>(), 1.0 / 60.0);
    EXPECT_EQ(j["wallSeconds"], 0.5);
    EXPECT_EQ(j["fixedSteps"], 3);
    EXPECT_EQ(j["peakMemoryKiB"], 1234);
    EXPECT_EQ(j["platform"], "android");
    EXPECT_EQ(j["headless"], true);
    EXPECT_EQ(j["endReason"], "frames");
    EXPECT_EQ(j["seed"], 7);
    for (const char* phase : {"input", "fixed", "update", "late", "render", "total"}) {
        // Must stop the test on failure: j is const, and indexing a const JSON object with a
        // missing key is undefined.
        ASSERT_TRUE(j["cpuMsPerFrame"].contains(phase)) << phase;
        EXPECT_TRUE(j["cpuMsPerFrame"][phase]["mean"].is_number());
        EXPECT_TRUE(j["cpuMsPerFrame"][phase]["p99"].is_number());
    }
    EXPECT_EQ(j["cpuMsPerFrame"]["update"]["mean"], 2.0);
    // The type needs its own check, because the JSON library also treats 2.0 and 2 as equal.
    EXPECT_TRUE(j["counters"]["levels.won"].is_number_integer());  // whole counts stay whole
    EXPECT_EQ(j["counters"]["levels.won"], 2);
    EXPECT_EQ(j["counters"]["ratio"], 0.25);
    EXPECT_EQ(j["strings"]["menu.last"], "GameWon");
}

// The rendering section appears once a renderer drew frames: per-frame means of the counts, their
// largest values and the render phase's time; the swap time only when frames were presented.
TEST(RunReportTest, RenderingSummarisesDrawnFrames) {
    FrameStats stats;
    engine::RunSummary summary;
    EXPECT_FALSE(nlohmann::json::parse(RunReport::ToJson(summary, stats)).contains("rendering"));

    // Two frames of 1 and 3 give a mean of 2, and p99 takes rank ceil(0.99 × 2) = 2, the slower
    // one.
    for (double ms : {1.0, 3.0}) {
        FrameTimings t;
        t.render = ms;
        stats.Add(t);
    }
    RunReport::SetString("render.backend", "gl");
    // The totals are divided by this count: 11 / 2 = 5.5 draw calls and 300 / 2 = 150 triangles.
    RunReport::SetCounter("render.frames", 2);
    RunReport::SetCounter("render.drawCalls", 11);
    RunReport::SetCounter("render.triangles", 300);
    RunReport::SetCounter("render.maxDrawCalls", 6);
    RunReport::SetCounter("render.maxTriangles", 200);
    auto j = nlohmann::json::parse(RunReport::ToJson(summary, stats));
    ASSERT_TRUE(j.contains("rendering"));
    const auto& r = j["rendering"];
    EXPECT_EQ(r["backend"], "gl");
    EXPECT_EQ(r["frames"], 2);
    EXPECT_DOUBLE_EQ(r["drawCallsPerFrame"].get<double>(), 5.5);
    EXPECT_DOUBLE_EQ(r["trianglesPerFrame"].get<double>(), 150.0);
    EXPECT_EQ(r["maxDrawCalls"], 6);
    EXPECT_EQ(r["maxTriangles"], 200);
    EXPECT_DOUBLE_EQ(r["renderMsPerFrame"]["mean"].get<double>(), 2.0);
    EXPECT_DOUBLE_EQ(r["renderMsPerFrame"]["p99"].get<double>(), 3.0);
    EXPECT_FALSE(r.contains("presentMsPerFrame"));

    RunReport::SetCounter("platform.presents", 2);
    RunReport::SetCounter("platform.presentMs", 5);
    // Assigning j replaces the tree that r refers to, so the check below looks the section up
    // again.
    j = nlohmann::json::parse(RunReport::ToJson(summary, stats));
    EXPECT_DOUBLE_EQ(j["rendering"]["presentMsPerFrame"].get<double>(), 2.5);
}

}  // namespace
