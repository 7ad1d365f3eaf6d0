/*
 * Drives the input reader through fed mouse, touch and key states, then checks the tap, hold,
 * release, slide and lock results it reports after each frame. Input is fed first and takes effect
 * at the next Tick, so each check on fed input follows a Tick. The controller tests share a
 * fixture that has already run the Start frame. The SlideTuto tests build their own engine
 * instead, because platform, stored level number and A/B flag must be in place before the
 * component's first frame.
 */
#include "support/engine/TestScene.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/input/InputState.h"
#include "engine/input/InputSystem.h"
#include "engine/input/Screen.h"
#include "engine/platform/Application.h"
#include "engine/platform/LaunchOptions.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/flow/managers/Controller.h"
#include "game/flow/managers/MenuManager.h"
#include "game/flow/managers/MyAB.h"
#include "game/flow/managers/MyConstants.h"
#include "game/flow/managers/SlideTuto.h"
#include "services/sdk/PublisherSdk.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using engine::InputState;
using engine::KeyCode;
using engine::Vector2;

namespace {

// As a lock or unlock duration this never runs out, so the state stays as set until another call
// changes it.
constexpr float kInf = std::numeric_limits<float>::infinity();

/// The input reader on a 1080 × 1920 screen, started; Tick() runs frames of 0.1 s.
class ControllerTest : public testsupport::SceneTest {
protected:
    ControllerTest() : SceneTest({.input = true}, 0.1f) {}
    // The 1080 × 1920 size fixes the scale for the tests below: positions are divided by (1080 +
    // 1920) / 2 = 1500.
    void SetUp() override {
        engine::Screen::SetSize(1080, 1920);
        controller = engine::GameObject::Create("Controller")->AddComponent<Controller>();
        Tick();  // Start
    }

