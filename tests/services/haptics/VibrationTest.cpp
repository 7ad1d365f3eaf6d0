// The vibration stand-in: what the device was asked for, with game times, and the run report's
// count by kind.
#include "support/engine/TestScene.h"

#include "engine/core/ProcessState.h"
#include "engine/core/Time.h"
#include "engine/platform/FrameStats.h"
#include "engine/platform/RunReport.h"
#include "services/haptics/Vibration.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace {

using haptics::HapticEngineCall;
using haptics::HapticKind;
using haptics::Vibration;

// Times are taken from the scene's clock, which starts at zero: three frames of 0.25 s put the
// first request at 0.75, and a fourth puts the other two at 1.0. Requests and engine calls are
// kept in separate lists, each in the order the calls were made.
TEST(Vibration, RecordsEachRequestWithItsGameTimeAndTheEngineStartAndRelease) {
    testsupport::TestScene scene;
    Vibration::InitializeHapticEngine();
    EXPECT_TRUE(Vibration::hapticEngineRunning());
    scene.Tick(3, 0.25f);
    Vibration::Haptic(HapticKind::MediumImpact);
    scene.Tick(1, 0.25f);
    Vibration::Haptic(HapticKind::HeavyImpact);
    Vibration::Haptic(HapticKind::MediumImpact);
    Vibration::ReleaseHapticEngine();
    EXPECT_FALSE(Vibration::hapticEngineRunning());

    const auto& requests = Vibration::requests();
    ASSERT_EQ(requests.size(), 3u);
    EXPECT_EQ(requests[0].kind, HapticKind::MediumImpact);
    EXPECT_FLOAT_EQ(requests[0].time, 0.75f);
    EXPECT_EQ(requests[1].kind, HapticKind::HeavyImpact);
    EXPECT_FLOAT_EQ(requests[1].time, 1.0f);
    EXPECT_EQ(Vibration::CountRequests(HapticKind::MediumImpact), 2);
    // A kind that was never requested counts as zero here, while the report below leaves it out
    // altogether.
    EXPECT_EQ(Vibration::CountRequests(HapticKind::LightImpact), 0);
    EXPECT_EQ(Vibration::TotalRequests(), 3);

    const auto& calls = Vibration::engineEvents();
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].call, HapticEngineCall::Initialize);
    EXPECT_FLOAT_EQ(calls[0].time, 0.0f);
    EXPECT_EQ(calls[1].call, HapticEngineCall::Release);
    EXPECT_FLOAT_EQ(calls[1].time, 1.0f);

    // The run report lists the requests by kind, with their total.
    const nlohmann::json report = nlohmann::json::parse(engine::RunReport::ToJson({}, engine::FrameStats()));
    // On failure the whole report is printed, and the test stops before reading inside a missing
    // block.
    ASSERT_TRUE(report.contains("haptics")) << report.dump(2);
    EXPECT_EQ(report["haptics"]["requests"]["MediumImpact"], 2);
    EXPECT_EQ(report["haptics"]["requests"]["HeavyImpact"], 1);
    EXPECT_FALSE(report["haptics"]["requests"].contains("LightImpact"));
    EXPECT_EQ(report["haptics"]["total"], 3);
}

// With nothing requested, the report leaves the block out instead of listing a total of zero.
TEST(Vibration, AReportWithoutHapticsHasNoHapticsBlock) {
    const nlohmann::json report = nlohmann::json::parse(engine::RunReport::ToJson({}, engine::FrameStats()));
    EXPECT_FALSE(report.contains("haptics"));
}

// The list is bounded but the total is not. Ten requests more than the limit force at least one
// trim, after which the list holds between half the limit and the limit, while the total still
// equals the number of calls.
TEST(Vibration, AFullRecordDropsItsOlderHalfWhileTheTotalsKeepCounting) {
    const size_t n = Vibration::kRecordLimit + 10;
    for (size_t i = 0; i < n; ++i)
        Vibration::Haptic(i == n - 1 ? HapticKind::Success : HapticKind::Selection);
    EXPECT_LE(Vibration::requests().size(), Vibration::kRecordLimit);
    EXPECT_GE(Vibration::requests().size(), Vibration::kRecordLimit / 2);
    // Only the last request is of kind Success, so finding it at the end shows that the trim
    // removed old entries and kept the newest.
    EXPECT_EQ(Vibration::requests().back().kind, HapticKind::Success);
    EXPECT_EQ(Vibration::TotalRequests(), static_cast<int64_t>(n));
}

// The record is shared by the whole process, so the reset must clear the requests, the engine
// calls, the total and the running flag together; otherwise one run's counts would carry over into
// the next.
TEST(Vibration, AProcessResetForgetsTheRecordAndStopsTheEngine) {
    Vibration::InitializeHapticEngine();
    Vibration::Haptic(HapticKind::Warning);
    engine::ProcessState::Reset();
    EXPECT_TRUE(Vibration::requests().empty());
    EXPECT_TRUE(Vibration::engineEvents().empty());
    EXPECT_EQ(Vibration::TotalRequests(), 0);
    EXPECT_FALSE(Vibration::hapticEngineRunning());
}

}  // namespace
