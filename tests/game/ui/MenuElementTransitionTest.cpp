// How an element enters and leaves with the menus: from where, to which pose, with whose
// timings, and when it counts as shown or hidden.
#include "MenuElementTestSupport.h"

#include "engine/core/Debug.h"
#include "engine/tween/Tweens.h"

using namespace menutest;

namespace {

TEST_F(MenuElementTest, ShowsFromItsStartPoseWhenItsMenuStarts) {
    MakeManager();
    MenuElement* e = MakeElement({Used(MenuType::START), Unused(MenuType::GAME)});
    EXPECT_FLOAT_EQ(X(e), -100.0f);  // woken into the start pose of the current menu
    EXPECT_FLOAT_EQ(Alpha(e), 0.0f);
    EXPECT_EQ(e->currentAnimationState, AnimationState::HIDDEN);
    EXPECT_EQ(e->currentMenuElementState, MenuElementState::START);

    Tick(2);  // the manager's first change, then half of the one-second show
    EXPECT_EQ(e->currentAnimationState, AnimationState::SHOWING);
    EXPECT_EQ(e->currentMenuElementState, MenuElementState::IDLE);
    EXPECT_NEAR(X(e), -50.0f, 1e-3f);
    EXPECT_NEAR(Alpha(e), 0.5f, 1e-4f);
    Tick(2);
    EXPECT_EQ(e->currentAnimationState, AnimationState::SHOWN);
    EXPECT_TRUE(e->dontGoToStart);
    EXPECT_FLOAT_EQ(X(e), 0.0f);
    EXPECT_FLOAT_EQ(Alpha(e), 1.0f);
}

// The menu's own show and hide delays come with the change event and add to the element's.
TEST_F(MenuElementTest, TheMenusDelaysAddToTheElementsOwn) {
    MakeManager();
    MenuDelay start(manager, MenuType::START);
    start.showDelay = 0.25f;
    MenuDelay game(manager, MenuType::GAME);
    game.hideDelay = 0.5f;
    manager->menuDelays = {start, game};
    MenuSetting used = Used(MenuType::START);
    used.delayShowPosition = 0.25f;
    MenuElement* e = MakeElement({used, Unused(MenuType::GAME)});
    Tick(2);  // half a second of delay in all
    EXPECT_FLOAT_EQ(X(e), -100.0f);
    EXPECT_NEAR(Alpha(e), 0.25f, 1e-4f);  // alpha only waits for the menu's quarter second
    Tick(4);
    ASSERT_EQ(e->currentAnimationState, AnimationState::SHOWN);

    manager->SetMenuType(MenuType::GAME);  // hides with GAME's hide delay, the type entered
    Tick(2);
    EXPECT_FLOAT_EQ(X(e), 0.0f);
    Tick(1);
    EXPECT_NEAR(X(e), 25.0f, 1e-3f);
}

TEST_F(MenuElementTest, UsedInBothMenusMovesFromOneIdlePoseToTheNextWithTheNewMenusTimings) {
    MakeManager();
    MenuSetting game = Used(MenuType::GAME, 2.0f);
    game.startRectData = At(-500);
    game.idleRectData = At(200);
    MenuElement* e = MakeElement({Used(MenuType::START), game, Unused(MenuType::GAME_BONUS)});
    Tick(4);
    ASSERT_EQ(e->currentAnimationState, AnimationState::SHOWN);

    manager->SetMenuType(MenuType::GAME);
    Tick(4);  // halfway through GAME's two seconds, and never through its start pose at -500
    EXPECT_NEAR(X(e), 100.0f, 1e-3f);
    EXPECT_EQ(e->currentAnimationState, AnimationState::SHOWING);
    Tick(4);
    EXPECT_FLOAT_EQ(X(e), 200.0f);
    EXPECT_EQ(e->currentAnimationState, AnimationState::SHOWN);
}

// Leaving a menu during the element's entrance sends it back out the way it came (its start
// pose), unless it had been fully shown: then it leaves to its end pose. Both with the hide
// timings of the menu left (half a second here, against a one-second show).
TEST_F(MenuElementTest, LeavingDuringTheEntranceReturnsToTheStartPoseElseGoesToTheEnd) {
    struct Case {
        int framesShown;
        float expectedX;
        MenuElementState expectedPose;
    };
    for (const Case c : {Case{2, -100.0f, MenuElementState::START}, Case{4, 100.0f, MenuElementState::END}}) {
        SCOPED_TRACE(c.framesShown);
        MakeManager();
        MenuSetting start = Used(MenuType::START);
        for (float* d : {&start.durationHidePosition, &start.durationHideRotation, &start.durationHideSize,
                         &start.durationHideScale, &start.durationHideAlpha})
            *d = 0.5f;
        MenuElement* e = MakeElement({start, Unused(MenuType::GAME)});
        Tick(c.framesShown);

        manager->SetMenuType(MenuType::GAME);
        EXPECT_EQ(e->currentAnimationState, AnimationState::HIDING);
        EXPECT_EQ(e->currentMenuElementState, c.expectedPose);
        Tick(1);
        EXPECT_EQ(e->currentAnimationState, AnimationState::HIDING);
        Tick(1);
        EXPECT_FLOAT_EQ(X(e), c.expectedX);
        EXPECT_FLOAT_EQ(Alpha(e), 0.0f);
        EXPECT_EQ(e->currentAnimationState, AnimationState::HIDDEN);
        engine::GameObject::DestroyImmediate(e->gameObject());
        engine::GameObject::DestroyImmediate(manager->gameObject());
    }
}

TEST_F(MenuElementTest, BecomesShownOnlyWhenTheLastOfItsTweensCompletes) {
    MakeManager();
    MenuSetting start = Used(MenuType::START, 0.5f);
    start.durationShowPosition = 1.2f;
    MenuElement* e = MakeElement({start, Unused(MenuType::GAME)});
    Tick(2);  // alpha, size, scale and rotation are done after 0.5 s
    EXPECT_FLOAT_EQ(Alpha(e), 1.0f);
    EXPECT_EQ(e->currentAnimationState, AnimationState::SHOWING);
    Tick(2);
    EXPECT_EQ(e->currentAnimationState, AnimationState::SHOWING);
    EXPECT_FALSE(e->dontGoToStart);
    Tick(1);  // 1.25 s: the position tweens complete
    EXPECT_FLOAT_EQ(X(e), 0.0f);
    EXPECT_EQ(e->currentAnimationState, AnimationState::SHOWN);
    EXPECT_TRUE(e->dontGoToStart);
}

// A show with every duration and delay at 0 writes the idle pose at once and starts no tween,
// so no completion ever reports: the element stays SHOWING, and leaving the menu then sends it
// back to its start pose as an interrupted entrance.
TEST_F(MenuElementTest, AZeroDurationShowAppliesTheIdlePoseAtOnceAndStaysShowing) {
    MakeManager();
    MenuSetting start = Used(MenuType::START, 0.0f);
    MenuElement* e = MakeElement({start, Unused(MenuType::GAME)});
    Tick(1);
    EXPECT_FLOAT_EQ(X(e), 0.0f);
    EXPECT_FLOAT_EQ(Alpha(e), 1.0f);
    EXPECT_FALSE(engine::Tweens::IsTweening(e));
    Tick(8);
    EXPECT_EQ(e->currentAnimationState, AnimationState::SHOWING);
    EXPECT_FALSE(e->dontGoToStart);

    manager->SetMenuType(MenuType::GAME);
    EXPECT_EQ(e->currentMenuElementState, MenuElementState::START);
    EXPECT_FLOAT_EQ(X(e), -100.0f);  // START's hide timings are 0 too
}

// Hide(-1000) (the ending's key counter) starts every hide tween at once, skipping the two
// seconds of configured hide delay; Hide(0) waits for them.
TEST_F(MenuElementTest, HideWithAHugeNegativeDelayStartsAtOnce) {
    struct Case {
        float additionalDelay;
        bool movesInTheFirstFrame;
    };
    for (const Case c : {Case{-1000.0f, true}, Case{0.0f, false}}) {
        SCOPED_TRACE(c.additionalDelay);
        MakeManager();
        MenuSetting start = Used(MenuType::START);
        for (float* d : {&start.delayHidePosition, &start.delayHideRotation, &start.delayHideSize,
                         &start.delayHideScale, &start.delayHideAlpha})
            *d = 2.0f;
        MenuElement* e = MakeElement({start, Unused(MenuType::GAME)});
        Tick(4);
        ASSERT_EQ(e->currentAnimationState, AnimationState::SHOWN);

        e->Hide(c.additionalDelay);
        EXPECT_EQ(e->currentAnimationState, AnimationState::HIDING);
        EXPECT_EQ(e->currentMenuElementState, MenuElementState::END);
        Tick(1);
        if (c.movesInTheFirstFrame) {
            EXPECT_NEAR(X(e), 25.0f, 1e-3f);
            EXPECT_NEAR(Alpha(e), 0.75f, 1e-4f);
            Tick(3);
            EXPECT_FLOAT_EQ(X(e), 100.0f);
            EXPECT_EQ(e->currentAnimationState, AnimationState::HIDDEN);
        } else {
            EXPECT_FLOAT_EQ(X(e), 0.0f);
            EXPECT_FLOAT_EQ(Alpha(e), 1.0f);
            Tick(11);
            EXPECT_EQ(e->currentAnimationState, AnimationState::HIDDEN);
        }
        engine::GameObject::DestroyImmediate(e->gameObject());
        engine::GameObject::DestroyImmediate(manager->gameObject());
    }
}

// A pose written at once must stay written: the tween that was running towards another pose
// is killed, not left to carry the element away again.
TEST_F(MenuElementTest, AnInstantPoseKillsTheTweenRunningOnTheSameProperty) {
    struct Case {
        const char* what;
        void (*go)(MenuElement*);
        float expectedX;
        float expectedAlpha;
        AnimationState expectedState;
    };
    const Case cases[] = {
        {"instant start pose during the show",
         [](MenuElement* e) { e->GoToStart(MenuType::START, AnimationRequest::INSTANT, 0.0f); }, -100.0f,
         0.0f, AnimationState::HIDDEN},
        {"instant end pose during the show",
         [](MenuElement* e) { e->GoToEnd(MenuType::START, AnimationRequest::INSTANT, 0.0f); }, 100.0f, 0.0f,
         AnimationState::HIDDEN},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MakeManager();
        MenuElement* e = MakeElement({Used(MenuType::START), Unused(MenuType::GAME)});
        Tick(2);
        ASSERT_EQ(e->currentAnimationState, AnimationState::SHOWING);

        c.go(e);
        EXPECT_FLOAT_EQ(X(e), c.expectedX);
        Tick(6);
        EXPECT_FLOAT_EQ(X(e), c.expectedX);
        EXPECT_FLOAT_EQ(Alpha(e), c.expectedAlpha);
        EXPECT_EQ(e->currentAnimationState, c.expectedState);
        EXPECT_FALSE(engine::Tweens::IsTweening(e));
        engine::GameObject::DestroyImmediate(e->gameObject());
        engine::GameObject::DestroyImmediate(manager->gameObject());
    }
}

TEST_F(MenuElementTest, AnInstantIdlePoseDuringAHideIsShownAndStays) {
    MakeManager();
    MenuElement* e = MakeElement({Used(MenuType::START), Unused(MenuType::GAME)});
    Tick(4);
    manager->SetMenuType(MenuType::GAME);
    Tick(2);
    ASSERT_EQ(e->currentAnimationState, AnimationState::HIDING);

    e->GoToIdle(MenuType::START, AnimationRequest::INSTANT, 0.0f);
    EXPECT_EQ(e->currentAnimationState, AnimationState::SHOWN);
    Tick(6);
    EXPECT_FLOAT_EQ(X(e), 0.0f);
    EXPECT_FLOAT_EQ(Alpha(e), 1.0f);
    EXPECT_EQ(e->currentAnimationState, AnimationState::SHOWN);
}

TEST_F(MenuElementTest, TheCanvasGroupSwitchesOfAPoseApplyAtOnce) {
    MakeManager();
    MenuSetting start = Used(MenuType::START);
    start.startCanvasGroupData.Interactable = false;
    start.startCanvasGroupData.BlockRaycasts = false;
    start.idleCanvasGroupData.IgnoreParentGroups = true;
    MenuElement* e = MakeElement({start, Unused(MenuType::GAME)});
    EXPECT_FALSE(e->canvasGroup->interactable());
    EXPECT_FALSE(e->canvasGroup->blocksRaycasts());
    Tick(1);  // the show has only begun, but the idle switches are in force
    EXPECT_TRUE(e->canvasGroup->interactable());
    EXPECT_TRUE(e->canvasGroup->blocksRaycasts());
    EXPECT_TRUE(e->canvasGroup->ignoreParentGroups());
}

TEST_F(MenuElementTest, RotationSizeAndScaleFollowTheirOwnTimings) {
    MakeManager();
    MenuSetting start = Used(MenuType::START);
    start.startRectData.SizeDelta = {0, 0};
    start.startRectData.LocalScale = {0, 0, 0};
    start.startRectData.LocalRotation = engine::Quaternion::Euler({0, 0, 90});
    start.durationShowScale = 0.5f;
    start.delayShowSize = 0.5f;
    start.durationShowSize = 0.5f;
    MenuElement* e = MakeElement({start, Unused(MenuType::GAME)});
    Tick(2);
    EXPECT_NEAR(e->transform()->localScale().x, 1.0f, 1e-5f);
    EXPECT_NEAR(e->rectTransform->sizeDelta().x, 0.0f, 1e-4f);  // its delay just ran out
    EXPECT_NEAR(e->transform()->localEulerAngles().z, 45.0f, 1e-2f);
    Tick(2);
    EXPECT_NEAR(e->rectTransform->sizeDelta().x, 100.0f, 1e-4f);
    EXPECT_NEAR(engine::Quaternion::Angle(e->transform()->localRotation(), engine::Quaternion::identity),
                0.0f, 1e-2f);
    EXPECT_EQ(e->currentAnimationState, AnimationState::SHOWN);
}

TEST_F(MenuElementTest, WithoutAManagerShowAndHideDoNothing) {
    engine::LogCapture cap;
    MenuElement* e = MakeElement({Used(MenuType::START)});
    Tick(1);
    EXPECT_EQ(cap.Count("UI: [Panel] MenuElement: no MenuManager in the scene; it never animates"), 1)
        << cap.Text();
    const float before = X(e);
    e->Show(0.0f);
    e->Hide(0.0f);
    Tick(4);
    EXPECT_FLOAT_EQ(X(e), before);
    EXPECT_EQ(e->currentAnimationState, AnimationState::HIDDEN);
}

TEST_F(MenuElementTest, ADestroyedElementStopsListeningAndAnimating) {
    MakeManager();
    MenuElement* e = MakeElement({Used(MenuType::START), Unused(MenuType::GAME)});
    MenuElement* other = MakeElement({Used(MenuType::START), Unused(MenuType::GAME)}, "Other");
    Tick(2);
    engine::GameObject::Destroy(e->gameObject());
    Tick(1);
    EXPECT_EQ(manager->onMenuTypeChangeAdvanced.Count(), 1);
    manager->SetMenuType(MenuType::GAME);  // reaches the remaining element only
    EXPECT_EQ(other->currentAnimationState, AnimationState::HIDING);
    Tick(6);
    EXPECT_EQ(engine::Tweens::TotalActiveTweens(), 0);
}

}  // namespace
