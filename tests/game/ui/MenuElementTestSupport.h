#pragma once

#include "support/game/GameSceneTest.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "game/flow/managers/MenuManager.h"
#include "game/ui/MenuElement.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace menutest {

/// A pose that differs from the others by its anchored x only.
inline RectTransformData At(float x) {
    RectTransformData pose;
    pose.AnchoredPosition = {x, 0.0f};
    return pose;
}

/// A setting of `type` used in that menu: start pose at x = -100 (alpha 0), idle at 0 (alpha 1),
/// end at +100 (alpha 0); every property shows and hides linearly in `seconds` with no delay.
inline MenuSetting Used(MenuType type, float seconds = 1.0f) {
    MenuSetting s;
    s.menuTypeName = std::string(MenuTypeName(type));
    s.useInThisMenu = true;
    for (float* d :
         {&s.durationShowPosition, &s.durationShowRotation, &s.durationShowSize, &s.durationShowScale,
          &s.durationShowAlpha, &s.durationHidePosition, &s.durationHideRotation, &s.durationHideSize,
          &s.durationHideScale, &s.durationHideAlpha})
        *d = seconds;
    for (engine::Ease* e :
         {&s.easeShowPosition, &s.easeHidePosition, &s.easeShowRotation, &s.easeHideRotation, &s.easeShowSize,
          &s.easeHideSize, &s.easeShowScale, &s.easeHideScale})
        *e = engine::Ease::Linear;
    s.startRectData = At(-100);
    s.idleRectData = At(0);
    s.endRectData = At(100);
    s.startCanvasGroupData.Alpha = 0.0f;
    s.endCanvasGroupData.Alpha = 0.0f;
    return s;
}

/// A setting of `type` that keeps the element away from that menu.
inline MenuSetting Unused(MenuType type) {
    MenuSetting s = Used(type);
    s.useInThisMenu = false;
    return s;
}

/// A menu manager (no delays) and elements on their own objects; frames of a quarter second,
/// exact in binary, so that tween times add up exactly.
class MenuElementTest : public testsupport::GameSceneTest {
protected:
    MenuElementTest() : GameSceneTest({}, 0.25f) {}

    /// The scene's menu manager, awake; it makes its first START change on the next frame.
    MenuManager* MakeManager() {
        manager = engine::GameObject::Create("MenuManager")->AddComponent<MenuManager>();
        return manager;
    }

    /// An element with a rectangle, a canvas group and these settings (the missing ones are
    /// made by its upkeep when it wakes).
    MenuElement* MakeElement(std::vector<MenuSetting> settings, const std::string& name = "Panel") {
        engine::GameObject* go = engine::GameObject::Create(name);
        go->SetActive(false);
        go->AddComponent<engine::RectTransform>();
        go->AddComponent<engine::CanvasGroup>();
        auto* element = go->AddComponent<MenuElement>();
        element->menuSettings = std::move(settings);
        go->SetActive(true);
        return element;
    }

    static float X(const MenuElement* e) { return e->rectTransform->anchoredPosition().x; }
    static float Alpha(const MenuElement* e) { return e->canvasGroup->alpha(); }

    MenuManager* manager = nullptr;
};

}  // namespace menutest
