// Cost of starting the shop as the game does at each game start: the shipped structure and skin
// list (loaded once, as the asset cache keeps them), the progress and pre-selection saves read from
// a data folder and the model built. And the cost of one save, which runs after every purchase,
// unlock and selection.

#include "engine/assets/Assets.h"
#include "engine/assets/Instantiate.h"
#include "engine/assets/Prefab.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/platform/Application.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/shop/Shop.h"
#include "game/shop/skins/SkinItem.h"
#include "game/shop/ui/CategoryVisual.h"
#include "game/shop/ui/PageVisual.h"
#include "game/shop/ui/ShopVisual.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

using Orvane::Shop::ConfigLinks;
using Orvane::Shop::Shop;

// A fresh data folder under $TMPDIR (or /tmp), the shipped shop data, and a first save in it.
class BenchShop {
public:
    BenchShop() {
        const char* base = std::getenv("TMPDIR");
        std::string pattern = std::string(base && *base ? base : "/tmp") + "/papercut-shop-bench-XXXXXX";
        if (mkdtemp(pattern.data())) dir_ = pattern;
        engine::Application::SetFolders(dir_, engine::Assets::root());
        structure_ = engine::Assets::Load<Orvane::Shop::ShopStructureScriptable>("shop/shop_structure.json");
        skins_ = engine::Assets::Load<Orvane::Shop::SkinItems>("shop/skins.json");
        ok_ = !dir_.empty() && structure_ && skins_;
        if (!ok_) return;
        links_.emplace_back(
            0, std::vector<Orvane::Shop::ItemConfigPtr>(skins_->items.begin(), skins_->items.end()));
        Initialize();
        Shop::SaveProgression();
    }
    ~BenchShop() {
        Shop::Reset();
        engine::PlayerPrefs::DeleteAll();
        engine::Application::SetFolders("", "");
        std::error_code ignored;
        if (!dir_.empty()) std::filesystem::remove_all(dir_, ignored);
    }
    bool ok() const { return ok_; }
    void Initialize() {
        Shop::Reset();
        Shop::Initialize(structure_->shopStructure, links_);
    }

private:
    std::string dir_;
    engine::Asset<Orvane::Shop::ShopStructureScriptable> structure_;
    engine::Asset<Orvane::Shop::SkinItems> skins_;
    ConfigLinks links_;
    bool ok_ = false;
};

void BM_ShopInitialize(benchmark::State& state) {
    BenchShop shop;
    if (!shop.ok()) return state.SkipWithError("no shipped shop data");
    for (auto _ : state) {
        shop.Initialize();
        benchmark::DoNotOptimize(Shop::GetSelectedItem(0));
    }
}
BENCHMARK(BM_ShopInitialize)->Unit(benchmark::kMillisecond);

void BM_ShopSaveProgression(benchmark::State& state) {
    BenchShop shop;
    if (!shop.ok()) return state.SkipWithError("no shipped shop data");
    for (auto _ : state)
        benchmark::DoNotOptimize(Shop::SaveProgression());
}
BENCHMARK(BM_ShopSaveProgression)->Unit(benchmark::kMillisecond);

// Opening the shop screen the first time: the screen made from its prefab, then the first show,
// which builds the category panel, its first page and a tile per skin and lays them out.
void BM_ShopFirstPage(benchmark::State& state) {
    engine::Engine engine;
    BenchShop shop;
    if (!shop.ok()) return state.SkipWithError("no shipped shop data");
    const auto screen = engine::Assets::Load<engine::Prefab>("prefabs/ui/shop_screen.json");
    if (!screen) return state.SkipWithError("no shop screen prefab");
    size_t tiles = 0;
    for (auto _ : state) {
        engine::GameObject* made = engine::Instantiate(screen);
        auto* visual = made ? made->GetComponent<Orvane::Shop::UI::ShopVisual>() : nullptr;
        if (!visual) return state.SkipWithError("the prefab has no ShopVisual");
        visual->Show();
        const Orvane::Shop::UI::CategoryVisual* panel = visual->CurrentCategory();
        const Orvane::Shop::UI::PageVisual* page = panel ? panel->CurrentPage() : nullptr;
        tiles = page ? page->items.size() : 0;
        state.PauseTiming();
        engine::Object::DestroyImmediate(made);
        state.ResumeTiming();
    }
    state.counters["tiles"] = static_cast<double>(tiles);
}
BENCHMARK(BM_ShopFirstPage)->Unit(benchmark::kMillisecond);

}  // namespace
