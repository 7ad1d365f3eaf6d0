#pragma once

#include "game/shop/ItemConfig.h"
#include "game/shop/Items.h"

#include <memory>

namespace Orvane::Shop {

/// A blade skin sold in the shop: preview3D is the skin's model template (put under the blade's
/// SkinContainer), icon its shop tile picture.
class SkinItem : public ItemConfig {
public:
    std::shared_ptr<ItemConfig> Copy() const override;
};

/// The data asset listing every skin in shop order (assets/shop/skins.json):
///
///     { "id": 0,
///       "items": [ { "name": "Katana", "id": 0, "tags": ["Common"],
///                    "icon": "shop/skin_icons.json#katana",
///                    "preview3D": "shop/skins/katana.json",
///                    "baseValue": 1, "maxValue": 1, "enable": true }, ... ] }
class SkinItems : public Items<SkinItem> {
public:
    void Reflect(engine::Visitor& v) { Items<SkinItem>::Reflect(v); }
};

}  // namespace Orvane::Shop
