// A whole screen of 40 animated menu elements coming in and going out: the menu changes to
// GAME, every element shows (position, size, scale, rotation and alpha tweens, staggered
// delays) until the last is SHOWN, then the menu changes back and every element hides until
// the last is HIDDEN. Each iteration is one full in-and-out transition on 1/60 s frames,
// engine tick included; the frames it took are reported as a counter.

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "game/flow/managers/MenuManager.h"
#include "game/ui/MenuElement.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr int kElements = 40;

MenuSetting Setting(MenuType type, bool used, int index) {
    MenuSetting s;
    s.menuTypeName = std::string(MenuTypeName(type));
    s.useInThisMenu = used;
    const float stagger = 0.02f * static_cast<float>(index % 10);
    for (float* d : {&s.delayShowPosition, &s.delayShowSize, &s.delayShowScale, &s.delayShowRotation,
                     &s.delayShowAlpha, &s.delayHidePosition, &s.delayHideAlpha})
        *d = stagger;
    for (float* d :
         {&s.durationShowPosition, &s.durationShowSize, &s.durationShowScale, &s.durationShowRotation,
          &s.durationShowAlpha, &s.durationHidePosition, &s.durationHideSize, &s.durationHideScale,
          &s.durationHideRotation, &s.durationHideAlpha})
        *d = 0.35f;
    s.startRectData.AnchoredPosition = {-1200.0f, 100.0f * static_cast<float>(index)};
    s.startRectData.LocalScale = {0.5f, 0.5f, 1.0f};
    s.idleRectData.AnchoredPosition = {0.0f, 100.0f * static_cast<float>(index)};
    s.endRectData.AnchoredPosition = {1200.0f, 100.0f * static_cast<float>(index)};
    s.endRectData.LocalRotation = engine::Quaternion::Euler(0.0f, 0.0f, 30.0f);
    s.startCanvasGroupData.Alpha = 0.0f;
    s.endCanvasGroupData.Alpha = 0.0f;
    return s;
}

template <typename Done>
int TickUntil(engine::Engine& engine, Done done) {
    int frames = 0;
    while (!done() && frames < 600) {
        engine.Tick(kFrame);
        ++frames;
    }
    return frames;
}

void BM_MenuElementTransitionFortyInAndOut(benchmark::State& state) {
    engine::Engine engine;
    auto* manager = engine::GameObject::Create("MenuManager")->AddComponent<MenuManager>();
    std::vector<MenuElement*> elements;
    for (int i = 0; i < kElements; ++i) {
        engine::GameObject* go = engine::GameObject::Create("Element");
        go->SetActive(false);
        go->AddComponent<engine::RectTransform>();
        go->AddComponent<engine::CanvasGroup>();
        auto* element = go->AddComponent<MenuElement>();
        element->menuSettings = {Setting(MenuType::START, false, i), Setting(MenuType::GAME, true, i)};
        go->SetActive(true);
        elements.push_back(element);
    }
    engine.Tick(kFrame);
    auto all = [&](AnimationState wanted) {
        for (const MenuElement* e : elements)
            if (e->currentAnimationState != wanted) return false;
        return true;
    };
    int frames = 0;
    for (auto _ : state) {
        manager->SetMenuType(MenuType::GAME);
        frames = TickUntil(engine, [&] { return all(AnimationState::SHOWN); });
        manager->SetMenuType(MenuType::START);
        frames += TickUntil(engine, [&] { return all(AnimationState::HIDDEN); });
    }
    state.counters["frames"] = static_cast<double>(frames);
    if (!all(AnimationState::HIDDEN)) state.SkipWithError("the elements did not settle");
}
BENCHMARK(BM_MenuElementTransitionFortyInAndOut)->Unit(benchmark::kMicrosecond);

}  // namespace
