#pragma once

#include "support/game/GameSceneTest.h"

#include "engine/assets/Asset.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "game/feedback/sound/SoundManager.h"

#include <memory>
#include <string>
#include <vector>

namespace soundtest {

/// A silent mono clip of exactly `seconds` (1000 samples per second).
inline engine::Asset<engine::AudioClip> Clip(const std::string& name, float seconds) {
    return engine::Asset<engine::AudioClip>(
        "test:" + name, std::make_shared<engine::AudioClip>(
                            name, std::vector<float>(static_cast<size_t>(seconds * 1000.0f), 0.0f), 1, 1000));
}

/// A scene with a main camera and a sound manager whose template carries one audio source.
/// Frames last 1/64 s, which add up exactly.
class SoundSceneTest : public testsupport::GameSceneTest {
protected:
    SoundSceneTest() : GameSceneTest({}, 1.0f / 64.0f) {}

    void SetUp() override {
        camera = engine::GameObject::Create("Main Camera")->AddComponent<engine::Camera>();
        camera->transform()->position({1.0f, 2.0f, 3.0f});
        managerObject = engine::GameObject::Create("SoundManager");
        managerObject->SetActive(false);
        templateObject = engine::GameObject::Create("SoundPlayer");
        templateObject->AddComponent<engine::AudioSource>()->playOnAwake(false);
        templateObject->transform()->SetParent(managerObject->transform());
        manager = managerObject->AddComponent<SoundManager>();
        manager->audioSourceObject = templateObject;
        managerObject->SetActive(true);
    }

    /// Copies the manager has spawned (its children but the template).
    int Copies() const { return managerObject->transform()->childCount() - 1; }

    engine::Camera* camera = nullptr;
    engine::GameObject* managerObject = nullptr;
    engine::GameObject* templateObject = nullptr;
    SoundManager* manager = nullptr;
};

}  // namespace soundtest
