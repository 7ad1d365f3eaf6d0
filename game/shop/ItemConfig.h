#pragma once

#include "engine/assets/Asset.h"
#include "engine/assets/Prefab.h"
#include "engine/ui/Sprite.h"
#include "game/shop/ShopTypes.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {
class Visitor;
}

namespace Orvane::Shop {

/// The static description of one item the shop sells: what it is called, how it looks in the shop
/// and how much of it unlocks it. Loaded from data; progress lives in ItemProgress.
class ItemConfig {
public:
    virtual ~ItemConfig() = default;

    std::string name;
    /// Key that links the saved progress to this config.
    int id = 0;
    std::vector<Label> tags;
    /// Picture of the item on its shop tile ("atlas.json#name" or a PNG); none: no picture.
    engine::Asset<engine::Sprite> icon;
    /// Template shown in the shop's 3D preview (and, for a skin, put on the blade); none: 2D only.
    engine::Asset<engine::Prefab> preview3D;
    /// Amount a new progress starts with (1 with the default maximum: owned from the start).
    double baseValue = 0.0;
    /// Amount at which the item is unlocked.
    double maxValue = 1.0;
    /// Disabled items are dropped from the shop.
    bool enable = true;

    /// A new config with the same values and its own tag list.
    virtual std::shared_ptr<ItemConfig> Copy() const;
    /// "id {0}, name {1}, tags {2} baseValue {3}, maxValue {4}, enable {5}".
    std::string ToString() const;

    /// Serialised fields.
    void Reflect(engine::Visitor& v);
};

using ItemConfigPtr = std::shared_ptr<ItemConfig>;

}  // namespace Orvane::Shop
