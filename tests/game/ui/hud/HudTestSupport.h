#pragma once

#include "support/game/GameSceneTest.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/flow/managers/MenuManager.h"
#include "game/flow/managers/MoneyManager.h"
#include "game/flow/managers/MyConstants.h"
#include "game/flow/managers/ScoreManager.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

namespace hudtest {

using Keys = MyConstants::PlayerPrefNames;

/// An engine with the publisher SDK on an empty preference store; frames of a quarter second
/// (exact in binary, so the countdown's sums are exact).
class HudTest : public testsupport::GameSceneTest {
protected:
    HudTest() : GameSceneTest({}, 0.25f) {}

    /// A component of type T on a new object (under `parent` when given), configured by `setup`
    /// before it wakes.
    template <typename T, typename F>
    T* Make(const std::string& name, F&& setup, engine::GameObject* parent = nullptr) {
        engine::GameObject* go = engine::GameObject::Create(name);
        go->SetActive(false);
        if (parent) go->transform()->SetParent(parent->transform(), false);
        T* component = go->template AddComponent<T>();
        setup(*component);
        go->SetActive(true);
        return component;
    }
    template <typename T>
    T* Make(const std::string& name, engine::GameObject* parent = nullptr) {
        return Make<T>(
            name, [](T&) {}, parent);
    }

    /// A screen label on its own object.
    engine::Text* MakeText(const std::string& name, engine::GameObject* parent = nullptr) {
        engine::GameObject* go = engine::GameObject::Create(name);
        if (parent) go->transform()->SetParent(parent->transform(), false);
        go->AddComponent<engine::RectTransform>();
        return go->AddComponent<engine::Text>();
    }

    /// A filled image on its own object.
    engine::Image* MakeImage(const std::string& name) {
        engine::GameObject* go = engine::GameObject::Create(name);
        go->AddComponent<engine::RectTransform>();
        auto* image = go->AddComponent<engine::Image>();
        image->type(engine::ImageType::Filled);
        return image;
    }

    /// The menu manager, started (its first START change done).
    MenuManager* StartMenu() {
        menu = engine::GameObject::Create("MenuManager")->AddComponent<MenuManager>();
        Tick();
        return menu;
    }

    MenuManager* menu = nullptr;
};

}  // namespace hudtest
