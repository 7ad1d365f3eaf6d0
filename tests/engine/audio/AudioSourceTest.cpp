// Sources keep time by the game clock: delays, positions at a pitch, ends, loops, pauses, and the
// plays the device must never see.
#include "AudioTestClips.h"
#include "support/engine/TestScene.h"

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

using engine::AudioSource;

/// Frames of 1/64 s add up exactly in floats, so ends fall on known frames.
class AudioSourceTest : public testsupport::SceneTest {
protected:
    AudioSourceTest() : SceneTest({}, 1.0f / 64.0f) {}

    AudioSource* MakeSource(float clipSeconds, const char* name = "Source") {
        AudioSource* source = engine::GameObject::Create(name)->AddComponent<AudioSource>();
        // With this off, the source stays silent until a test calls Play or PlayDelayed itself,
        // which keeps the frame counts below exact.
        source->playOnAwake(false);
        source->clip(audiotest::Tone(name, clipSeconds));
        return source;
    }
    engine::AudioSystem& Audio() { return *engine::AudioSystem::Of(engine); }
};

TEST_F(AudioSourceTest, EveryEngineStartsOnTheGameTimeBackEnd) {
    EXPECT_EQ(Audio().backendName(), "gametime");
}

TEST_F(AudioSourceTest, PositionFollowsGameTimeTimesPitchAndTheSourceStopsAtTheEnd) {
    struct Case {
        float pitch;
        int framesToEnd;  // frames until the 1 s clip has ended
    };
    // The frame count is 64 divided by the pitch: at pitch 2 the 1 s clip is used up in 32 frames,
    // at pitch 0.5 in 128.
    const Case cases[] = {{1.0f, 64}, {2.0f, 32}, {0.5f, 128}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pitch);
        AudioSource* source = MakeSource(1.0f);
        source->pitch(c.pitch);
        source->Play();
        Tick(1);
        EXPECT_FLOAT_EQ(source->time(), c.pitch / 64.0f);
        // One frame has already passed and one more follows, so the source is checked on the last
        // frame before the end and again on the end itself. For 64 frames that is 1 + 62 + 1.
        Tick(c.framesToEnd - 2);
        EXPECT_TRUE(source->isPlaying());
        Tick(1);
        EXPECT_FALSE(source->isPlaying());
        // A play that has run out goes back to position 0 and does not stay at the clip's length.
        EXPECT_EQ(source->time(), 0.0f);
        engine::Object::DestroyImmediate(source->gameObject());
    }
}

TEST_F(AudioSourceTest, ADelayedPlayWaitsThenStartsFromTheBeginning) {
    AudioSource* source = MakeSource(1.0f);
    source->PlayDelayed(0.5f);
    // A source that is still waiting for its delay already counts as playing.
    EXPECT_TRUE(source->isPlaying());
    // The delay of 0.5 s is 32 frames, so frame 31 is the last one spent waiting. Frame 32 starts
    // the sound at position 0, and the 8 frames after it give 8/64 = 0.125 s.
    Tick(31);
    EXPECT_EQ(source->state(), AudioSource::State::Delayed);
    EXPECT_EQ(source->time(), 0.0f);
    Tick(1);
    EXPECT_EQ(source->state(), AudioSource::State::Playing);
    EXPECT_EQ(source->time(), 0.0f);
    Tick(8);
    EXPECT_FLOAT_EQ(source->time(), 0.125f);
}

TEST_F(AudioSourceTest, ALoopWrapsAndAPauseHoldsThePosition) {
    AudioSource* source = MakeSource(0.5f);
    source->loop(true);
    source->Play();
    Tick(40);  // 0.625 s
    EXPECT_TRUE(source->isPlaying());
    // 40 frames are 0.625 s, and one pass through the 0.5 s clip is taken off.
    EXPECT_FLOAT_EQ(source->time(), 0.125f);
    source->Pause();
    // These 30 frames must not count: after UnPause, 8 more frames lead from 0.125 to 0.25.
    Tick(30);
    EXPECT_FALSE(source->isPlaying());
    EXPECT_FLOAT_EQ(source->time(), 0.125f);
    source->UnPause();
    Tick(8);
    EXPECT_FLOAT_EQ(source->time(), 0.25f);
}

