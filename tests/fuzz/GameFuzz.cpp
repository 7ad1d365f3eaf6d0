// Builds the game's own prefabs and scenes with some of their fields changed to values the input
// picks: numbers at and far beyond any sane range, the writer's "nan" and "inf", wrong kinds of
// value, odd strings. Then it runs up to two seconds of frames with the whole game linked (physics,
// the strip, the camera, the level flow). Nothing may crash, hang, leak or trip an assertion.

#include "engine/assets/Assets.h"
#include "engine/assets/Prefab.h"
#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/ProcessState.h"
#include "engine/platform/DataFiles.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fuzzer/FuzzedDataProvider.h>
#include <limits>
#include <string>
#include <vector>

using engine::Assets;
using engine::Debug;
using Json = nlohmann::json;

namespace {

/// One shipped prefab or scene: its path under the assets folder, its tree and its leaves.
struct ShippedFile {
    std::string path;
    Json tree;
    std::vector<Json::json_pointer> leaves;
};

std::vector<ShippedFile>& Files() {
    static std::vector<ShippedFile> files;
    return files;
}

void Load(const std::string& folder) {
    const std::filesystem::path root(PAPERCUT_ASSETS_DIR);
    std::vector<std::filesystem::path> found;
    for (const auto& entry : std::filesystem::directory_iterator(root / folder))
        if (entry.path().extension() == ".json" && entry.path().filename() != "scenes.json")
            found.push_back(entry.path());
    std::sort(found.begin(), found.end());  // the same order on every machine, so inputs replay
    for (const std::filesystem::path& path : found) {
        ShippedFile file;
        file.path = folder + "/" + path.filename().string();
        file.tree = Json::parse(engine::ReadTextFile(path.string()), nullptr, false);
        if (file.tree.is_discarded()) continue;
        const Json flat = file.tree.flatten();
        for (const auto& [pointer, value] : flat.items())
            file.leaves.emplace_back(pointer);
        Files().push_back(std::move(file));
    }
}

/// A value the input chooses: mostly the edges that data gets wrong.
Json NastyValue(FuzzedDataProvider& in) {
    switch (in.ConsumeIntegralInRange(0, 15)) {
        case 0:
            return "nan";
        case 1:
            return in.ConsumeBool() ? "inf" : "-inf";
        case 2:
            return std::numeric_limits<int32_t>::min();
        case 3:
            return std::numeric_limits<int32_t>::max();
        case 4:
            return in.ConsumeBool() ? 1e300 : -1e300;
        case 5:
            return in.ConsumeBool() ? 1e39 : 3.0e38;
        case 6:
            return in.ConsumeIntegralInRange(-3, 3);
        case 7:
            return in.ConsumeIntegral<int64_t>();
        case 8:
            return in.ConsumeFloatingPoint<double>();
        case 9:
            return in.ConsumeFloatingPointInRange(-1e6, 1e6);
        case 10:
            return in.ConsumeBool();
        case 11:
            return nullptr;
        case 12:
            return in.ConsumeRandomLengthString(24);
        case 13:
            return Json::array({in.ConsumeFloatingPoint<float>(), "nan", 0});
        case 14:
            return Json::object({{"ref", in.ConsumeRandomLengthString(12)}});
        default:
            return in.ConsumeFloatingPointInRange(-1e-30, 1e-30);
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    Debug::SetStderr(false);
    Assets::SetRoot(PAPERCUT_ASSETS_DIR);
    for (const char* folder : {"prefabs", "sections", "scenes"})
        Load(folder);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (Files().empty()) return 0;
    FuzzedDataProvider in(data, size);
    const ShippedFile& file = Files()[in.ConsumeIntegralInRange<size_t>(0, Files().size() - 1)];
    Json tree = file.tree;
    const int changes = in.ConsumeIntegralInRange(1, 6);
    for (int i = 0; i < changes && !file.leaves.empty(); ++i) {
        const Json::json_pointer& leaf =
            file.leaves[in.ConsumeIntegralInRange<size_t>(0, file.leaves.size() - 1)];
        tree[leaf] = NastyValue(in);
    }
    const int frames = in.ConsumeIntegralInRange(1, 120);
    {
        engine::Engine engine;
        if (auto prefab =
                engine::Prefab::Parse(tree.dump(-1, ' ', false, Json::error_handler_t::replace), file.path)) {
            prefab->Instantiate();
            for (int f = 0; f < frames; ++f)
                engine.Tick(1.0f / 60.0f);
        }
    }
    // Each input starts from the same state: singletons, caches and remembered log lines.
    engine::ProcessState::Reset();
    Debug::SetStderr(false);
    Assets::SetRoot(PAPERCUT_ASSETS_DIR);
    return 0;
}
