/*
 * Drives the start screen's rewarded-video button through a scripted ad SDK and checks when it
 * shows, what a watched video adds to the strip, and that an unfinished or repeated request adds
 * nothing more. The tests get their menu and input from LaunchTest, make the button with
 * MakeButton, then move it along with availability changes, menu changes, clicks and frames. The
 * strip, and the sound recorder where there is one, are made before the click, because the first
 * section arrives during the click itself.
 */
#include "LaunchTestSupport.h"

#include "engine/assets/Asset.h"
#include "game/common/SoundPlayer.h"
#include "game/flow/managers/MyAB.h"
#include "game/paper/launch/KatanasRVBtn.h"

#include <string>
#include <vector>

namespace launchtest {
namespace {

/// Records the sounds played.
class SoundRecorder : public SoundPlayer {
    PC_COMPONENT(SoundRecorder)
public:
    std::vector<std::string> played;
    void PlaySound(const engine::AssetHandle& sound) override { played.push_back(sound.path); }
};

class KatanasRVBtnTest : public LaunchTest {
protected:
    KatanasRVBtn* MakeButton() {
        auto* made = engine::GameObject::Create("RVKatanas")->AddComponent<KatanasRVBtn>();
        made->sound = engine::Assets::Load<SoundEffect>("sounds/section_added.json");
        // A frame of zero length starts the component without moving game time on.
        Tick(1, 0.0f);
        return made;
    }
    bool Shown(const KatanasRVBtn* b) const { return b->gameObject()->activeSelf(); }
};

TEST_F(KatanasRVBtnTest, ShowsOnTheStartScreenWhileAVideoIsLoadedAndTheRewardIsUntaken) {
    Sdk().SetRewardedAvailable(false);
    KatanasRVBtn* button = MakeButton();
    EXPECT_FALSE(Shown(button));
    Sdk().SetRewardedAvailable(true);
    EXPECT_TRUE(Shown(button));

    menus->SetMenu(Menu::Game, 0.0f, 0.0f);
    EXPECT_FALSE(Shown(button)) << "hidden when the game starts";
    // Availability is still true here, so it drops first to make a fresh change to true happen
    // while the menu is in Game.
    Sdk().SetRewardedAvailable(false);
    Sdk().SetRewardedAvailable(true);
    EXPECT_FALSE(Shown(button)) << "a video loading during the flight is not offered";

    menus->SetMenu(Menu::Start, 0.0f, 0.0f);
    EXPECT_TRUE(Shown(button)) << "offered again on the next start screen";
}

TEST_F(KatanasRVBtnTest, AWatchedVideoAddsTenSectionsAtTheTailOneEveryTenthOfASecond) {
    Paper* paper = MakePaper(nullptr);
    paper->AddSections(2);
    auto* sounds = engine::GameObject::Create("Sounds")->AddComponent<SoundRecorder>();
    KatanasRVBtn* button = MakeButton();
    ASSERT_TRUE(Shown(button));
    // Taken before the click, which appends behind this section at once.
    PaperSection* tail = paper->paperSections.back().get();

    button->OnRVClicked();
    EXPECT_EQ(Sdk().CountCalls(sdk::AdKind::RewardedVideo, "RVKatanasAtStart"), 1);
    EXPECT_TRUE(button->RVCompleted);
    EXPECT_FALSE(Shown(button));
    EXPECT_TRUE(paper->katanasRVRoutine.IsRunning());
    EXPECT_EQ(paper->paperSections.size(), 3u) << "the first section at once";
    EXPECT_EQ(paper->paperSections[2].get()->prevSection.get(), tail) << "added behind the old tail";

    // Frames of 0.01 s: each addition comes 0.1 s after the one before, within a frame.
    std::vector<float> added{engine::Time::time};
    // The first section is already in, so its time seeds the list and the handler adds the other
    // nine, ten in all.
    paper->onPaperSectionAdded.Add(paper,
                                   [&added](PaperSection*, int) { added.push_back(engine::Time::time); });
    // 1.5 s in total; nine gaps of 0.1 s, each up to a frame late, need 0.99 s at most.
    Tick(150, 0.01f);
    ASSERT_EQ(added.size(), 10u);
    for (size_t i = 1; i < added.size(); ++i)
        EXPECT_NEAR(added[i] - added[i - 1], 0.1f, 0.0101f) << "addition " << i;
    EXPECT_EQ(paper->paperSections.size(), 12u);
    EXPECT_FALSE(paper->katanasRVRoutine.IsRunning());
    EXPECT_EQ(sounds->played, std::vector<std::string>(10, "sounds/section_added.json"));

    // The menu has not left Start since the reward, so the total must stay at one video.
    button->OnRVClicked();
    EXPECT_EQ(Sdk().CountCalls(sdk::AdKind::RewardedVideo), 1) << "one reward per start screen";
}

TEST_F(KatanasRVBtnTest, AVideoNotWatchedToTheEndChangesNothing) {
    Paper* paper = MakePaper(nullptr);
    paper->AddSections(2);
    sdk::SdkScript script;
    script.rewardedWatched = false;
    Sdk().SetScript(script);
    KatanasRVBtn* button = MakeButton();
    button->OnRVClicked();
    // Twelve frames of 0.125 s would let all ten sections in at one a frame, so an unearned reward
    // would show in the count.
    Tick(12);
    EXPECT_FALSE(button->RVCompleted);
    EXPECT_TRUE(Shown(button));
    EXPECT_EQ(paper->paperSections.size(), 2u);
}

TEST_F(KatanasRVBtnTest, ASecondClickWhileTheVideoPlaysAsksForNoSecondVideo) {
    Paper* paper = MakePaper(nullptr);
    sdk::SdkScript script;
    script.completion = sdk::SdkScript::Completion::AfterDelay;
    script.delaySeconds = 1.0f;
    Sdk().SetScript(script);
    KatanasRVBtn* button = MakeButton();
    button->OnRVClicked();
    button->OnRVClicked();
    EXPECT_EQ(Sdk().CountCalls(sdk::AdKind::RewardedVideo), 1);
    // 1.25 s, past the scripted delay of 1 s, so the video has completed.
    Tick(10);
    EXPECT_TRUE(button->RVCompleted);
    // Time for the remaining sections; the strip began empty, so a doubled reward would exceed
    // ten.
    Tick(12);
    EXPECT_EQ(paper->paperSections.size(), 10u);
}

TEST_F(KatanasRVBtnTest, WithTheStartRewardOffTheButtonStaysHidden) {
    // The iOS flag is the one that counts, since LaunchTest configures an iOS device. It is set
    // before the button starts.
    MyAB::RVAtStart_iOS = false;
    KatanasRVBtn* button = MakeButton();
    Sdk().SetRewardedAvailable(false);
    Sdk().SetRewardedAvailable(true);
    menus->SetMenu(Menu::Game, 0.0f, 0.0f);
    menus->SetMenu(Menu::Start, 0.0f, 0.0f);
    EXPECT_FALSE(Shown(button));
}

}  // namespace
}  // namespace launchtest
