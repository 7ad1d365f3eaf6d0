#pragma once

#include <memory>
#include <string>

namespace engine {
class Visitor;
}

namespace Orvane::Shop {

/// The saved progress of one item: how much of it is owned and whether it is the one in use.
struct ItemProgress {
    /// Id of the ItemConfig this progress belongs to.
    int configId = 0;
    /// Amount owned (the item is unlocked at its config's maxValue).
    double currentValue = 0.0;
    /// Whether the item is the one in use in its category.
    bool isUsed = false;

    /// "currentValue {0}, isUsed {1}".
    std::string ToString() const;

    /// Serialised fields, in the order of the save file.
    void Reflect(engine::Visitor& v);
};

using ItemProgressPtr = std::shared_ptr<ItemProgress>;

}  // namespace Orvane::Shop