    Controller* controller = nullptr;
};

// The expected values follow (pixel − screen centre) / ((w + h) / 2). For pixel (540, 960) on a
// 540 × 960 screen that is 270 / 750 = 0.36 and 480 / 750 = 0.64, the same result the top right
// corner of a 1080 × 1920 screen gives.
TEST_F(ControllerTest, NormalisedPositionIsIndependentOfTheScreen) {
    struct Case {
        Vector2 pixel;
        float w, h;
        Vector2 expected;
    };
    const Case cases[] = {
        {{540, 1920}, 1080, 1920, {0.0f, 0.64f}}, {{540, 960}, 1080, 1920, {0.0f, 0.0f}},
        {{0, 0}, 1080, 1920, {-0.36f, -0.64f}},   {{270, 480}, 540, 960, {0.0f, 0.0f}},
        {{540, 960}, 540, 960, {0.36f, 0.64f}},
    };
    for (const Case& c : cases) {
        const Vector2 p = Controller::NormalizeScreenPosition(c.pixel, c.w, c.h);
        EXPECT_NEAR(p.x, c.expected.x, 1e-4f);
        EXPECT_NEAR(p.y, c.expected.y, 1e-4f);
    }
    InputState::FeedMousePosition({540, 1920});
    Tick();
    EXPECT_NEAR(controller->GetMousePosition().y, 0.64f, 1e-4f);
    // Two frames have run by now, the Start frame in SetUp and the one above, so the banner is
    // requested once and not per frame.
    EXPECT_EQ(sdk::PublisherSdk::Instance().CountCalls(sdk::AdKind::BannerShow), 1);
}

// Both edges arrive before a single Tick, so tap and release are reported together while hold
// stays false. The second Tick shows that each edge lasts one frame.
TEST_F(ControllerTest, PressAndReleaseInOneFrame) {
    InputState::FeedMouseButton(0, true);
    InputState::FeedMouseButton(0, false);
    Tick();
    EXPECT_TRUE(controller->GetTap());
    EXPECT_TRUE(controller->GetRelease());
    EXPECT_FALSE(controller->GetHold());
    Tick();
    EXPECT_FALSE(controller->GetTap());
    EXPECT_FALSE(controller->GetRelease());
}

TEST_F(ControllerTest, HoldLastsFromPressToRelease) {
    int holds = 0;
    controller->onHold.Add(controller, [&holds] { ++holds; });
    InputState::FeedMouseButton(0, true);
    Tick();
    EXPECT_TRUE(controller->GetTap());
    EXPECT_TRUE(controller->GetHold());
    Tick();
    Tick();
    EXPECT_FALSE(controller->GetTap());
    EXPECT_TRUE(controller->GetHold());
    // The press frame counts as a hold frame too: one press Tick plus two more give 3.
    EXPECT_EQ(holds, 3);
    InputState::FeedMouseButton(0, false);
    Tick();
    EXPECT_TRUE(controller->GetRelease());
    EXPECT_FALSE(controller->GetHold());
}

TEST_F(ControllerTest, AReleaseWhileLockedIsNotRegistered) {
    InputState::FeedMouseButton(0, true);
    Tick();
    controller->LockControls(kInf);
    InputState::FeedMouseButton(0, false);
    Tick();
    EXPECT_TRUE(controller->GetHold()) << "the lifted finger still reads as held";
    controller->UnlockControls(kInf);
    // The button went up during the lock and that edge is gone, so unlocking alone brings no
    // release. Calling Release() directly is what ends the hold here.
    controller->Release();
    EXPECT_FALSE(controller->GetHold());
}

TEST_F(ControllerTest, ANewTimerCancelsThePendingOne) {
    controller->LockControls(0.5f);
    EXPECT_TRUE(controller->controlsLocked());
    Tick(1, 0.2f);
    // A finite unlock locks again when it ends. With an infinite one the controls must still be
    // free after the 10 × 0.2 = 2 s below.
    controller->UnlockControls(kInf);
    for (int i = 0; i < 10; ++i)
        Tick(1, 0.2f);
    EXPECT_FALSE(controller->controlsLocked());

    controller->LockControls(0.5f);
    // 0.3 s is short of the 0.5 s lock, and the second 0.3 s brings the total to 0.6 s and past
    // it.
    Tick(1, 0.3f);
    EXPECT_TRUE(controller->controlsLocked());
    Tick(1, 0.3f);
    EXPECT_FALSE(controller->controlsLocked()) << "unlocked once the lock timer ran out";

    controller->UnlockControls(0.25f);
    Tick(1, 0.3f);
    EXPECT_TRUE(controller->controlsLocked()) << "locked again once the unlock timer ran out";
}

// 5 × 0.2 = 1 s passes, well beyond the 0.3 s lock, yet the controls stay locked because the timer
// died with the disable.
TEST_F(ControllerTest, DisablingCancelsTheTimerButKeepsTheState) {
    controller->LockControls(0.3f);
    controller->enabled(false);
    for (int i = 0; i < 5; ++i)
        Tick(1, 0.2f);
    EXPECT_TRUE(controller->controlsLocked());
}

TEST_F(ControllerTest, TheSpaceBarNeverMovesTheSlide) {
    InputState::FeedMousePosition({540, 960});
    Tick();
    InputState::FeedKey(KeyCode::Space, true);
    Tick();
    EXPECT_TRUE(controller->GetTap());
    // Moves the pointer from the centre to the top right corner while space is held. The start
    // position stays zero, so the slide equals the pointer's normalised position, x = 540 / 1500 =
    // 0.36.
    InputState::FeedMousePosition({1080, 1920});
    Tick();
    EXPECT_TRUE(controller->GetHold());
    EXPECT_EQ(controller->startSlidePosition, Vector2::zero);
    EXPECT_EQ(controller->slideSpeed, Vector2::zero);
    // The slide itself is measured from the (untouched) press position.
    EXPECT_NEAR(controller->GetSlide().x, 0.36f, 1e-4f);
    InputState::FeedKey(KeyCode::Space, false);
    Tick();
    EXPECT_TRUE(controller->GetRelease());
    EXPECT_EQ(controller->GetSlide(), Vector2::zero);
}

TEST_F(ControllerTest, SlideSpeedIsNormalisedDistancePerSecond) {
    InputState::FeedMousePosition({540, 960});
    InputState::FeedMouseButton(0, true);
    Tick(1, 0.1f);
    EXPECT_EQ(controller->GetSlideSpeed(), Vector2::zero) << "zero on the press frame";
    InputState::FeedMousePosition({540 + 150, 960});  // 150 px = 0.1 units at S = 1500
    Tick(1, 0.1f);
    // 0.1 units covered in a 0.1 s frame make 1 unit per second.
    EXPECT_NEAR(controller->GetSlideSpeed().x, 1.0f, 1e-3f);
    EXPECT_NEAR(controller->GetSlide().x, 0.1f, 1e-4f);
}

// The tap counter would read 2 if the touch were also handled as a mouse press.
TEST_F(ControllerTest, ATouchIsNotAlsoAClick) {
    int taps = 0;
    controller->onTap.Add(controller, [&taps] { ++taps; });
    InputState::FeedTouch(0, engine::TouchPhase::Began, {100, 100});
    Tick();
    EXPECT_EQ(taps, 1);
    EXPECT_TRUE(controller->GetHold());
    InputState::FeedTouch(0, engine::TouchPhase::Ended, {100, 100});
    Tick();
    EXPECT_TRUE(controller->GetRelease());
}

// Sets the process-wide platform, which outlives the calling test, so each test that depends on it
// calls this first.
void UseProfile(engine::DeviceProfile profile) {
    engine::LaunchOptions options;
    options.platform = profile;
    engine::Application::Configure(options);
}

TEST(SlideTuto, StaysOnlyOnTheFirstLevelWithEasierControls) {
    struct Case {
        bool easier;
        int levelNumber;
        bool stays;
    };
    const Case cases[] = {{true, 0, true}, {true, 3, false}, {false, 0, false}};
    UseProfile(engine::DeviceProfile::iOS);
    for (const Case& c : cases) {
        // A new engine for each case keeps the object of one row out of the next.
        engine::Engine engine;
        engine::PlayerPrefs::Close();  // fresh in-memory store
        engine::PlayerPrefs::SetInt(MyConstants::PlayerPrefNames::levelNumber, c.levelNumber);
        MyAB::EasierControls_iOS = c.easier;
        // The Ref turns false once its object is destroyed, so it can be tested after the Tick
        // where a raw pointer could not.
        engine::Ref<engine::GameObject> tuto(engine::GameObject::Create("SlideTuto"));
        tuto->AddComponent<SlideTuto>();
        engine.Tick(0.1f);
        EXPECT_EQ(static_cast<bool>(tuto), c.stays) << c.easier << " " << c.levelNumber;
    }
}

TEST(SlideTuto, GoesAtTheFirstMenuChangeAfterTheFirstWin) {
    UseProfile(engine::DeviceProfile::iOS);
    MyAB::EasierControls_iOS = true;
    engine::Engine engine;
    engine::PlayerPrefs::Close();
    MenuManager* menu = engine::GameObject::Create("Menu")->AddComponent<MenuManager>();
    engine::Ref<engine::GameObject> tuto(engine::GameObject::Create("SlideTuto"));
    tuto->AddComponent<SlideTuto>();
    engine.Tick(0.1f);
    ASSERT_TRUE(tuto);
    // The level number is still unset here, so this change must leave the object alive. Only after
    // 1 is stored does the next change remove it.
    menu->SetMenu(Menu::Game, NAN, NAN);
    engine.Tick(0.1f);
    EXPECT_TRUE(tuto) << "first level not won yet";
    engine::PlayerPrefs::SetInt(MyConstants::PlayerPrefNames::levelNumber, 1);
    menu->SetMenu(Menu::Start, NAN, NAN);
    engine.Tick(0.1f);
    EXPECT_FALSE(tuto);
}

}  // namespace
