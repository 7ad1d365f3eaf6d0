#pragma once

#include "engine/assets/JsonValues.h"
#include "engine/assets/Visitor.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

/// Writes a record's fields into a JSON object, in the form the readers take back. References
/// are written as paths from `root` (an object outside `root`'s hierarchy is written as null,
/// with a log line); assets as {"asset": path}.
class JsonWriter final : public Visitor {
public:
    /// Writes into `out` (made an object); `typeName` prefixes field names in messages.
    JsonWriter(Json& out, const GameObject* root, std::string_view typeName);

    void Field(std::string_view name, bool& value) override;
    void Field(std::string_view name, int& value) override;
    void Field(std::string_view name, float& value) override;
    void Field(std::string_view name, double& value) override;
    void Field(std::string_view name, std::string& value) override;
    void Field(std::string_view name, Vector2& value) override;
    void Field(std::string_view name, Vector3& value) override;
    void Field(std::string_view name, Vector4& value) override;
    void Field(std::string_view name, Quaternion& value) override;
    void Field(std::string_view name, Color& value) override;
    void Field(std::string_view name, Gradient& value) override;
    void Field(std::string_view name, AnimationCurve& value) override;
    void Field(std::string_view name, Ref<GameObject>& value) override;
    void Field(std::string_view name, Hook& value) override;
    void ComponentRefField(std::string_view name, Ref<Component>& value,
                           const ComponentRefType& type) override;
    void AssetField(std::string_view name, AssetHandle& value) override;
    void EnumField(std::string_view name, int& value, const EnumNames& names) override;
    bool BeginRecord(std::string_view name) override;
    void EndRecord() override;
    bool BeginArray(std::string_view name, size_t& size) override;
    void EndArray() override;
    using Visitor::Field;

    /// The path of `object` from `root` ("" for the root), or nothing when it lies outside.
    static std::optional<std::string> PathFrom(const GameObject* root, const GameObject* object);

private:
    struct Frame {
        Json* node;
        bool isArray;
    };
    Json& Put(std::string_view name, Json value);
    Json RefJson(std::string_view name, GameObject* target);

    const GameObject* root_;
    std::string_view typeName_;
    std::vector<Frame> frames_;
};

/// How WriteObjectTree writes.
struct WriteOptions {
    /// Leave out values equal to the type's defaults (a file sets only what differs).
    bool omitDefaults = true;
};

/// The object tree of `root` in the prefab format: name, tag, layer, active, transform,
/// components with their fields, children. Components of unregistered types are left out (with
/// a log line).
Json WriteObjectTree(GameObject* root, const WriteOptions& options = {});

/// The record's fields as a JSON object (references are written as null).
template <Reflectable T>
Json WriteRecord(T& value, std::string_view typeName = {}) {
    Json out = Json::object();
    JsonWriter writer(out, nullptr, typeName);
    value.Reflect(writer);
    return out;
}

}  // namespace engine
