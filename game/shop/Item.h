#pragma once

#include "game/shop/ItemConfig.h"
#include "game/shop/ItemProgress.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace Orvane::Shop {

/// One item of the shop: its static config paired with its saved progress. The config and the
/// progress are shared with the lists they came from (the progress list is what gets saved).
template <typename TConfig, typename TProgress>
class BasicItem {
public:
    BasicItem(std::shared_ptr<TConfig> config, std::shared_ptr<TProgress> progress)
        : config(std::move(config)), progress(std::move(progress)) {}

    std::shared_ptr<TConfig> config;
    std::shared_ptr<TProgress> progress;

    /// Whether this item is the one in use in its category.
    bool IsUsed() const { return progress->isUsed; }
    void IsUsed(bool value) { progress->isUsed = value; }
    /// Amount owned.
    double Amount() const { return progress->currentValue; }
    void Amount(double value) { progress->currentValue = value; }

    int Id() const { return config->id; }
    const std::string& Name() const { return config->name; }
    const std::vector<Label>& Tags() const { return config->tags; }
    const engine::Asset<engine::Sprite>& Icon() const { return config->icon; }
    const engine::Asset<engine::Prefab>& Preview3D() const { return config->preview3D; }
    double BaseAmount() const { return config->baseValue; }
    double MaxAmount() const { return config->maxValue; }
    bool Enable() const { return config->enable; }
    /// Unlocked: the amount owned has reached the maximum.
    bool IsMaxedOut() const { return Amount() >= MaxAmount(); }
};

/// The items the shop works with.
using Item = BasicItem<ItemConfig, ItemProgress>;
using ItemPtr = std::shared_ptr<Item>;

}  // namespace Orvane::Shop
