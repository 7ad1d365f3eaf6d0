#pragma once

#include "support/game/GameSceneTest.h"

#include "engine/core/Time.h"
#include "engine/platform/Application.h"
#include "engine/platform/LaunchOptions.h"

#include <algorithm>

namespace testsupport {

/// A game scene whose clock tests move to given times, on a chosen device profile.
class FeedbackTest : public GameSceneTest {
protected:
    explicit FeedbackTest(SceneSystems systems = {}, float frameSeconds = 1.0f / 60.0f)
        : GameSceneTest(systems, frameSeconds) {}

    static void UsePlatform(engine::DeviceProfile profile) {
        engine::LaunchOptions options;
        options.headless = true;
        options.platform = profile;
        engine::Application::Configure(options);
    }
    /// Runs frames of at most 0.25 s until the game clock reads `seconds` (it lands exactly on
    /// times that float holds exactly, such as 5.25).
    void AdvanceTo(float seconds) {
        while (engine::Time::time < seconds)
            Tick(1, std::min(0.25f, seconds - engine::Time::time));
    }
    /// Runs frames of `frame` seconds for `seconds` seconds.
    void RunFor(float seconds, float frame = 1.0f / 60.0f) {
        const float end = engine::Time::time + seconds;
        while (engine::Time::time < end - frame * 0.5f)
            Tick(1, frame);
    }
};

}  // namespace testsupport