TEST_F(AudioSourceTest, WritingThePositionMovesIt) {
    AudioSource* source = MakeSource(2.0f);
    source->Play();
    source->time(1.5f);
    // 8 frames add 0.125 s to the position just written.
    Tick(8);
    EXPECT_FLOAT_EQ(source->time(), 1.625f);
    source->time(5.0f);  // clamped into the clip
    EXPECT_EQ(source->time(), 2.0f);
}

TEST_F(AudioSourceTest, PlaysTheDeviceMustNotSeeAreRefusedAndLoggedOnce) {
    struct Case {
        const char* what;
        float pitch;
        float volume;
        bool clip;
        const char* message;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // The printed form of NaN differs between platforms, so the NaN pitch row matches only the
    // part of the message after the number.
    const Case cases[] = {
        {"pitch 0", 0.0f, 1.0f, true, "pitch 0 refused"},
        {"negative pitch", -1.0f, 1.0f, true, "pitch -1 refused"},
        {"NaN pitch", nan, 1.0f, true, "refused (must be above 0)"},
        {"NaN volume", 1.0f, nan, true, "volume is not a number"},
        {"no clip", 1.0f, 1.0f, false, "no clip to play"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        AudioSource* source = MakeSource(1.0f, c.what);
        // An empty asset takes away the clip that MakeSource has set.
        if (!c.clip) source->clip({});
        source->pitch(c.pitch);
        source->volume(c.volume);
        engine::LogCapture log;
        // Two refused plays and a frame must leave one message, so a caller that retries every
        // frame does not flood the log.
        source->Play();
        source->Play();
        Tick(1);
        EXPECT_FALSE(source->isPlaying());
        EXPECT_EQ(log.Count(c.message), 1) << log.Text();
    }
}

TEST_F(AudioSourceTest, APitchChangeCountsFromThePositionReached) {
    AudioSource* source = MakeSource(2.0f);
    source->Play();
    Tick(16);  // 0.25 s at pitch 1
    source->pitch(2.0f);
    Tick(16);  // and 0.5 s more at pitch 2
    // If the new pitch were applied to the whole time since Play, the 32 frames would give 1.0
    // instead.
    EXPECT_FLOAT_EQ(source->time(), 0.75f);
}

TEST_F(AudioSourceTest, APitchMadeInvalidWhilePlayingEndsThePlay) {
    AudioSource* source = MakeSource(1.0f);
    source->Play();
    Tick(1);
    engine::LogCapture log;
    source->pitch(0.0f);
    // The pitch is checked during the play as well as at Play: after this frame the source has
    // stopped, with the same message a refused Play gives.
    Tick(1);
    EXPECT_FALSE(source->isPlaying());
    EXPECT_EQ(log.Count("pitch 0 refused"), 1) << log.Text();
}

TEST_F(AudioSourceTest, PlayOnAwakeStartsWhenEnabledAndDisablingStops) {
    engine::GameObject* go = engine::GameObject::Create("Awake");
    // Deactivated first, so the clip can be set before the component is enabled. The playOnAwake
    // setting is left at its default, which starts the sound on activation.
    go->SetActive(false);
    AudioSource* source = go->AddComponent<AudioSource>();
    source->clip(audiotest::Tone("awake", 1.0f));
    go->SetActive(true);
    EXPECT_TRUE(source->isPlaying());
    EXPECT_EQ(Audio().playingSources(), 1);
    go->SetActive(false);
    EXPECT_FALSE(source->isPlaying());
    // A disabled source is no longer counted by the system at all, not merely stopped.
    EXPECT_EQ(Audio().sourceCount(), 0);
}

}  // namespace
