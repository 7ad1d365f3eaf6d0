// Prefab files: parsing, nested prefab expansion and the two-phase build.
//
// Expansion turns a file into one self-contained tree. Every object holding a "ref" is tagged
// with "$ctx", the number of the file whose paths it uses; the root of each file's part carries
// "$ctx" too. A nested instance is replaced by a copy of the inner prefab's (already expanded)
// tree with its context numbers shifted past the outer file's, and its overrides written into
// the copy. Overrides were tagged with the outer file's number before they moved, so their
// references still resolve against the outer file. Keys starting with '$' are reserved: they
// are stripped from the input before tagging.
//
// The build creates every object and component (unawake), reads plain values, resolves
// references through the context roots, and wakes the hierarchy last.

#include "engine/assets/Prefab.h"

#include "engine/assets/Assets.h"
#include "engine/assets/AssetsLog.h"
#include "engine/assets/JsonFiles.h"
#include "engine/assets/JsonReader.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/Format.h"
#include "engine/core/Transform.h"
#include "engine/platform/DataFiles.h"

namespace engine {

using assets_detail::ObjectPath;
using assets_detail::Report;

namespace {

std::string NodeName(const Json& node) {
    auto it = node.find("name");
    return it != node.end() && it->is_string() ? it->get<std::string>() : std::string("GameObject");
}

// Strips reserved keys and tags references with their file context.
void Sanitize(Json& j, int context) {
    if (j.is_object()) {
        std::vector<std::string> reserved;
        for (const auto& [key, value] : j.items())
            if (!key.empty() && key[0] == '$') reserved.push_back(key);
        for (const std::string& key : reserved)
            j.erase(key);
        for (auto& [key, value] : j.items())
            Sanitize(value, context);
        if (j.contains("ref")) j["$ctx"] = context;
    } else if (j.is_array()) {
        for (Json& v : j)
            Sanitize(v, context);
    }
}

void Renumber(Json& j, int offset) {
    if (j.is_object()) {
        for (auto& [key, value] : j.items()) {
            if (key == "$ctx" && value.is_number_integer())
                value = value.get<int>() + offset;
            else
                Renumber(value, offset);
        }
    } else if (j.is_array()) {
        for (Json& v : j)
            Renumber(v, offset);
    }
}

Json* ChildNamed(Json& node, std::string_view name) {
    auto it = node.find("children");
    if (it == node.end() || !it->is_array()) return nullptr;
    for (Json& child : *it)
        if (child.is_object() && NodeName(child) == name) return &child;
    return nullptr;
}

Json& ObjectSlot(Json& parent, const std::string& key) {
    Json& slot = parent[key];
    if (!slot.is_object()) slot = Json::object();
    return slot;
}

std::shared_ptr<void> LoadPrefabErased(const std::string& path, std::string& error) {
    return AssetLoader<Prefab>::Load(path, error);
}

}  // namespace

struct PrefabExpander {
    Prefab& prefab;

    const std::string& File(int context) const { return prefab.files_[static_cast<size_t>(context)]; }

    void ExpandChildren(Json& node, int context, const std::string& path, int depth) {
        auto it = node.find("children");
        if (it == node.end() || !it->is_array()) return;
        Json expanded = Json::array();
        for (size_t i = 0; i < it->size(); ++i) {
            Json& child = (*it)[i];
            if (child.is_object() && child.contains("prefab")) {
                Json instance;
                if (ExpandInstance(child, context, Fmt("{}: child {}", path, i), instance))
                    expanded.push_back(std::move(instance));
            } else {
                if (child.is_object() && depth < assets_detail::kMaxJsonDepth)
                    ExpandChildren(child, context, path + "/" + NodeName(child), depth + 1);
                expanded.push_back(std::move(child));
            }
        }
        *it = std::move(expanded);
    }

