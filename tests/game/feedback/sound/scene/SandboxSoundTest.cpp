// The sandbox as the program starts it, headless: the ambient bed plays from the start and keeps
// cross-fading, and the strip's added and removed sections are heard through the sound manager,
// capped to a quick run of ticks.
#include "support/game/SandboxScene.h"

#include "engine/assets/SceneManager.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/input/InputState.h"
#include "engine/platform/Application.h"
#include "engine/platform/FrameStats.h"
#include "engine/platform/LaunchOptions.h"
#include "engine/platform/RunReport.h"
#include "game/GameStartup.h"
#include "game/feedback/sound/ContinuousSound.h"
#include "game/feedback/sound/ContinuousSoundPlayer.h"
#include "game/feedback/sound/SoundManager.h"
#include "game/paper/strip/Paper.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <string>

namespace {

class SandboxSoundTest : public testsupport::SandboxScene {
protected:
    static int PlayingBeds(ContinuousSound* bed) {
        int playing = 0;
        for (const auto& player : bed->continuousSoundPlayers)
            if (player && player->audioSource() && player->audioSource()->isPlaying()) ++playing;
        return playing;
    }
};

TEST_F(SandboxSoundTest, TheAmbientBedPlaysFromTheStartAndCrossFadesOn) {
    Run(1.0f);
    ContinuousSound* bed = engine::FindObjectOfType<ContinuousSound>();
    ASSERT_NE(bed, nullptr);
    EXPECT_TRUE(bed->isPlaying);
    ASSERT_EQ(bed->continuousSoundPlayers.size(), 3u);
    EXPECT_EQ(PlayingBeds(bed), 1);
    EXPECT_EQ(engine::AudioListener::volume(), 1.0f);
    // Each 12 s bed cross-fades over 3 s into the next: two play together at some point, and
    // after 30 s one still plays.
    int most = 0;
    for (int frame = 0; frame < 60 * 30; ++frame) {
        Tick(1);
        most = std::max(most, PlayingBeds(bed));
        ASSERT_GE(PlayingBeds(bed), 1) << "silence at frame " << frame;
    }
    EXPECT_EQ(most, 2);
    EXPECT_GE(engine::RunReport::GetCounter("sound.liveSourcesPeak"), 2.0);
}

TEST_F(SandboxSoundTest, AddedSectionsAreHeardAsACappedRunOfTicks) {
    ASSERT_NE(SoundManager::instance.get(), nullptr);
    Run(1.0f);
    ASSERT_NE(Paper::main.get(), nullptr);
    const double before = engine::RunReport::GetCounter("sound.plays");
    // The debug key adds a section every frame it is held: 30 sections in half a second, heard
    // at most 12 times a second.
    engine::InputState::FeedKey(engine::KeyCode::A, true);
    Run(0.5f);
    engine::InputState::FeedKey(engine::KeyCode::A, false);
    Tick(1);
    const double played = engine::RunReport::GetCounter("sound.plays") - before;
    EXPECT_GE(played, 5.0);
    EXPECT_LE(played, 7.0);
    EXPECT_GE(engine::RunReport::GetCounter("sound.droppedByCap"), 20.0);

    // The run report sums the sound up.
    const nlohmann::json report = nlohmann::json::parse(engine::RunReport::ToJson({}, engine::FrameStats()));
    ASSERT_TRUE(report.contains("sound")) << report.dump(2);
    EXPECT_EQ(report["sound"]["plays"], engine::RunReport::GetCounter("sound.plays"));
    EXPECT_EQ(report["sound"]["droppedByCap"], engine::RunReport::GetCounter("sound.droppedByCap"));
    EXPECT_GE(report["sound"]["liveSourcesPeak"].get<double>(), 2.0);  // a tick over the ambient bed
}

TEST(SoundReport, AReportOfARunWithoutSoundHasNoSoundBlock) {
    const nlohmann::json report = nlohmann::json::parse(engine::RunReport::ToJson({}, engine::FrameStats()));
    EXPECT_FALSE(report.contains("sound"));
}

}  // namespace
