#pragma once

#include "engine/assets/JsonValues.h"

#include <string>
#include <string_view>

namespace engine::assets_detail {

/// Deepest nesting of arrays and objects an asset file may have.
constexpr int kMaxJsonDepth = 128;

/// Parses asset text (comments allowed). Logs "[file] malformed JSON: ..." or a nesting that is
/// too deep, and returns false, when the text cannot be used.
bool ParseJsonText(std::string_view text, std::string_view file, Json& out);
/// Reads and parses `path` under the assets folder; on failure `error` says why ("no asset
/// \"...\"" when the file is missing; the parse problem itself is logged).
bool ReadJsonFile(const std::string& path, Json& out, std::string& error);
/// Whether no value of `j` is nested deeper than `limit` levels.
bool DepthWithin(const Json& j, int limit);

}  // namespace engine::assets_detail
