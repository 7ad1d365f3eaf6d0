/*
 * Writes reflected data as JSON and builds the JSON tree for a hierarchy of game objects. Visitor
 * calls pass their values through Put into the object or array on top of a stack of frames; Begin
 * calls push a frame and End calls pop it, so they have to be paired. WriteObjectTree walks the
 * hierarchy with one TreeWriter, which gives each reflected component its own JsonWriter and can
 * drop fields equal to those of a newly created one.
 */
#include "engine/assets/JsonWriter.h"

#include "engine/assets/AssetsLog.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/core/Format.h"
#include "engine/core/Transform.h"

#include <map>
#include <memory>

namespace engine {

// The first frame points at the caller's object and typeName_ is only a view, so both must outlive
// the writer. Members already in the object stay unless a field of the same name replaces them.
JsonWriter::JsonWriter(Json& out, const GameObject* root, std::string_view typeName)
    : root_(root), typeName_(typeName) {
    if (!out.is_object()) out = Json::object();
    frames_.push_back(Frame{&out, false});
}

// Inside an array the name is ignored and the value appended; in an object a repeated name
// overwrites the earlier value. The returned reference holds only until this container gains
// another element, as ordered_json keeps object members in a vector.
Json& JsonWriter::Put(std::string_view name, Json value) {
    Frame& f = frames_.back();
    if (f.isArray) {
        f.node->push_back(std::move(value));
        return f.node->back();
    }
    Json& slot = (*f.node)[std::string(name)];
    slot = std::move(value);
    return slot;
}

void JsonWriter::Field(std::string_view name, bool& value) {
    Put(name, value);
}
void JsonWriter::Field(std::string_view name, int& value) {
    Put(name, value);
}
void JsonWriter::Field(std::string_view name, float& value) {
    Put(name, json::FromFloat(value));
}
void JsonWriter::Field(std::string_view name, double& value) {
    Put(name, value);
}
void JsonWriter::Field(std::string_view name, std::string& value) {
    Put(name, value);
}
void JsonWriter::Field(std::string_view name, Vector2& value) {
    Put(name, json::FromVector(value));
}
void JsonWriter::Field(std::string_view name, Vector3& value) {
    Put(name, json::FromVector(value));
}
void JsonWriter::Field(std::string_view name, Vector4& value) {
    Put(name, json::FromVector(value));
}
void JsonWriter::Field(std::string_view name, Quaternion& value) {
    Put(name, json::FromQuaternion(value));
}
void JsonWriter::Field(std::string_view name, Color& value) {
    Put(name, json::FromColor(value));
}
void JsonWriter::Field(std::string_view name, Gradient& value) {
    Put(name, json::FromGradient(value));
}
void JsonWriter::Field(std::string_view name, AnimationCurve& value) {
    Put(name, json::FromCurve(value));
}

// A value without a name is written as its number, so it is not lost.
void JsonWriter::EnumField(std::string_view name, int& value, const EnumNames& names) {
    const std::string_view member = names.NameOf(value);
    if (member.empty())
        Put(name, value);
    else
        Put(name, std::string(member));
}

// Climbs from object to root, then joins the names in reverse: for Hand below Arm below root it
// collects Hand, Arm and returns "Arm/Hand". Climbing past the topmost parent leaves go null,
// which means object is not below root.
std::optional<std::string> JsonWriter::PathFrom(const GameObject* root, const GameObject* object) {
    if (!root || !object) return std::nullopt;
    std::vector<const GameObject*> chain;
    const GameObject* go = object;
    for (; go && go != root; go = go->parentObject())
        chain.push_back(go);
    if (go != root) return std::nullopt;
    std::string path;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        if (!path.empty()) path += '/';
        path += (*it)->name();
    }
    return path;
}

// An empty reference gives null without a message. Callers test is_object to learn whether a
// reference was written. Without a root, as in WriteRecord, any non-null target counts as outside.
Json JsonWriter::RefJson(std::string_view name, GameObject* target) {
    if (!target) return nullptr;
    std::optional<std::string> path = PathFrom(root_, target);
    if (!path) {
        assets_detail::Report(Fmt("writing {}.{}: \"{}\" is outside the written objects; written as null",
                                  typeName_, name, target->name()));
        return nullptr;
    }
    return Json{{"ref", *path}};
}

void JsonWriter::Field(std::string_view name, Ref<GameObject>& value) {
    Put(name, RefJson(name, value.get()));
}

void JsonWriter::ComponentRefField(std::string_view name, Ref<Component>& value,
                                   const ComponentRefType& type) {
    Component* c = value.get();
    Json j = RefJson(name, c ? c->gameObject() : nullptr);
    // The check matters: indexing a null Json by name would turn it into an object, and the null
    // reference would be lost.
    if (j.is_object()) j["component"] = TypeRegistry::NameOf(c);
    Put(name, std::move(j));
}