    bool ExpandInstance(const Json& instance, int context, const std::string& where, Json& out) {
        const std::string file = File(context);  // a copy: files_ grows below
        const Json& source = instance["prefab"];
        if (!source.is_string()) {
            Report(Fmt("[{}] {}: prefab: {}", file, where, json::Expected("a prefab path", source)));
            return false;
        }
        const std::string path = source.get<std::string>();
        std::string error;
        auto inner =
            std::static_pointer_cast<Prefab>(Assets::Find(typeid(Prefab), path, &LoadPrefabErased, error));
        if (!inner) {
            Report(Fmt("[{}] {}: {}", file, where, error));
            return false;
        }
        out = inner->tree();
        const int offset = static_cast<int>(prefab.files_.size());
        Renumber(out, offset);
        prefab.files_.insert(prefab.files_.end(), inner->files().begin(), inner->files().end());

        const std::string at = Fmt("{} ({})", where, path);
        for (const auto& [key, value] : instance.items()) {
            if (key == "prefab" || key[0] == '$') continue;
            if (key == "name" || key == "tag" || key == "layer" || key == "active") {
                out[key] = value;
            } else if (key == "transform") {
                if (!value.is_object()) {
                    Report(Fmt("[{}] {}: transform: {}", file, at, json::Expected("an object", value)));
                    continue;
                }
                Json& transform = ObjectSlot(out, "transform");
                for (const auto& [k, v] : value.items()) {
                    transform[k] = v;
                    if (k == "euler") transform.erase("rotation");
                    if (k == "rotation") transform.erase("euler");
                }
            } else if (key == "overrides") {
                if (!value.is_object()) {
                    Report(Fmt("[{}] {}: overrides: {}", file, at, json::Expected("an object", value)));
                    continue;
                }
                for (const auto& [k, v] : value.items())
                    if (k[0] != '$') ApplyOverride(out, k, v, file, at);
            } else {
                Report(Fmt("[{}] {}: unknown key \"{}\" in a prefab instance", file, at, key));
            }
        }
        return true;
    }

    void ApplyOverride(Json& root, const std::string& key, const Json& value, const std::string& file,
                       const std::string& where) {
        auto fail = [&](std::string_view problem) {
            Report(Fmt("[{}] {}: override \"{}\": {}", file, where, key, problem));
        };
        const size_t colon = key.find(':');
        const std::string objectPath = colon == std::string::npos ? std::string() : key.substr(0, colon);
        const std::string rest = colon == std::string::npos ? key : key.substr(colon + 1);
        const size_t dot = rest.find('.');
        if (dot == std::string::npos || dot == 0 || dot + 1 == rest.size()) {
            fail("expected \"Type.field\" or \"Child/Path:Type.field\"");
            return;
        }
        const std::string type = rest.substr(0, dot);
        std::vector<std::string> fields;
        for (size_t start = dot + 1;;) {
            const size_t next = rest.find('.', start);
            fields.push_back(
                rest.substr(start, next == std::string::npos ? std::string::npos : next - start));
            if (next == std::string::npos) break;
            start = next + 1;
        }
        for (const std::string& f : fields) {
            if (f.empty()) {
                fail("empty field name");
                return;
            }
        }

        Json* node = &root;
        std::string_view remaining = objectPath;
        while (!remaining.empty()) {
            const size_t slash = remaining.find('/');
            const std::string_view part = remaining.substr(0, slash);
            remaining = slash == std::string_view::npos ? std::string_view{} : remaining.substr(slash + 1);
            if (part.empty() || part == ".") continue;
            node = ChildNamed(*node, part);
            if (!node) {
                fail(Fmt("no object \"{}\"", objectPath));
                return;
            }
        }

        if (type == "GameObject") {
            const std::string& f = fields[0];
            if (fields.size() != 1 || (f != "name" && f != "tag" && f != "layer" && f != "active")) {
                fail("GameObject overrides set name, tag, layer or active");
                return;
            }
            (*node)[f] = value;
            return;
        }
        if (type == "Transform") {
            const std::string& f = fields[0];
            if (fields.size() != 1 || (f != "position" && f != "euler" && f != "rotation" && f != "scale")) {
                fail("Transform overrides set position, euler, rotation or scale");
                return;
            }
            Json& transform = ObjectSlot(*node, "transform");
            transform[f] = value;
            if (f == "euler") transform.erase("rotation");
            if (f == "rotation") transform.erase("euler");
            return;
        }
        if (fields[0] == "type") {
            fail("the type of a component cannot be overridden");
            return;
        }
        Json* entry = nullptr;
        if (auto it = node->find("components"); it != node->end() && it->is_array()) {
            for (Json& c : *it) {
                if (c.is_object() && c.contains("type") && c["type"] == type) {
                    entry = &c;
                    break;
                }
            }
        }
        if (!entry) {
            fail(Fmt("no component {} on \"{}\"", type, objectPath.empty() ? NodeName(root) : objectPath));
            return;
        }
        Json* target = entry;
        for (size_t i = 0; i + 1 < fields.size(); ++i) {
            Json& next = (*target)[fields[i]];
            if (next.is_null()) next = Json::object();
            if (!next.is_object()) {
                fail(Fmt("{} is not a record", fields[i]));
                return;
            }
            target = &next;
        }
        (*target)[fields.back()] = value;
    }
};

Prefab::Prefab() : tree_(std::make_unique<Json>()) {}
Prefab::~Prefab() = default;

std::shared_ptr<Prefab> Prefab::Parse(std::string_view text, std::string file) {
    std::shared_ptr<Prefab> prefab(new Prefab());
    prefab->path_ = file;
    Json& tree = *prefab->tree_;
    if (!assets_detail::ParseJsonText(text, file, tree)) return nullptr;
    if (!tree.is_object()) {
        Report(Fmt("[{}] {}", file, json::Expected("an object tree", tree)));
        return nullptr;
    }
    Sanitize(tree, 0);
    tree["$ctx"] = 0;
    prefab->files_.push_back(file);
    PrefabExpander expander{*prefab};
    expander.ExpandChildren(tree, 0, NodeName(tree), 0);
    if (!assets_detail::DepthWithin(tree, 4 * assets_detail::kMaxJsonDepth)) {
        Report(Fmt("[{}] nested prefabs go too deep", file));
        return nullptr;
    }
    return prefab;
}

std::string Prefab::name() const {
    return NodeName(*tree_);
}

// ---------------------------------------------------------------------------------------
// Building

namespace {

class Builder final : public RefResolver {
public:
    explicit Builder(const Prefab& prefab) : prefab_(prefab), roots_(prefab.files().size(), nullptr) {}

