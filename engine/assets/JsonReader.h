#pragma once

#include "engine/assets/JsonValues.h"
#include "engine/assets/Visitor.h"

#include <string>
#include <string_view>
#include <vector>

namespace engine {

/// Finds the objects that "ref" paths name while a file is being built.
class RefResolver {
public:
    virtual ~RefResolver() = default;
    /// The object at `path` from the root of file context `context`, or null.
    virtual GameObject* Resolve(int context, std::string_view path) = 0;
};

/// Where the values being read come from, for messages and references.
struct ReadSource {
    /// File name as messages show it ("prefabs/gate.json").
    std::string_view file;
    /// The object whose component is read (default target of hooks), or null for records.
    GameObject* object = nullptr;
    /// Root of the file the object belongs to; messages show the object's path from it.
    GameObject* contextRoot = nullptr;
    /// Data name of the component or record type ("Gate", "Level").
    std::string_view typeName;
    /// File context of references that carry none.
    int context = 0;
    /// Null where references are not allowed (record files).
    RefResolver* resolver = nullptr;
};

/// Which fields a JsonReader visit sets: loaders read plain values first and references in a
/// second visit, once every object of the file exists.
enum class ReadPass { Values, References, Both };

/// Reads a record's fields from a JSON object. Keys that are absent leave the field at its
/// current value (the default); every problem is logged once with file, object path and field
/// ("ASSETS: [prefabs/gate.json] Gate/Center: Gate.center: no object \"Centre\"") and the field
/// is left as it was.
class JsonReader final : public Visitor {
public:
    JsonReader(const Json& record, const ReadSource& source, ReadPass pass);

    /// Marks a key of the top record as known although no field has it ("type", "enabled").
    void Known(std::string_view key);
    /// Logs each key of the top record that no field took (values passes only; call after the visit).
    void ReportUnknown();

    void Field(std::string_view name, bool& value) override;
    void Field(std::string_view name, int& value) override;
    void Field(std::string_view name, float& value) override;
    void Field(std::string_view name, double& value) override;
    void Field(std::string_view name, int& value, const FieldRange& range) override;
    void Field(std::string_view name, float& value, const FieldRange& range) override;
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

private:
    struct Frame {
        const Json* node;
        bool isArray;
        size_t next = 0;
        std::string_view name;
        long index = -1;
        std::vector<std::string_view> used;
    };

    bool ReadsValues() const { return pass_ != ReadPass::References; }
    bool ReadsReferences() const { return pass_ != ReadPass::Values; }
    const Json* Take(std::string_view name, long& index);
    void MarkUsed(std::string_view name);
    std::string FieldPath(std::string_view name, long index) const;
    void Problem(std::string_view name, long index, std::string_view message) const;
    template <typename F>
    void Scalar(std::string_view name, F&& convert);
    bool ResolveObject(const Json& j, std::string_view name, long index, GameObject*& out);
    /// Reads one hook call's keys into `call` (its target defaults to the object being read);
    /// false when a key was present but unusable.
    bool ReadHookCall(const Json& entry, std::string_view where, HookCall& call);
    /// Reads a hook call's "argument"; false (with a message) when it cannot be used.
    bool ReadHookArgument(const Json& value, std::string_view where, HookArgument& argument);
    /// Looks up the call's method on its target and fits the argument to it (an int passes for a
    /// float), reporting what does not match.
    void CheckHookMethod(std::string_view where, HookCall& call);
    void ReportUnknownIn(const Frame& frame);

    ReadSource source_;
    ReadPass pass_;
    std::vector<Frame> frames_;
};

/// Reads a record (a type with Reflect) from a JSON object, logging problems against `file`.
template <Reflectable T>
void ReadRecord(const Json& record, T& value, std::string_view file, std::string_view typeName) {
    ReadSource source;
    source.file = file;
    source.typeName = typeName;
    JsonReader reader(record, source, ReadPass::Both);
    value.Reflect(reader);
    reader.ReportUnknown();
}

}  // namespace engine