// Calls keep their order, but one whose target RefJson turns into null is skipped, so the array
// may be shorter than value.calls.
void JsonWriter::Field(std::string_view name, Hook& value) {
    Json calls = Json::array();
    for (const HookCall& call : value.calls) {
        Json target = RefJson(name, call.target.get());
        if (!target.is_object()) continue;
        Json c = Json::object();
        c["ref"] = target["ref"];
        if (!call.component.empty()) c["component"] = call.component;
        c["method"] = call.method;
        const HookArgument& a = call.argument;
        switch (a.kind) {
            // Leaves "argument" out, which keeps this case apart from a null object argument,
            // written as null.
            case HookArgument::Kind::None:
                break;
            case HookArgument::Kind::Int:
                c["argument"] = a.intValue;
                break;
            case HookArgument::Kind::Float:
                c["argument"] = json::FromFloat(a.floatValue);
                break;
            case HookArgument::Kind::String:
                c["argument"] = a.stringValue;
                break;
            case HookArgument::Kind::Bool:
                c["argument"] = a.boolValue;
                break;
            case HookArgument::Kind::Object:
                c["argument"] = RefJson(name, a.objectValue.get());
                break;
        }
        calls.push_back(std::move(c));
    }
    Put(name, std::move(calls));
}

void JsonWriter::AssetField(std::string_view name, AssetHandle& value) {
    if (value.path.empty())
        Put(name, nullptr);
    else
        Put(name, Json{{"asset", value.path}});
}

// The empty object is stored first, so a record without fields still appears. The frame's pointer
// stays valid because, until EndRecord, new values go into the child and the parent does not grow.
bool JsonWriter::BeginRecord(std::string_view name) {
    Json& slot = Put(name, Json::object());
    frames_.push_back(Frame{&slot, false});
    return true;
}

void JsonWriter::EndRecord() {
    frames_.pop_back();
}

bool JsonWriter::BeginArray(std::string_view name, size_t& size) {
    Json& slot = Put(name, Json::array());
    frames_.push_back(Frame{&slot, true});
    return true;
}

void JsonWriter::EndArray() {
    frames_.pop_back();
}

// ---------------------------------------------------------------------------------------
// Object trees

namespace {

// State for one walk. root stays the top of the tree while Node descends, so references in deep
// children are still written from the top.
struct TreeWriter {
    GameObject* root;
    WriteOptions options;
    std::map<const ComponentType*, Json> defaults;

    // Reflects a new component once per type and caches the result. Entries of a std::map do not
    // move when others are added, so the returned reference stays valid. A type lacking create or
    // reflect gets an empty object, so none of its fields count as default.
    const Json& DefaultsOf(const ComponentType* type) {
        auto it = defaults.find(type);
        if (it != defaults.end()) return it->second;
        Json out = Json::object();
        if (type->create && type->reflect) {
            std::unique_ptr<Component> fresh = type->create();
            JsonWriter writer(out, nullptr, type->name);
            type->reflect(fresh.get(), writer);
        }
        return defaults.emplace(type, std::move(out)).first->second;
    }

    Json Node(GameObject* go) {
        Json node = Json::object();
        node["name"] = go->name();
        if (!options.omitDefaults || go->tag() != "Untagged") node["tag"] = go->tag();
        if (!options.omitDefaults || go->layer() != 0) node["layer"] = go->layer();
        if (!options.omitDefaults || !go->activeSelf()) node["active"] = go->activeSelf();

        Transform* t = go->transform();
        Json transform = Json::object();
        if (!options.omitDefaults || t->localPosition() != Vector3::zero)
            transform["position"] = json::FromVector(t->localPosition());
        if (!options.omitDefaults || t->localRotation() != Quaternion::identity)
            transform["rotation"] = json::FromQuaternion(t->localRotation());
        if (!options.omitDefaults || t->localScale() != Vector3::one)
            transform["scale"] = json::FromVector(t->localScale());
        if (!transform.empty()) node["transform"] = std::move(transform);

        Json components = Json::array();
        for (const auto& c : go->components()) {
            if (c.get() == t) continue;
            const ComponentType* type = TypeRegistry::Of(c.get());
            if (!type || !type->create) {
                assets_detail::Report(Fmt("writing {}: component {} is not registered; left out",
                                          assets_detail::ObjectPath(go, root), c->TypeName()));
                continue;
            }
            Json entry = Json::object();
            entry["type"] = type->name;
            if (auto* b = dynamic_cast<Behaviour*>(c.get()); b && !b->enabled()) entry["enabled"] = false;
            Json fields = Json::object();
            if (type->reflect) {
                JsonWriter writer(fields, root, type->name);
                type->reflect(c.get(), writer);
            }
            const Json* defaultFields = options.omitDefaults ? &DefaultsOf(type) : nullptr;
            // Compares one top-level field at a time: with defaults speed 5 and range 2, a
            // component with speed 7 and range 2 gets only "speed": 7. A nested record that
            // differs in one member is written whole. With no fields left, the entry still holds
            // its type, so the component is kept.
            for (auto& [key, value] : fields.items()) {
                if (defaultFields) {
                    auto d = defaultFields->find(key);
                    if (d != defaultFields->end() && *d == value) continue;
                }
                entry[key] = value;
            }
            components.push_back(std::move(entry));
        }
        if (!components.empty()) node["components"] = std::move(components);

        Json children = Json::array();
        for (Transform* child : t->children())
            children.push_back(Node(child->gameObject()));
        if (!children.empty()) node["children"] = std::move(children);
        return node;
    }
};

}  // namespace

// A null root gives JSON null, not an empty object. The cache of defaults lasts for this call
// only.
Json WriteObjectTree(GameObject* root, const WriteOptions& options) {
    if (!root) return nullptr;
    TreeWriter writer{root, options, {}};
    return writer.Node(root);
}

}  // namespace engine
