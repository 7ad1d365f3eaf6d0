#include "support/game/GameSceneTest.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/input/InputState.h"
#include "engine/input/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "game/flow/managers/Controller.h"
#include "game/ui/hud/BackgroundButton.h"

#include <gtest/gtest.h>

namespace {

/// A 540 × 960 screen with the input reader, a full-screen background button and, in the top
/// left corner, an ordinary button on top of it.
class InterfacePressTest : public testsupport::GameSceneTest {
protected:
    InterfacePressTest() : GameSceneTest({.input = true}) {
        engine::Screen::SetSize(540, 960);
        engine::GameObject* canvas = engine::GameObject::Create("Canvas");
        canvas->AddComponent<engine::RectTransform>();
        canvas->AddComponent<engine::Canvas>();
        MakeRect("Background", canvas, {0, 0}, {1, 1})->AddComponent<BackgroundButton>();
        MakeRect("Settings", canvas, {0, 0.8f}, {0.2f, 1})->AddComponent<engine::Button>();
        controller = engine::GameObject::Create("Controller")->AddComponent<Controller>();
        controller->onTap.Add(controller, [this] { ++taps; });
        controller->onHold.Add(controller, [this] { ++holds; });
        controller->onRelease.Add(controller, [this] { ++releases; });
        Tick(1);
    }

    static engine::GameObject* MakeRect(const char* name, engine::GameObject* parent, engine::Vector2 min,
                                        engine::Vector2 max) {
        engine::GameObject* go = engine::GameObject::Create(name);
        go->transform()->SetParent(parent->transform(), false);
        auto* rt = go->AddComponent<engine::RectTransform>();
        rt->anchorMin(min);
        rt->anchorMax(max);
        rt->sizeDelta({0, 0});
        go->AddComponent<engine::Image>();
        return go;
    }

    /// Holds the finger at a game-view pixel for three frames, then lifts it.
    void HoldAt(engine::Vector2 pixel) {
        engine::InputState::FeedMousePosition(pixel);
        engine::InputState::FeedMouseButton(0, true);
        Tick(3);
        engine::InputState::FeedMouseButton(0, false);
        Tick(1);
    }

    Controller* controller = nullptr;
    int taps = 0, holds = 0, releases = 0;
};

// A hold on a button of the interface (settings, shop) is the button's: the strip, or the printer
// behind the start screen, never hears it. A hold on the full-screen background, or where no
// interface catches the pointer, steers the game.
TEST_F(InterfacePressTest, OnlyPressesOnTheBackgroundOrNoInterfaceReachTheGame) {
    HoldAt({50, 910});  // the corner button
    EXPECT_EQ(taps, 0);
    EXPECT_EQ(holds, 0);
    EXPECT_EQ(releases, 0);
    EXPECT_FALSE(controller->GetHold());

    HoldAt({270, 480});  // the background
    EXPECT_EQ(taps, 1);
    EXPECT_EQ(holds, 3);
    EXPECT_EQ(releases, 1);

    // The space bar is never an interface press.
    engine::InputState::FeedMousePosition({50, 910});
    engine::InputState::FeedKey(engine::KeyCode::Space, true);
    Tick(1);
    EXPECT_EQ(taps, 2);
    engine::InputState::FeedKey(engine::KeyCode::Space, false);
    Tick(1);
    EXPECT_EQ(releases, 2);
}

}  // namespace
