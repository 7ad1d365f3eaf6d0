#pragma once

// Internal to engine/assets: what the expansion and the build of prefabs both read from a node
// of a prefab tree.

#include "engine/assets/JsonValues.h"

#include <string>

namespace engine::assets_detail {

/// The object name a node gives ("GameObject" when it has no string "name").
inline std::string NodeName(const Json& node) {
    auto it = node.find("name");
    return it != node.end() && it->is_string() ? it->get<std::string>() : std::string("GameObject");
}

}  // namespace engine::assets_detail
