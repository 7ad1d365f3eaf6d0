// Every component type the shipped data names is in the program. A type whose registration is
// left out of the link would make the scenes that use it load without it.
#include "engine/assets/Assets.h"
#include "engine/assets/JsonFiles.h"
#include "engine/assets/TypeRegistry.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

namespace {

using engine::Json;

// Type names a data value uses, with where: every "type" string (components in scenes and
// prefabs) and the component of every prefab-instance override ("Child/Path:Type.field").
void CollectTypes(const Json& j, const std::string& file, std::map<std::string, std::string>& types) {
    if (j.is_object()) {
        if (auto it = j.find("type"); it != j.end() && it->is_string())
            types.emplace(it->get<std::string>(), file);
        if (auto it = j.find("overrides"); it != j.end() && it->is_object()) {
            for (const auto& [key, value] : it->items()) {
                const size_t colon = key.find(':');
                const std::string rest = colon == std::string::npos ? key : key.substr(colon + 1);
                const std::string type = rest.substr(0, rest.find('.'));
                if (type != "GameObject") types.emplace(type, file + " (override " + key + ")");
            }
        }
        for (const auto& [key, value] : j.items())
            CollectTypes(value, file, types);
    } else if (j.is_array()) {
        for (const Json& v : j)
            CollectTypes(v, file, types);
    }
}

TEST(ShippedDataTest, EveryTypeTheDataNamesIsRegistered) {
    namespace fs = std::filesystem;
    const fs::path root = engine::Assets::root();
    ASSERT_TRUE(fs::is_directory(root)) << root;
    std::map<std::string, std::string> types;
    int files = 0;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        if (!entry.is_regular_file() || entry.path().extension() != ".json") continue;
        const std::string rel = fs::relative(entry.path(), root).generic_string();
        std::ifstream in(entry.path());
        std::stringstream text;
        text << in.rdbuf();
        Json j;
        ASSERT_TRUE(engine::assets_detail::ParseJsonText(text.str(), rel, j)) << rel;
        CollectTypes(j, rel, types);
        ++files;
    }
    ASSERT_GT(files, 0);
    ASSERT_FALSE(types.empty());
    for (const auto& [name, where] : types) {
        EXPECT_TRUE(engine::TypeRegistry::FindComponent(name) || engine::TypeRegistry::FindRecord(name))
            << "\"" << name << "\", named by " << where << ", is not registered";
    }
}

}  // namespace
