// The screen interface: a frame of a 40-element screen cut from the icon atlas (layout, quads,
// batching and the renderer's null back end), and 40 elements fading and growing in and out
// together the way menu transitions move them (every frame's geometry changes, so each batch is
// rebuilt and sent again).

#include "engine/assets/Assets.h"
#include "engine/core/Engine.h"
#include "engine/core/Format.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/input/Screen.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasRenderSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

using namespace engine;

namespace {

constexpr int kElements = 40;

GameObject* Child(GameObject* parent, const char* name, Vector2 size) {
    GameObject* go = GameObject::Create(name);
    go->transform()->SetParent(parent->transform(), false);
    go->AddComponent<RectTransform>()->sizeDelta(size);
    return go;
}

/// A canvas with a grid of 40 tiles: 32 images (nine-sliced panels and icons from one atlas)
/// and 8 labels. Returns the tiles.
std::vector<GameObject*> BuildScreen(bool withText) {
    Screen::SetSize(1080, 1920);
    GameObject* root = GameObject::Create("Canvas");
    root->AddComponent<RectTransform>();
    root->AddComponent<Canvas>();
    GameObject* grid = Child(root, "Grid", {1000, 1800});
    auto* layout = grid->AddComponent<GridLayoutGroup>();
    layout->cellSize({230, 160});
    layout->spacing({20, 20});
    const char* icons[] = {"coin", "score", "key", "shop", "settings", "lock", "play", "retry"};
    std::vector<GameObject*> tiles;
    for (int i = 0; i < kElements; ++i) {
        GameObject* tile = Child(grid, "Tile", {10, 10});
        if (withText && i % 5 == 4) {
            auto* text = tile->AddComponent<Text>();
            text->text(Fmt("x{}", i));
            text->fontSize(56);
        } else {
            auto* image = tile->AddComponent<Image>();
            if (i % 2) {
                image->sprite(Assets::Load<Sprite>("ui/icons.json#panel"));
                image->type(ImageType::Sliced);
            } else {
                image->sprite(Assets::Load<Sprite>(Fmt("ui/icons.json#{}", icons[i % 8])));
                image->preserveAspect(true);
            }
        }
        tiles.push_back(tile);
    }
    return tiles;
}

void BM_UiScreen40(benchmark::State& state) {
    Engine engine;
    RenderSystem& render = *RenderSystem::Of(engine);
    render.UseBackend(RenderBackendKind::Null);
    CanvasRenderSystem& ui = *CanvasRenderSystem::Of(engine);
    BuildScreen(state.range(0) != 0);
    ui.Draw();
    render.OnRender(0.0f);
    for (auto _ : state) {
        ui.Draw();
        render.OnRender(0.0f);
    }
    state.counters["drawCalls"] = static_cast<double>(render.lastFrame().drawCalls);
    state.counters["graphics"] = static_cast<double>(ui.lastFrame().graphics);
    state.SetItemsProcessed(state.iterations() * kElements);
}
BENCHMARK(BM_UiScreen40)->Arg(0)->Arg(1)->ArgName("text");

void BM_UiTransition40(benchmark::State& state) {
    Engine engine;
    RenderSystem& render = *RenderSystem::Of(engine);
    render.UseBackend(RenderBackendKind::Null);
    CanvasRenderSystem& ui = *CanvasRenderSystem::Of(engine);
    std::vector<CanvasGroup*> groups;
    for (GameObject* tile : BuildScreen(true))
        groups.push_back(tile->AddComponent<CanvasGroup>());
    // In over 18 frames and out over 18, staggered by a frame per element.
    constexpr int kPhase = 18;
    int64_t frame = 0, rebuilt = 0;
    for (auto _ : state) {
        for (size_t i = 0; i < groups.size(); ++i) {
            const int64_t f = (frame + static_cast<int64_t>(i)) % (2 * kPhase);
            const float t =
                f < kPhase ? static_cast<float>(f) / kPhase : static_cast<float>(2 * kPhase - f) / kPhase;
            groups[i]->alpha(t);
            const float s = 0.8f + 0.2f * t;
            groups[i]->transform()->localScale({s, s, 1.0f});
        }
        ui.Draw();
        render.OnRender(0.0f);
        rebuilt += ui.lastFrame().rebuiltBatches;
        ++frame;
    }
    state.counters["drawCalls"] = static_cast<double>(render.lastFrame().drawCalls);
    state.counters["rebuiltBatches/frame"] = static_cast<double>(rebuilt) / static_cast<double>(frame);
    state.SetItemsProcessed(state.iterations() * kElements);
}
BENCHMARK(BM_UiTransition40);

}  // namespace