    GameObject* Resolve(int context, std::string_view path) override {
        if (context < 0 || static_cast<size_t>(context) >= roots_.size() ||
            !roots_[static_cast<size_t>(context)])
            return nullptr;
        return assets_detail::FindByPath(roots_[static_cast<size_t>(context)], path);
    }

    GameObject* Build(const Prefab::BuildOptions& options) {
        GameObject* root = Create(prefab_.tree(), nullptr, 0, 0);
        Read(ReadPass::Values);
        Read(ReadPass::References);
        if (options.parent) root->transform()->SetParent(options.parent, false);
        if (options.setPose) root->transform()->SetPositionAndRotation(options.position, options.rotation);
        if (!options.nameSuffix.empty()) root->name(root->name() + std::string(options.nameSuffix));
        return root;
    }

private:
    struct Pending {
        Component* component;
        const ComponentType* type;
        const Json* entry;
        GameObject* object;
        int context;
    };

    const std::string& File(int context) const { return prefab_.files()[static_cast<size_t>(context)]; }
    GameObject* ContextRoot(int context) const { return roots_[static_cast<size_t>(context)]; }

    void Problem(GameObject* go, int context, std::string_view message) const {
        Report(Fmt("[{}] {}: {}", File(context), ObjectPath(go, ContextRoot(context)), message));
    }

    GameObject* Create(const Json& node, GameObject* parent, int context, int depth) {
        GameObject* go = GameObject::Create(NodeName(node));
        if (parent) go->transform()->SetParent(parent->transform(), false);
        if (auto it = node.find("$ctx"); it != node.end() && it->is_number_integer()) {
            const int c = it->get<int>();
            if (c >= 0 && static_cast<size_t>(c) < roots_.size()) {
                context = c;
                roots_[static_cast<size_t>(c)] = go;
            }
        }
        if (!roots_[static_cast<size_t>(context)]) roots_[static_cast<size_t>(context)] = go;

        for (const auto& [key, value] : node.items()) {
            std::string error;
            if (key == "name") {
                if (!value.is_string())
                    Problem(go, context, Fmt("name: {}", json::Expected("a string", value)));
            } else if (key == "tag") {
                std::string tag;
                if (json::ToString(value, tag, error))
                    go->tag(tag);
                else
                    Problem(go, context, Fmt("tag: {}", error));
            } else if (key == "layer") {
                int layer;
                if (json::ToInt(value, layer, error))
                    go->layer(layer);
                else
                    Problem(go, context, Fmt("layer: {}", error));
            } else if (key == "active") {
                bool active;
                if (json::ToBool(value, active, error))
                    go->SetActive(active);
                else
                    Problem(go, context, Fmt("active: {}", error));
            } else if (key == "transform") {
                ReadTransform(value, go, context);
            } else if (key == "components") {
                if (!value.is_array()) {
                    Problem(go, context, Fmt("components: {}", json::Expected("an array", value)));
                    continue;
                }
                for (size_t i = 0; i < value.size(); ++i)
                    AddComponent(value[i], i, go, context);
            } else if (key == "children") {
                if (!value.is_array()) {
                    Problem(go, context, Fmt("children: {}", json::Expected("an array", value)));
                    continue;
                }
                for (size_t i = 0; i < value.size(); ++i) {
                    const Json& child = value[i];
                    if (!child.is_object()) {
                        Problem(go, context, Fmt("child {}: {}", i, json::Expected("an object", child)));
                    } else if (depth >= assets_detail::kMaxJsonDepth) {
                        Problem(go, context, "children nested too deep");
                        break;
                    } else {
                        Create(child, go, context, depth + 1);
                    }
                }
            } else if (key[0] != '$') {
                Problem(go, context, Fmt("unknown key \"{}\"", key));
            }
        }
        return go;
    }

