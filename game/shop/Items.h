#pragma once

#include "engine/assets/Visitor.h"

#include <memory>
#include <vector>

namespace Orvane::Shop {

/// A data asset listing the configs of one kind of item, in shop order.
///
///     { "id": 0, "items": [ { "name": "...", "id": 0, ... }, ... ] }
template <typename TConfig>
class Items {
public:
    int id = 0;
    std::vector<std::shared_ptr<TConfig>> items;

    /// Serialised fields: "id" and "items" (each element one config record).
    void Reflect(engine::Visitor& v) {
        v.Field("id", id);
        std::vector<TConfig> plain;
        plain.reserve(items.size());
        for (const auto& config : items)
            plain.push_back(config ? *config : TConfig());
        v.Field("items", plain);
        items.resize(plain.size());
        for (size_t i = 0; i < plain.size(); ++i) {
            if (!items[i]) items[i] = std::make_shared<TConfig>();
            *items[i] = plain[i];
        }
    }
};

}  // namespace Orvane::Shop
