#pragma once

#include "support/VectorAsserts.h"
#include "support/game/GameSceneTest.h"

#include "engine/assets/Asset.h"
#include "engine/assets/Assets.h"
#include "engine/assets/Instantiate.h"
#include "engine/assets/Prefab.h"
#include "engine/core/Format.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Vector3.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/render/TextLabel.h"
#include "game/camera/CameraController.h"
#include "game/camera/CameraProfile.h"
#include "game/feedback/HapticManager.h"
#include "game/feedback/TextManager.h"
#include "game/flow/managers/MenuManager.h"
#include "game/flow/managers/ScoreManager.h"
#include "game/paper/strip/Paper.h"
#include "game/paper/strip/PaperSection.h"
#include "services/haptics/Vibration.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace obstacletest {

using engine::GameObject;
using engine::TextLabel;
using engine::Vector3;

/// A game scene with physics steps of 0.02 s and no gravity, and helpers for a strip and for the
/// managers the obstacles give their feedback through.
class ObstacleTest : public testsupport::GameSceneTest {
protected:
    static constexpr float kStep = 0.02f;

    ObstacleTest() : GameSceneTest({.input = true}) {}

    void SetUp() override {
        engine::Physics::gravity = Vector3::zero;
        engine::Time::fixedDeltaTime = kStep;
    }

    /// The shipped strip with `count` sections of 0.1 along +z, head in front at the origin.
    static Paper* MakePaper(int count) {
        engine::Asset<engine::Prefab> prefab = engine::Assets::Load<engine::Prefab>("prefabs/paper.json");
        GameObject* go = engine::Instantiate(prefab);
        if (!go) return nullptr;
        auto* paper = go->GetComponent<Paper>();
        if (paper) paper->AddSections(count);
        return paper;
    }

    /// The managers of the feedback, with a score of 100 to lose from.
    struct Managers {
        ScoreManager* score = nullptr;
        TextManager* texts = nullptr;
        HapticManager* haptics = nullptr;
        CameraController* camera = nullptr;
    };
    Managers MakeManagers() {
        Managers m;
        m.score = GameObject::Create("Score")->AddComponent<ScoreManager>();
        m.texts = GameObject::Create("Texts")->AddComponent<TextManager>();
        m.texts->TextGameobjectRef = engine::Assets::Load<engine::Prefab>("prefabs/floating_text.json");
        m.haptics = GameObject::Create("Haptics")->AddComponent<HapticManager>();
        m.haptics->hapticEnable(true);
        GameObject* cam = GameObject::Create("Main Camera");
        cam->SetActive(false);
        cam->tag(engine::Camera::kMainCameraTag);
        cam->AddComponent<engine::Camera>();
        m.camera = cam->AddComponent<CameraController>();
        m.camera->profile =
            engine::Asset<CameraProfile>("test/profile.json", std::make_shared<CameraProfile>());
        cam->SetActive(true);
        Step();
        m.score->score(100);
        return m;
    }

    /// A started menu manager in `type` (its change completed).
    MenuManager* MakeMenu(MenuType type) {
        auto* manager = GameObject::Create("Menus")->AddComponent<MenuManager>();
        Step();
        SetMenuType(*manager, type);
        return manager;
    }
    void SetMenuType(MenuManager& manager, MenuType type) {
        manager.SetMenuType(type, 0.0f, 0.0f);
        Sdk().CompleteAllPending();
    }

    /// The texts of the floating labels in the scene.
    static std::vector<std::string> FloatingTexts() {
        std::vector<std::string> out;
        for (engine::TextLabel* label : engine::FindObjectsOfType<engine::TextLabel>())
            out.push_back(label->text());
        return out;
    }

    static size_t Vibrations(haptics::HapticKind kind) {
        return static_cast<size_t>(haptics::Vibration::CountRequests(kind));
    }
};

}  // namespace obstacletest
