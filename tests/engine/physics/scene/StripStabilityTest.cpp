#include "support/engine/TestScene.h"
#include "tests/engine/physics/scene/StripScenario.h"

#include "engine/core/Time.h"

#include <gtest/gtest.h>

#include <cstdio>

using namespace engine;

namespace {

// A strip of 100 sections of 0.1 hangs, is pulled and is whipped for ten simulated seconds with
// the world's own tuning: it stays finite, the mean joint gap stays under 3% of a section and the
// largest under 10%, in every step of every phase.
TEST(StripStabilityTest, HundredSectionsHoldTogetherForTenSeconds) {
    testsupport::TestScene scene;
    Time::fixedDeltaTime = 0.02f;
    strip_scenario::StripScenario strip;
    strip.Build();
    int frames = 0;
    while (!strip.done() && frames < 2000) {
        scene.Tick(1, 1.0f / 60.0f);
        ++frames;
    }
    ASSERT_TRUE(strip.done());
    EXPECT_TRUE(strip.finite());
    const float length = strip.sectionLength();
    const char* names[3] = {"hang", "pull", "whip"};
    for (int i = 0; i < 3; ++i) {
        const strip_scenario::PhaseGaps& p = strip.phase(i);
        std::printf("%s: worst mean gap %.3f mm, largest gap %.3f mm over %d steps\n", names[i],
                    p.worstMean * 1000, p.worstMax * 1000, p.steps);
        EXPECT_GT(p.steps, 100) << names[i];
        EXPECT_LT(p.worstMean, 0.03 * length) << names[i];
        EXPECT_LT(p.worstMax, 0.10 * length) << names[i];
    }
    // The head really went places: about 10 m up during the pull, the strip trailing below it (swung
    // sideways, never longer than itself).
    EXPECT_GT(strip.headHeightAfterPull(), 8.0f);
    const float drop = strip.headHeightAfterPull() - strip.tailHeightAfterPull();
    EXPECT_GT(drop, 0.5f * 100 * length);
    EXPECT_LT(drop, 1.01f * 100 * length);
}

}  // namespace
