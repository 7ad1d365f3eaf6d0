#pragma once

#include "engine/assets/Asset.h"
#include "engine/ui/Sprite.h"
#include "game/shop/Page.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {
class Visitor;
}

namespace Orvane::Shop {

/// A tab of the shop: a named list of pages.
class Category {
public:
    std::string name;
    /// Icon of the category's button; none: no icon.
    engine::Asset<engine::Sprite> icon;
    /// The pages in swipe order (shared with the structure they came from).
    std::vector<PagePtr> pages;

    /// A category with the same name and icon and a new list holding the same page objects.
    std::shared_ptr<Category> Copy() const;

    /// Serialised fields; "pages" is a list of Page records.
    void Reflect(engine::Visitor& v);
};

using CategoryPtr = std::shared_ptr<Category>;

/// The shop's layout: its categories in tab order.
class ShopStructure {
public:
    std::vector<CategoryPtr> categories;

    /// Serialised fields; "categories" is a list of Category records.
    void Reflect(engine::Visitor& v);
};

/// The data asset of a shop structure (assets/shop/*.json):
///
///     { "uniqueId": 0,
///       "shopStructure": { "categories": [ { "name": "Blades", "icon": "...",
///           "pages": [ { "name": "Blades", "identifier": 0, "unlockRandomly": true,
///                        "payment": { "usePayment": true, "paymentType": "Coin",
///                                     "paymentIcon": "...", "equation": "300" },
///                        "reward": { ... }, "message": { ... }, "row": 3, "column": 3 } ] } ] } }
class ShopStructureScriptable {
public:
    int uniqueId = 0;
    ShopStructure shopStructure;

    /// Serialised fields.
    void Reflect(engine::Visitor& v);
};

}  // namespace Orvane::Shop
