/*
 * Checks how a reviver rebuilds the strip from the length kept in Paper::paperSizeBeforeGameOver,
 * and when it lets that strip go. The rounding is tested alone through SectionCount; the other
 * tests run a reviver in a scene. There the stored size and the variant are set before
 * MakeReviver, whose single frame starts the reviver and does the rebuild.
 */
#include "LaunchTestSupport.h"

#include "game/flow/managers/MyAB.h"
#include "game/paper/launch/Reviver.h"

namespace launchtest {
namespace {

TEST(ReviverSectionCount, RoundsHalvesToEvenWithTheVariantsMinimum) {
    struct Case {
        float lenght;
        bool paperAB;
        int sections;
    };
    // The length is divided by 0.1, rounded, then raised to a minimum of 1, or 8 with the variant:
    // 0.74 gives 7.4, then 7, then 8, while 0.86 gives 8.6, then 9. Zero and negative lengths end
    // at the minimum.
    const Case cases[] = {
        {0.95f, false, 10},  // 9.5 rounds to the even 10
        {0.25f, false, 2},   // 2.5 rounds to the even 2
        {0.05f, false, 1},  {0.05f, true, 8}, {0.0f, false, 1},  {0.0f, true, 8},
        {0.74f, true, 8},   {0.86f, true, 9}, {3.0f, false, 30}, {-2.0f, false, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(engine::Fmt("{} with the paper variant {}", c.lenght, c.paperAB));
        EXPECT_EQ(Reviver::SectionCount(c.lenght, 0.1f, c.paperAB), c.sections);
    }
}

class ReviverTest : public LaunchTest {
protected:
    /// A reviver with a strip of `sections` sections among its children, as the level manager's
    /// revive leaves the game: in Game, the input locked by the end of the last run.
    Reviver* MakeReviver(int sections) {
        menus->SetMenu(Menu::Game, 0.0f, 0.0f);
        // An endless lock cannot run out by itself, so controls found unlocked later were unlocked
        // by the reviver.
        input->LockControls(engine::Mathf::Infinity);
        engine::GameObject* go = engine::GameObject::Create("Revive");
        engine::GameObject* holder = engine::GameObject::Create("Holder");
        holder->transform()->SetParent(go->transform(), false);
        paper = MakePaper(holder->transform());
        // The strip is filled before the reviver exists, so the reviver meets it with this many
        // sections.
        paper->AddSections(sections);
        auto* reviver = go->AddComponent<Reviver>();
        Tick();
        return reviver;
    }
    Paper* paper = nullptr;
};

TEST_F(ReviverTest, RebuildsTheStripToTheLastRunsLengthAndStartsItsFlight) {
    Paper::paperSizeBeforeGameOver = {0.5f, 0.02f, 0.95f};
    // Starting from 3 sections shows that the rebuild sets the count to 10 and does not add 10 to
    // what is there.
    Reviver* reviver = MakeReviver(3);
    EXPECT_EQ(reviver->paper.get(), paper);
    EXPECT_EQ(paper->paperSections.size(), 10u);
    EXPECT_FALSE(input->controlsLocked());
    EXPECT_TRUE(paper->flightController->isPlaying);
    EXPECT_TRUE(CameraTracks(paper->head->transform()));
    EXPECT_EQ(camera->profile.path(), firstProfile.path());
    EXPECT_NE(paper->transform()->parent(), nullptr) << "held until the first hold";
}

TEST_F(ReviverTest, TheMinimumFollowsThePaperVariant) {
    Paper::paperSizeBeforeGameOver = {0.5f, 0.02f, 0.05f};
    // The iOS flag applies because LaunchTest configures an iOS device.
    MyAB::PaperAB_iOS = true;
    MakeReviver(0);
    EXPECT_EQ(paper->paperSections.size(), 8u);
}

TEST_F(ReviverTest, LetsTheStripGoOnAHoldOnlyAfterMoreThanASecond) {
    Paper::paperSizeBeforeGameOver = {0.5f, 0.02f, 1.0f};
    Reviver* reviver = MakeReviver(0);
    engine::Transform* holder = paper->transform()->parent();
    // Held from the start, so the menu time alone decides when the strip goes.
    Finger(true);
    TickUntilMenuTime(1.0f);
    EXPECT_FLOAT_EQ(menus->menuTime(), 1.0f);
    // The limit is strict: at exactly 1.0 s the strip is still held, and the next frame, at 1.125
    // s, frees it.
    EXPECT_FALSE(reviver->released);
    EXPECT_EQ(paper->transform()->parent(), holder);
    Tick();
    EXPECT_TRUE(reviver->released);
    EXPECT_EQ(paper->transform()->parent(), nullptr);
}

TEST_F(ReviverTest, WithoutAStripAmongItsChildrenNothingHappens) {
    menus->SetMenu(Menu::Game, 0.0f, 0.0f);
    input->LockControls(engine::Mathf::Infinity);
    auto* reviver = engine::GameObject::Create("Revive")->AddComponent<Reviver>();
    Finger(true);
    // 2.5 s of holding, well past the one-second limit, so the missing strip is what prevents a
    // release.
    Tick(20);
    EXPECT_FALSE(reviver->paper);
    EXPECT_FALSE(reviver->released);
    EXPECT_TRUE(input->controlsLocked());
}

}  // namespace
}  // namespace launchtest
