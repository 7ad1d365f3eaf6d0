/*
 * Turns asset files into Json trees. ReadJsonFile builds the full path, checks that the file
 * exists and passes its text to ParseJsonText, which accepts it only if it parses and DepthWithin
 * approves its nesting.
 */
#include "engine/assets/JsonFiles.h"

#include "engine/assets/Assets.h"
#include "engine/assets/AssetsLog.h"
#include "engine/core/Format.h"
#include "engine/platform/DataFiles.h"

namespace engine::assets_detail {

// Each level down uses up one of `limit`, and the walk stops below zero, so its own recursion is
// bounded too. With limit 1, [1] passes (the number is checked at 0) but [[1]] fails (the number
// arrives at -1).
bool DepthWithin(const Json& j, int limit) {
    if (limit < 0) return false;
    if (!j.is_structured()) return true;
    for (const Json& v : j)
        if (!DepthWithin(v, limit - 1)) return false;
    return true;
}

bool ParseJsonText(std::string_view text, std::string_view file, Json& out) {
    try {
        out = Json::parse(text.begin(), text.end(), nullptr, true, true);
    } catch (const Json::exception& e) {
        Report(Fmt("[{}] malformed JSON: {}", file, e.what()));
        return false;
    }
    // The parser and the destructor are iterative; this check keeps every later recursive walk
    // (copies, expansion, building) on a bounded stack.
    if (!DepthWithin(out, kMaxJsonDepth)) {
        Report(Fmt("[{}] nested deeper than {} levels", file, kMaxJsonDepth));
        out = nullptr;
        return false;
    }
    return true;
}

bool ReadJsonFile(const std::string& path, Json& out, std::string& error) {
    const std::string full = Assets::FullPath(path);
    if (!FileExists(full)) {
        error = Fmt("no asset \"{}\"", path);
        return false;
    }
    if (!ParseJsonText(ReadTextFile(full), path, out)) {
        error = Fmt("asset \"{}\" is not valid JSON", path);
        return false;
    }
    return true;
}

}  // namespace engine::assets_detail
