// Material assets: a materials/*.json record names the shader, the main colour and texture and
// the extra named properties; each bad field is logged and skipped.
#include "engine/assets/AssetsLog.h"
#include "engine/assets/JsonFiles.h"
#include "engine/core/Format.h"
#include "engine/render/Material.h"

namespace engine {

// Builds a material from one JSON record. Null comes back only when the record cannot be read or
// is not an object; after that, problems are logged and loading goes on. Fields are handled one by
// one in the order the record yields them, and a field that is absent keeps the value a new
// Material starts with.
std::shared_ptr<Material> AssetLoader<Material>::Load(const std::string& path, std::string& error) {
    Json j;
    if (!assets_detail::ReadJsonFile(path, j, error)) return nullptr;
    if (!j.is_object()) {
        assets_detail::Report(Fmt("[{}] {}", path, json::Expected("a Material object", j)));
        error = Fmt("asset \"{}\" is not a material", path);
        return nullptr;
    }
    auto material = std::make_shared<Material>();
    // Set before the fields are read, so the path serves as the name unless the record gives its
    // own.
    material->name = path;
    auto problem = [&](std::string_view field, std::string_view message) {
        assets_detail::Report(Fmt("[{}] Material.{}: {}", path, field, message));
    };
    for (const auto& [key, value] : j.items()) {
        std::string why;
        if (key == "name") {
            if (!json::ToString(value, material->name, why)) problem(key, why);
        } else if (key == "shader") {
            // Converted into a local first, so the material's setter runs only when the conversion
            // succeeds.
            std::string shader;
            if (json::ToString(value, shader, why))
                material->shader(shader);
            else
                problem(key, why);
        } else if (key == "color") {
            Color c;
            if (json::ToColor(value, c, why))
                material->color(c);
            else
                problem(key, why);
        } else if (key == "texture") {
            std::string texture;
            // An explicit null means no texture and is accepted, so it must be tested before the
            // string conversion.
            if (value.is_null())
                material->mainTexture({});
            else if (json::ToString(value, texture, why))
                material->mainTexture(texture);
            else
                problem(key, why);
        } else if (key == "floats" || key == "colors" || key == "vectors") {
            if (!value.is_object()) {
                problem(key, json::Expected("an object of named properties", value));
                // Gives up on this group only; the remaining top-level fields are still read.
                continue;
            }
            for (const auto& [name, v] : value.items()) {
                // Includes the group in the reported name, so a bad entry "gloss" under "floats"
                // is logged as Material.floats.gloss. The group's other entries still load.
                const std::string field = Fmt("{}.{}", key, name);
                if (key == "floats") {
                    float f;
                    if (json::ToFloat(v, f, why))
                        material->SetFloat(name, f);
                    else
                        problem(field, why);
                } else if (key == "colors") {
                    Color c;
                    if (json::ToColor(v, c, why))
                        material->SetColor(name, c);
                    else
                        problem(field, why);
                } else {
                    Vector4 vec;
                    if (json::ToVector(v, vec, why))
                        material->SetVector(name, vec);
                    else
                        problem(field, why);
                }
            }
        } else {
            // A misspelt key ends up here: it is logged, the load still succeeds, and the intended
            // setting keeps its default.
            problem(key, "unknown field");
        }
    }
    return material;
}

}  // namespace engine
