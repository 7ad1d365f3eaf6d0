#pragma once

#include "support/VectorAsserts.h"
#include "support/game/GameSceneTest.h"

#include "engine/assets/Asset.h"
#include "engine/assets/Assets.h"
#include "engine/assets/Instantiate.h"
#include "engine/assets/Prefab.h"
#include "engine/core/Format.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/InputState.h"
#include "engine/input/KeyCode.h"
#include "engine/math/Vector3.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/Application.h"
#include "engine/platform/LaunchOptions.h"
#include "engine/render/Camera.h"
#include "game/camera/CameraController.h"
#include "game/camera/CameraProfile.h"
#include "game/flow/managers/Controller.h"
#include "game/flow/managers/MenuManager.h"
#include "game/paper/flight/FlightController.h"
#include "game/paper/strip/Paper.h"
#include "game/paper/strip/PaperSection.h"

#include <gtest/gtest.h>

#include <cmath>

namespace launchtest {

using engine::Vector3;

/// A running game scene for the launchers: a menu manager on the start screen, the input
/// controller and a camera rig (made in that order, so they update before any launcher), no
/// gravity, physics steps of 0.025 s and frames of 0.125 s by default, so that game time and the
/// menu's time add up exactly.
class LaunchTest : public testsupport::GameSceneTest {
protected:
    static constexpr float kFrame = 0.125f;

    LaunchTest() : GameSceneTest({.input = true}, kFrame) {}

    void SetUp() override {
        engine::Physics::gravity = Vector3::zero;
        engine::Time::fixedDeltaTime = 0.025f;
        engine::LaunchOptions options;
        options.platform = engine::DeviceProfile::iOS;
        engine::Application::Configure(options);
        menus = engine::GameObject::Create("Menus")->AddComponent<MenuManager>();
        input = engine::GameObject::Create("Input")->AddComponent<Controller>();
        firstProfile = engine::Assets::Load<CameraProfile>("camera/flight.json");
        engine::GameObject* rig = engine::GameObject::Create("Main Camera");
        rig->tag(engine::Camera::kMainCameraTag);
        rig->SetActive(false);
        rig->AddComponent<engine::Camera>();
        camera = rig->AddComponent<CameraController>();
        camera->profile = firstProfile;
        rig->SetActive(true);
        Tick();  // the menu's first change: the start screen, time stamped now
        ASSERT_EQ(menus->currentMenu(), Menu::Start);
    }

    void TearDown() override { engine::InputState::FeedKey(engine::KeyCode::Space, false); }

    /// The shipped strip, without sections, under `parent` at its origin.
    static Paper* MakePaper(engine::Transform* parent) {
        engine::Asset<engine::Prefab> prefab = engine::Assets::Load<engine::Prefab>("prefabs/paper.json");
        engine::GameObject* go = engine::Instantiate(prefab);
        if (!go) return nullptr;
        go->transform()->SetParent(parent, false);
        return go->GetComponent<Paper>();
    }

    /// Holds or lifts the finger (the space bar).
    static void Finger(bool down) { engine::InputState::FeedKey(engine::KeyCode::Space, down); }

    /// Runs frames until the menu has been shown for `seconds` (within a frame).
    void TickUntilMenuTime(float seconds) {
        while (menus->menuTime() + kFrame / 2 < seconds)
            Tick();
    }

    /// Whether the rig frames exactly `target`.
    bool CameraTracks(const engine::Transform* target) const {
        return camera->targets.size() == 1 && camera->targets.front().get() == target;
    }

    MenuManager* menus = nullptr;
    Controller* input = nullptr;
    CameraController* camera = nullptr;
    engine::Asset<CameraProfile> firstProfile;
};

}  // namespace launchtest
