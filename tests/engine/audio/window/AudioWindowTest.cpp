// With a window open the audio system goes to the sound device on its first frame, unless the
// run is muted; either way a run without sound says so once and goes on.
#include "support/engine/TestScene.h"
#include "support/engine/VideoDriver.h"

#include "engine/audio/AudioSystem.h"
#include "engine/core/Debug.h"
#include "engine/platform/Application.h"
#include "engine/platform/GameWindow.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

class AudioWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (testsupport::AnyWindowDriver().empty())
            GTEST_SKIP() << "no SDL video driver (offscreen or dummy) can open a window here";
        driver_.emplace("SDL_VIDEODRIVER", testsupport::AnyWindowDriver());
    }

    /// The back end the audio system runs on after the first frames with a window open.
    std::string BackendWithWindow(bool mute, engine::LogCapture& log) {
        engine::LaunchOptions options = testsupport::TestWindowOptions();
        options.mute = mute;
        engine::Application::Configure(options);
        engine::GameWindow window;
        if (!window.Open(options)) {
            ADD_FAILURE() << "the window did not open";
            return "";
        }
        testsupport::TestScene scene;
        scene.Tick(3, 1.0f / 60.0f);
        return std::string(engine::AudioSystem::Of(scene.engine())->backendName());
    }

    std::optional<testsupport::EnvGuard> driver_;
};

TEST_F(AudioWindowTest, AMutedRunStaysSilentWithOneLogLine) {
    engine::LogCapture log;
    EXPECT_EQ(BackendWithWindow(true, log), "gametime");
    EXPECT_EQ(log.Count("AUDIO: sound is off (--mute); the game runs silent"), 1) << log.Text();
}

TEST_F(AudioWindowTest, AWindowedRunPlaysThroughTheDeviceOrSaysItRunsSilent) {
    engine::LogCapture log;
    const std::string backend = BackendWithWindow(false, log);
    if (backend == "openal") {
        EXPECT_TRUE(log.Contains("AUDIO: playing through OpenAL")) << log.Text();
    } else {
        EXPECT_EQ(backend, "gametime");
        EXPECT_EQ(log.Count("the game runs silent"), 1) << log.Text();
    }
}

}  // namespace
