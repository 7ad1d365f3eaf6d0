// The sound manager's plays: the per-clip cap and its records, effects and their groups, the
// camera-attached overloads, the player's sound setting, refused plays, the copies' lifetime and
// the strip's sound seam.
#include "SoundTestScene.h"

#include "engine/assets/Assets.h"
#include "engine/audio/AudioListener.h"
#include "engine/core/Debug.h"
#include "engine/core/Time.h"
#include "engine/platform/RunReport.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/common/SoundPlayer.h"
#include "game/feedback/sound/SoundEffect.h"
#include "game/flow/managers/MyConstants.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

using engine::AudioSource;
using engine::Time;
using engine::Vector3;
using soundtest::Clip;

// Calls the manager's play overloads and checks three traces of a play: the returned source, the
// record of the clip's latest start in soundAndTimes, and the run report's counters. Plays with a
// position put their copy under the manager object, while plays without one put it under the
// camera, so the tests count children in different places. Many tests write Time::time directly
// instead of running frames, which gives exact start times and keeps the copies alive for the
// checks.
class SoundManagerTest : public soundtest::SoundSceneTest {};

// A play starts at now + delay and is dropped when that is less than 1 / maxFrequency after the
// clip's recorded start. At 4 per second the period is 0.25 s: after a start at 10.0, 10.2 is
// dropped and 10.25 plays. The drop must leave the record alone, or 10.25 would be measured from
// 10.2 and dropped too. In the third case 10.3 + 0.1 = 10.4 lies before the recorded 10.5 and is
// dropped as well.
TEST_F(SoundManagerTest, TheCapDropsPlaysWithinOnePeriodOfTheLatestAcceptedOne) {
    struct Call {
        // Times are in seconds, maxFrequency in plays per second.
        float now, delay, maxFrequency;
        bool plays;
    };
    struct Case {
        const char* what;
        std::vector<Call> calls;
    };
    const Case cases[] = {
        {"4 per second: 10.2 dropped, 10.25 (equality) plays",
         {{10.0f, 0, 4, true}, {10.2f, 0, 4, false}, {10.25f, 0, 4, true}, {10.3f, 0, 4, false}}},
        {"an uncapped play with a delay records its start, 10.5",
         {{10.0f, 0.5f, 0, true}, {10.6f, 0, 4, false}, {10.75f, 0, 4, true}}},
        {"a delayed capped call is measured at its start",
         {{10.0f, 0, 4, true}, {10.0f, 0.25f, 4, true}, {10.3f, 0.2f, 4, true}, {10.3f, 0.1f, 4, false}}},
        {"a frequency of 0 or less never drops",
         {{10.0f, 0, 4, true}, {10.01f, 0, 0, true}, {10.02f, 0, -1, true}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new clip per case starts without a record, so the clock can go back to 10 without
        // meeting the previous case's starts.
        const auto clip = Clip(c.what, 0.5f);
        for (const Call& call : c.calls) {
            Time::time = call.now;
            AudioSource* source =
                manager->PlaySound(clip, Vector3::zero, 1.0f, 1.0f, call.delay, call.maxFrequency);
            EXPECT_EQ(source != nullptr, call.plays) << "at " << call.now << " delay " << call.delay;
        }
    }
    // One record per distinct clip, whatever number of plays.
    EXPECT_EQ(manager->soundAndTimes.size(), std::size(cases));
}

TEST_F(SoundManagerTest, TheRecordFollowsTheLatestPlayOfItsClipFromAnyOverload) {
    const auto clip = Clip("shared", 0.5f);
    SoundEffect effect;
    effect.Sounds.push_back({clip, 1.0f, 1.0f, 0.0f});
    Time::time = 10.0f;
    AudioSource* first = manager->PlaySound(clip, Vector3::zero);
    ASSERT_NE(first, nullptr);
    Time::time = 10.1f;
    const auto second = manager->PlaySound(&effect, Vector3::zero, 1.0f, 1.0f, 0.2f);
    ASSERT_EQ(second.size(), 1u);
    // The second play overwrites the clip's record instead of adding one, although it came through
    // an effect.
    ASSERT_EQ(manager->soundAndTimes.size(), 1u);
    const AudioSourceAndTime& record = manager->soundAndTimes[0];
    EXPECT_EQ(record.audioSource.get(), second[0]);
    EXPECT_EQ(record.audioClip.get(), clip.get());
    // The start is recorded, not the moment of the call: 10.1 + 0.2.
    EXPECT_FLOAT_EQ(record.time, 10.3f);
}

TEST_F(SoundManagerTest, GroupsMultiplyVolumeAndPitchAndAddDelays) {
    SoundEffect effect;
    // The group holds volume 0.5, pitch 1.2 and delay 0.1. With the call's own values that makes
    // 0.5 * 0.8 = 0.4, 1.2 * 1.5 = 1.8 and a start at 4 + 0.1 + 0.2 = 4.3.
    effect.Sounds.push_back({Clip("group", 1.0f), 0.5f, 1.2f, 0.1f});
    Time::time = 4.0f;
    const auto sources = manager->PlaySound(&effect, {5.0f, 0.0f, 0.0f}, 0.8f, 1.5f, 0.2f);
    ASSERT_EQ(sources.size(), 1u);
    AudioSource* s = sources[0];
    ASSERT_NE(s, nullptr);
    EXPECT_FLOAT_EQ(s->volume(), 0.4f);
    EXPECT_FLOAT_EQ(s->pitch(), 1.8f);
    EXPECT_EQ(s->state(), AudioSource::State::Delayed);
    EXPECT_FLOAT_EQ(manager->soundAndTimes[0].time, 4.3f);
    EXPECT_FALSE(s->playOnAwake());
    EXPECT_EQ(s->gameObject()->name(), "SoundPlayer_group");
    EXPECT_EQ(s->transform()->parent(), managerObject->transform());
    EXPECT_EQ(s->transform()->position(), Vector3(5.0f, 0.0f, 0.0f));
}

TEST_F(SoundManagerTest, ThreeGroupsGiveThreeSlotsInOrderAndACappedOneLeavesItsSlotEmpty) {
    const auto a = Clip("a", 0.5f), b = Clip("b", 0.5f), c = Clip("c", 0.5f);
    SoundEffect effect;
    effect.Sounds = {{a}, {b}, {c}};
    Time::time = 10.0f;
    // This gives b a start at 10.0. The effect follows 0.1 s later with a period of 0.25 s, so b
    // is dropped, while a and c have no record yet and play.
    ASSERT_NE(manager->PlaySound(b, Vector3::zero), nullptr);
    Time::time = 10.1f;
    const auto slots = manager->PlaySound(&effect, Vector3::zero, 1.0f, 1.0f, 0.0f, 4.0f);
    ASSERT_EQ(slots.size(), 3u);
    ASSERT_NE(slots[0], nullptr);
    // The null keeps the place of the dropped group, so a slot's index still matches the index of
    // its group.
    EXPECT_EQ(slots[1], nullptr);
    ASSERT_NE(slots[2], nullptr);
    EXPECT_EQ(slots[0]->clip().get(), a.get());
    EXPECT_EQ(slots[2]->clip().get(), c.get());
    EXPECT_EQ(engine::RunReport::GetCounter("sound.droppedByCap"), 1.0);
    // The three are the single play of b and the effect's a and c. Both counts are compared as
    // absolute values, so the counters must stand at 0 when the test starts.
    EXPECT_EQ(engine::RunReport::GetCounter("sound.plays"), 3.0);
}

TEST_F(SoundManagerTest, AnEffectWithoutGroupsOrNoEffectPlaysNothing) {
    SoundEffect empty;
    EXPECT_TRUE(manager->PlaySound(&empty, Vector3::zero).empty());
    EXPECT_TRUE(manager->PlaySound(&empty).empty());
    // The cast selects the effect overload for a null pointer. The result is an empty list, not a
    // list of null slots.
    EXPECT_TRUE(manager->PlaySound(static_cast<const SoundEffect*>(nullptr)).empty());
    EXPECT_EQ(Copies(), 0);
}

TEST_F(SoundManagerTest, WithSoundSwitchedOffNothingPlaysAndNoRecordChanges) {
    const auto clip = Clip("off", 0.5f);
    SoundEffect effect;
    effect.Sounds = {{clip}, {clip}};
    Time::time = 1.0f;
    // Played while sound is still on, to leave a record that the refused plays below could wrongly
    // change.
    ASSERT_NE(manager->PlaySound(clip, Vector3::zero), nullptr);
    // Written straight to the preferences, past soundEnable, so the manager has to consult the
    // stored flag when it plays.
    engine::PlayerPrefs::SetInt(MyConstants::PlayerPrefNames::soundDisable, 1);
    Time::time = 2.0f;
    EXPECT_EQ(manager->PlaySound(clip), nullptr);
    EXPECT_EQ(manager->PlaySound(clip, Vector3::zero, 1.0f, 1.0f, 0.0f, 4.0f), nullptr);
    const auto slots = manager->PlaySound(&effect);
    // A refused effect still returns one slot per group, both of them null here.
    ASSERT_EQ(slots.size(), 2u);
    EXPECT_EQ(slots[0], nullptr);
    EXPECT_EQ(slots[1], nullptr);
    ASSERT_EQ(manager->soundAndTimes.size(), 1u);
    EXPECT_FLOAT_EQ(manager->soundAndTimes[0].time, 1.0f);
    EXPECT_EQ(Copies(), 1);
}

TEST_F(SoundManagerTest, SwitchingSoundSetsTheStoredFlagAndTheListenerVolumeAtOnce) {
    manager->soundEnable(false);
    // The stored flag is inverted: 1 means off.
    EXPECT_EQ(engine::PlayerPrefs::GetInt("soundDisable"), 1);
    EXPECT_FALSE(manager->soundEnable());
    EXPECT_EQ(engine::AudioListener::volume(), 0.0f);
    manager->soundEnable(true);
    EXPECT_EQ(engine::PlayerPrefs::GetInt("soundDisable"), 0);
    EXPECT_TRUE(manager->soundEnable());
    EXPECT_EQ(engine::AudioListener::volume(), 1.0f);
}

TEST_F(SoundManagerTest, AManagerWakingWithSoundOffMutesTheListener) {
    engine::PlayerPrefs::SetInt("soundDisable", 1);
    // The object is active, so the component wakes inside AddComponent and the listener can be
    // checked without running a frame.
    engine::GameObject::Create("Second")->AddComponent<SoundManager>();
    EXPECT_EQ(engine::AudioListener::volume(), 0.0f);
    // Waking a second manager takes the shared instance away from the first.
    EXPECT_NE(SoundManager::instance.get(), manager);
}

TEST_F(SoundManagerTest, PlaysWithoutAPositionStartAtTheCameraAndFollowIt) {
    SoundEffect effect;
    effect.Sounds = {{Clip("cam", 1.0f)}};
    const auto sources = manager->PlaySound(&effect);
    ASSERT_EQ(sources.size(), 1u);
    ASSERT_NE(sources[0], nullptr);
    EXPECT_EQ(sources[0]->transform()->parent(), camera->transform());
    EXPECT_EQ(sources[0]->transform()->position(), Vector3(1.0f, 2.0f, 3.0f));
    AudioSource* single = manager->PlaySound(Clip("cam2", 1.0f));
    ASSERT_NE(single, nullptr);
    EXPECT_EQ(single->transform()->parent(), camera->transform());
    // No frame runs after the move: the copy follows because it is a child of the camera.
    camera->transform()->position({0.0f, 0.0f, 10.0f});
    EXPECT_EQ(single->transform()->position(), Vector3(0.0f, 0.0f, 10.0f));
}

TEST_F(SoundManagerTest, PlaysThatWouldReachTheDeviceBrokenAreRefusedWithoutARecord) {
    struct Case {
        const char* what;
        float pitch, volume;
        const char* message;
    };
    const Case cases[] = {
        {"pitch 0 (a rising series that starts at 0)", 0.0f, 1.0f, "pitch 0 is not above 0"},
        {"negative pitch", -0.5f, 1.0f, "pitch -0.5 is not above 0"},
        {"NaN volume", 1.0f, std::numeric_limits<float>::quiet_NaN(), "volume is not a number"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        engine::LogCapture log;
        const auto clip = Clip(c.what, 0.5f);
        EXPECT_EQ(manager->PlaySound(clip, Vector3::zero, c.volume, c.pitch), nullptr);
        // The same refused play is made twice, yet the log may hold its message only once. The
        // capture and the clip are new in each case, so the count starts at 0.
        EXPECT_EQ(manager->PlaySound(clip, Vector3::zero, c.volume, c.pitch), nullptr);
        EXPECT_EQ(log.Count(c.message), 1) << log.Text();
    }
    engine::LogCapture log;
    // An asset that holds no clip is refused too, with its own message.
    EXPECT_EQ(manager->PlaySound(engine::Asset<engine::AudioClip>(), Vector3::zero), nullptr);
    EXPECT_TRUE(log.Contains("no clip")) << log.Text();
    EXPECT_TRUE(manager->soundAndTimes.empty());
    EXPECT_EQ(Copies(), 0);
}

TEST_F(SoundManagerTest, ACopyLivesForTheClipLengthPlusItsDelayOfGameTime) {
    // 0.5 s clip, 0.25 s delay, played at pitch 2 (the length counts whatever the pitch):
    // the copy goes at the end of the frame that reaches 0.75 s, frame 48.
    AudioSource* source = manager->PlaySound(Clip("life", 0.5f), Vector3::zero, 1.0f, 2.0f, 0.25f);
    ASSERT_NE(source, nullptr);
    engine::Ref<engine::GameObject> copy(source->gameObject());
    Tick(16);
    EXPECT_EQ(source->state(), AudioSource::State::Playing);  // the delay is over
    // 16 + 31 = 47 frames make about 0.734 s, one frame short of the end.
    Tick(31);
    // The source is part of the copy, so reading it on the next line needs the copy to be alive.
    ASSERT_TRUE(copy);
    EXPECT_FALSE(source->isPlaying());  // at pitch 2 the clip itself ended at 0.5 s
    // Frame 48 reaches 48 / 64 = 0.75 s exactly. From here on the source pointer is dangling.
    Tick(1);
    EXPECT_FALSE(copy);
    EXPECT_EQ(Copies(), 0);
}

TEST_F(SoundManagerTest, TheStripsSoundSeamPlaysEffectsAndClipsBesideTheCamera) {
    EXPECT_EQ(SoundPlayer::instance.get(), manager);
    auto effect = std::make_shared<SoundEffect>();
    effect->Sounds = {{Clip("seam", 0.5f)}};
    SoundPlayer::instance->PlaySound(engine::Asset<SoundEffect>("sounds/seam.json", effect).ToHandle());
    SoundPlayer::instance->PlaySound(Clip("seamclip", 0.5f).ToHandle());
    // One child for the effect's single group and one for the clip.
    EXPECT_EQ(camera->transform()->childCount(), 2);
}

TEST_F(SoundManagerTest, TestSoundPlaysTheEffectOrSaysWhyNot) {
    SoundEffect effect;
    effect.Sounds = {{Clip("try", 0.5f)}};
    effect.TestSound();
    EXPECT_EQ(camera->transform()->childCount(), 1);
    // Takes effect at once, so the next TestSound finds no manager. The fixture's manager and
    // template pointers are stale afterwards.
    engine::Object::DestroyImmediate(managerObject);
    engine::LogCapture log;
    effect.TestSound();
    EXPECT_TRUE(log.Contains("Can't find SoundManager to test this SoundEffect")) << log.Text();
}

// A plain TEST without the scene fixture, so no game is running when the effect is tried.
TEST(SoundEffectOutsideTheGame, TestSoundSaysItCannotTestInEditMode) {
    SoundEffect effect;
    engine::LogCapture log;
    effect.TestSound();
    EXPECT_TRUE(log.Contains("Can't test SoundEffects in edit mode")) << log.Text();
}

TEST_F(SoundManagerTest, ShippedEffectsLoadWithTheirClips) {
    for (const char* path :
         {"sounds/slice_1.json", "sounds/slice_2.json", "sounds/slice_3.json", "sounds/slice_box.json",
          "sounds/pickup.json", "sounds/section_added.json", "sounds/strip_cut.json", "sounds/spike.json",
          "sounds/splash.json", "sounds/gate_bonus.json", "sounds/gate_malus.json", "sounds/coin.json",
          "sounds/button.json", "sounds/win.json", "sounds/lose.json", "sounds/revive.json",
          "sounds/cube_detach.json", "sounds/door.json", "sounds/key.json"}) {
        SCOPED_TRACE(path);
        const auto effect = engine::Assets::Load<SoundEffect>(path);
        // Stops the test, since the lines below dereference the effect; the trace names the file
        // that failed.
        ASSERT_TRUE(effect);
        ASSERT_FALSE(effect->Sounds.empty());
        for (const SoundGroup& group : effect->Sounds)
            EXPECT_TRUE(group.sound);
        // Compares slots with groups. Null slots count as well, so this alone doesn't show that a
        // group was heard.
        EXPECT_EQ(manager->PlaySound(effect.get(), Vector3::zero).size(), effect->Sounds.size());
    }
}

}  // namespace
