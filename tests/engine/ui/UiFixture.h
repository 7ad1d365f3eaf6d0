#pragma once

// A portrait canvas at the reference resolution and helpers that build interface objects on it.
#include "support/engine/TestScene.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/input/InputState.h"
#include "engine/input/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasFrame.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

#include <gtest/gtest.h>

namespace uitest {

class UiTest : public testsupport::SceneTest {
protected:
    UiTest() : SceneTest({.input = true}) {
        engine::Screen::SetSize(540, 960);
        root = engine::GameObject::Create("Canvas");
        root->AddComponent<engine::RectTransform>();
        canvas = root->AddComponent<engine::Canvas>();
    }

    /// An object with a rect transform under parent (the canvas by default), size w × h with
    /// its centre at (x, y) from the parent's centre (canvas units).
    engine::GameObject* Make(const char* name, float x, float y, float w, float h,
                             engine::GameObject* parent = nullptr) {
        engine::GameObject* go = engine::GameObject::Create(name);
        go->transform()->SetParent((parent ? parent : root)->transform(), false);
        auto* rt = go->AddComponent<engine::RectTransform>();
        rt->sizeDelta({w, h});
        rt->anchoredPosition({x, y});
        return go;
    }
    /// As Make, with a plain image.
    engine::Image* MakeImage(const char* name, float x, float y, float w, float h,
                             engine::GameObject* parent = nullptr) {
        return Make(name, x, y, w, h, parent)->AddComponent<engine::Image>();
    }
    /// Game-view pixel of a canvas point (units from the canvas centre).
    engine::Vector2 Pixel(float x, float y) const { return canvas->CanvasToScreen({x, y}); }

    /// Feeds a mouse (finger < 0) or touch gesture along `points` (canvas units), one point per
    /// frame: down at the first, moves, up at the last.
    void Gesture(int finger, std::initializer_list<engine::Vector2> points) {
        using engine::InputState;
        using engine::TouchPhase;
        const size_t n = points.size();
        size_t i = 0;
        for (const engine::Vector2& c : points) {
            const engine::Vector2 px = Pixel(c.x, c.y);
            if (finger < 0) {
                InputState::FeedMousePosition(px);
                if (i == 0) InputState::FeedMouseButton(0, true);
                if (i + 1 == n) InputState::FeedMouseButton(0, false);
            } else {
                InputState::FeedTouch(
                    finger, i == 0 ? TouchPhase::Began : (i + 1 == n ? TouchPhase::Ended : TouchPhase::Moved),
                    px);
            }
            Tick();
            ++i;
        }
        Tick();
    }

    engine::GameObject* root = nullptr;
    engine::Canvas* canvas = nullptr;
};

}  // namespace uitest
