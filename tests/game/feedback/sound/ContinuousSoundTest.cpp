// The ambient bed: players cross-fade with fades bounded by half the shortest clip, volumes
// follow the fades, a bed of one clip keeps playing, and fades too long for a clip are reported.
#include "SoundTestScene.h"

#include "engine/core/Debug.h"
#include "engine/core/Time.h"
#include "game/feedback/sound/ContinuousSound.h"
#include "game/feedback/sound/ContinuousSoundPlayer.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using engine::AudioSource;

class ContinuousSoundTest : public soundtest::SoundSceneTest {
protected:
    /// A bed with one player per clip length (seconds), started on its first frame.
    ContinuousSound* MakeBed(const std::vector<float>& lengths, float fadeDuration, float volume = 1.0f) {
        engine::GameObject* root = engine::GameObject::Create("Ambience");
        root->SetActive(false);
        ContinuousSound* bed = root->AddComponent<ContinuousSound>();
        bed->PlayOnAwake = true;
        bed->fadeDuration = fadeDuration;
        bed->volume = volume;
        for (size_t i = 0; i < lengths.size(); ++i) {
            engine::GameObject* child = engine::GameObject::Create("Bed " + std::to_string(i));
            child->transform()->SetParent(root->transform());
            AudioSource* source = child->AddComponent<AudioSource>();
            source->playOnAwake(false);
            source->clip(soundtest::Clip("bed" + std::to_string(i), lengths[i]));
            players.push_back(child->AddComponent<ContinuousSoundPlayer>());
        }
        root->SetActive(true);
        return bed;
    }
    std::vector<ContinuousSoundPlayer*> players;
};

TEST_F(ContinuousSoundTest, ClipsOfSixAndTenSecondsCrossFadeOverThreeSeconds) {
    ContinuousSound* bed = MakeBed({6.0f, 10.0f}, 4.0f);
    Tick(1);
    ASSERT_TRUE(bed->isPlaying);
    int playing = players[0]->stop ? 1 : 0;
    ContinuousSoundPlayer* first = players[static_cast<size_t>(playing == 0 ? 0 : 1)];
    ContinuousSoundPlayer* second = players[static_cast<size_t>(playing == 0 ? 1 : 0)];
    ASSERT_FALSE(first->stop);
    ASSERT_TRUE(second->stop);
    EXPECT_EQ(first->durationFadeIN, 0.0f);
    EXPECT_EQ(first->durationFadeOUT, 3.0f);

    // Run to the cross-fade: the second player starts as the first begins to fade out, fading in
    // for exactly as long as the first fades out.
    int frames = 0;
    while (second->stop && frames < 64 * 20) {
        Tick(1);
        ++frames;
    }
    ASSERT_FALSE(second->stop);
    EXPECT_TRUE(first->isFaddingOUT);
    EXPECT_EQ(second->durationFadeIN, 3.0f);
    EXPECT_EQ(second->durationFadeOUT, 3.0f);
    const float fadeStart = engine::Time::time;
    EXPECT_NEAR(first->audioSource()->time(), first->audioSource()->clip()->length() - 3.0f, 1.0f / 32.0f);

    // Half way through, both sound at half the volume.
    Tick(96);
    EXPECT_NEAR(first->audioSource()->volume(), 0.5f, 0.02f);
    EXPECT_NEAR(second->audioSource()->volume(), 0.5f, 0.02f);
    while (!first->stop && engine::Time::time - fadeStart < 5.0f)
        Tick(1);
    EXPECT_NEAR(engine::Time::time - fadeStart, 3.0f, 2.0f / 64.0f);
    Tick(2);
    // At full volume now (a 6 s clip begins its own fade-out right away: it has no steady part).
    EXPECT_FALSE(second->stop);
    EXPECT_FALSE(second->isFaddingIN);
    EXPECT_GT(second->audioSource()->volume(), 0.98f);
}

TEST_F(ContinuousSoundTest, TheVolumeIsClampedAndThePitchFollowsTheBed) {
    ContinuousSound* bed = MakeBed({4.0f, 4.0f}, 1.0f, 1.7f);
    bed->pitch = 1.25f;
    Tick(64);
    ContinuousSoundPlayer* on = players[0]->stop ? players[1] : players[0];
    EXPECT_FLOAT_EQ(on->audioSource()->volume(), 1.0f);
    EXPECT_FLOAT_EQ(on->audioSource()->pitch(), 1.25f);
}

TEST_F(ContinuousSoundTest, ABedOfOneClipRestartsItsPlayerInsteadOfPickingFromNothing) {
    MakeBed({4.0f}, 1.0f);
    ContinuousSoundPlayer* only = players[0];
    Tick(1);
    ASSERT_FALSE(only->stop);
    // 4 s clip: fading out from 3 s, ended at 4 s, then started again fading in.
    Tick(64 * 4 + 8);
    EXPECT_FALSE(only->stop);
    EXPECT_TRUE(only->audioSource()->isPlaying());
    EXPECT_TRUE(only->isFaddingIN);
    EXPECT_LT(only->audioSource()->time(), 0.2f);
    EXPECT_LT(only->audioSource()->volume(), 0.2f);
    // And keeps doing so.
    Tick(64 * 8);
    EXPECT_TRUE(only->audioSource()->isPlaying());
}

TEST_F(ContinuousSoundTest, AFadeLongerThanHalfTheClipIsReportedAndPlaysOn) {
    MakeBed({6.0f, 6.0f}, 1.0f);
    Tick(1);
    ContinuousSoundPlayer* idle = players[0]->stop ? players[0] : players[1];
    engine::LogCapture log;
    idle->Play(4.0f, 1.0f);
    EXPECT_EQ(log.Count("EROOOOOOOORRR"), 1);
    EXPECT_FALSE(idle->stop);
    Tick(1);
    EXPECT_TRUE(idle->audioSource()->isPlaying());
}

TEST_F(ContinuousSoundTest, StopSilencesEveryPlayerAndPlayStartsAgain) {
    ContinuousSound* bed = MakeBed({5.0f, 5.0f}, 1.0f);
    Tick(10);
    bed->Stop();
    EXPECT_FALSE(bed->isPlaying);
    for (ContinuousSoundPlayer* p : players) {
        EXPECT_TRUE(p->stop);
        EXPECT_FALSE(p->audioSource()->isPlaying());
    }
    bed->Play();
    EXPECT_TRUE(bed->isPlaying);
    EXPECT_EQ((players[0]->stop ? 0 : 1) + (players[1]->stop ? 0 : 1), 1);
}

}  // namespace