    void ReadTransform(const Json& value, GameObject* go, int context) {
        if (!value.is_object()) {
            Problem(go, context, Fmt("transform: {}", json::Expected("an object", value)));
            return;
        }
        Transform* t = go->transform();
        std::string error;
        for (const auto& [key, v] : value.items()) {
            bool ok = true;
            if (key == "position") {
                Vector3 p;
                if ((ok = json::ToVector(v, p, error))) t->localPosition(p);
            } else if (key == "euler") {
                Vector3 e;
                if ((ok = json::ToVector(v, e, error))) t->localEulerAngles(e);
            } else if (key == "rotation") {
                Quaternion q;
                if ((ok = json::ToQuaternion(v, q, error))) t->localRotation(q);
            } else if (key == "scale") {
                Vector3 s;
                if ((ok = json::ToVector(v, s, error))) t->localScale(s);
            } else {
                ok = false;
                error = "unknown field";
            }
            if (!ok) Problem(go, context, Fmt("transform.{}: {}", key, error));
        }
    }

    void AddComponent(const Json& entry, size_t index, GameObject* go, int context) {
        if (!entry.is_object() || !entry.contains("type") || !entry["type"].is_string()) {
            Problem(go, context,
                    Fmt("component {}: {}", index, json::Expected("an object with a \"type\"", entry)));
            return;
        }
        const std::string& typeName = entry["type"].get_ref<const std::string&>();
        const ComponentType* type = TypeRegistry::FindComponent(typeName);
        if (!type) {
            Problem(go, context, Fmt("unknown component type \"{}\"", typeName));
            return;
        }
        if (!type->create) {
            Problem(go, context, Fmt("{} is set with the \"transform\" key, not as a component", typeName));
            return;
        }
        Component* c = go->AddComponentOwned(type->create(), false);
        pending_.push_back(Pending{c, type, &entry, go, context});
    }

    void Read(ReadPass pass) {
        for (const Pending& p : pending_) {
            ReadSource source;
            source.file = File(p.context);
            source.object = p.object;
            source.contextRoot = ContextRoot(p.context);
            source.typeName = p.type->name;
            source.context = p.context;
            source.resolver = this;
            JsonReader reader(*p.entry, source, pass);
            reader.Known("type");
            if (auto* behaviour = dynamic_cast<Behaviour*>(p.component)) {
                reader.Known("enabled");
                if (pass == ReadPass::Values) {
                    if (auto it = p.entry->find("enabled"); it != p.entry->end()) {
                        bool enabled;
                        std::string error;
                        if (json::ToBool(*it, enabled, error))
                            behaviour->enabled(enabled);
                        else
                            Problem(p.object, p.context, Fmt("{}.enabled: {}", p.type->name, error));
                    }
                }
            }
            if (p.type->reflect) p.type->reflect(p.component, reader);
            reader.ReportUnknown();
        }
    }

    const Prefab& prefab_;
    std::vector<GameObject*> roots_;
    std::vector<Pending> pending_;
};

}  // namespace

GameObject* Prefab::Build(const BuildOptions& options) const {
    Engine* engine = Engine::current();
    if (!engine) {
        Report(Fmt("[{}] cannot build objects without a running engine", path_));
        return nullptr;
    }
    Builder builder(*this);
    GameObject* root = builder.Build(options);
    if (options.wake) {
        Ref<GameObject> handle(root);
        engine->WakeHierarchy(root);
        root = handle.get();
    }
    return root;
}

GameObject* Prefab::Instantiate(Transform* parent) const {
    BuildOptions options;
    options.parent = parent;
    return Build(options);
}

std::shared_ptr<Prefab> AssetLoader<Prefab>::Load(const std::string& path, std::string& error) {
    const std::string full = Assets::FullPath(path);
    if (!FileExists(full)) {
        error = Fmt("no asset \"{}\"", path);
        return nullptr;
    }
    auto prefab = Prefab::Parse(ReadTextFile(full), path);
    if (!prefab) error = Fmt("prefab \"{}\" could not be loaded", path);
    return prefab;
}

}  // namespace engine
