// Building a parsed prefab: every object and component of the expanded tree is created
// (unawake), then the plain values are read, then references are resolved through the roots of
// the file contexts, and the hierarchy wakes last.

#include "engine/assets/AssetsLog.h"
#include "engine/assets/JsonFiles.h"
#include "engine/assets/JsonReader.h"
#include "engine/assets/Prefab.h"
#include "engine/assets/PrefabNodes.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/Format.h"
#include "engine/core/Transform.h"

namespace engine {

using assets_detail::NodeName;
using assets_detail::ObjectPath;
using assets_detail::Report;

namespace {

// Does the work of one Prefab::Build call. Create walks the tree and fills roots_ and pending_;
// Read then goes over pending_ once per pass, handing this object to the reader as the resolver
// that turns reference paths into objects. The Pending records point into the prefab's tree, so
// the prefab must outlive the builder and stay unchanged meanwhile.
class Builder final : public RefResolver {
public:
    // There is one root slot per file context, not per distinct file. A prefab nested twice is
    // listed twice in files(), so its two instances get separate slots and their references don't
    // mix.
    explicit Builder(const Prefab& prefab) : prefab_(prefab), roots_(prefab.files().size(), nullptr) {}

    // Looks the path up from the root of the file part that holds the reference, so equal paths in
    // two instances find different objects. An unknown context or one without a root gives null.
    GameObject* Resolve(int context, std::string_view path) override {
        if (context < 0 || static_cast<size_t>(context) >= roots_.size() ||
            !roots_[static_cast<size_t>(context)])
            return nullptr;
        return assets_detail::FindByPath(roots_[static_cast<size_t>(context)], path);
    }

    // The order matters: Create must have made the whole tree before the References pass, since a
    // reference may point to an object that comes later in the file.
    GameObject* Build(const Prefab::BuildOptions& options) {
        GameObject* root = Create(prefab_.tree(), nullptr, 0, 0);
        Read(ReadPass::Values);
        Read(ReadPass::References);
        // The false keeps the local pose read from the file instead of preserving the world pose.
        if (options.parent) root->transform()->SetParent(options.parent, false);
        // Comes after parenting because this is a world pose: setting the parent afterwards with
        // the local pose kept would move the object.
        if (options.setPose) root->transform()->SetPositionAndRotation(options.position, options.rotation);
        // The suffix is added last, so problems reported while reading show the name from the
        // file.
        if (!options.nameSuffix.empty()) root->name(root->name() + std::string(options.nameSuffix));
        return root;
    }

private:
    // A component that has been created but not yet read, with what both passes need to fill it
    // and to name it in messages.
    struct Pending {
        Component* component;
        const ComponentType* type;
        // Points into the prefab's tree; nothing is copied.
        const Json* entry;
        GameObject* object;
        int context;
    };

    const std::string& File(int context) const { return prefab_.files()[static_cast<size_t>(context)]; }
    GameObject* ContextRoot(int context) const { return roots_[static_cast<size_t>(context)]; }

    void Problem(GameObject* go, int context, std::string_view message) const {
        Report(Fmt("[{}] {}: {}", File(context), ObjectPath(go, ContextRoot(context)), message));
    }

    // Makes the object for a node, then recurses into its children. The context passed in is the
    // parent's and holds for the whole subtree until a node carries its own "$ctx".
    GameObject* Create(const Json& node, GameObject* parent, int context, int depth) {
        GameObject* go = GameObject::Create(NodeName(node));
        if (parent) go->transform()->SetParent(parent->transform(), false);
        // A "$ctx" on an object node marks where another file's part begins. From here down,
        // messages and references use that file; a number outside files() is ignored and the
        // parent's context stays.
        if (auto it = node.find("$ctx"); it != node.end() && it->is_number_integer()) {
            const int c = it->get<int>();
            if (c >= 0 && static_cast<size_t>(c) < roots_.size()) {
                context = c;
                roots_[static_cast<size_t>(c)] = go;
            }
        }
        // Without a usable tag, the first object made in a context serves as its root, so Problem
        // and Resolve have one to start from.
        if (!roots_[static_cast<size_t>(context)]) roots_[static_cast<size_t>(context)] = go;

        for (const auto& [key, value] : node.items()) {
            std::string error;
            // The name was already applied when the object was created, so only a wrong type is
            // left to report; such an object is called "GameObject".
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
                        // The root has depth 0. Leaving the loop here gives one message for the
                        // node instead of one per remaining child.
                        Problem(go, context, "children nested too deep");
                        break;
                    } else {
                        Create(child, go, context, depth + 1);
                    }
                }
            } else if (key[0] != '$') {
                // Keys starting with '$' are the expansion's own marks and pass silently. An empty
                // key reads as the terminating null character here, so it is reported like any
                // unknown key.
                Problem(go, context, Fmt("unknown key \"{}\"", key));
            }
        }
        return go;
    }

    // Applies the fields in the order of the file, so if both "euler" and "rotation" are present
    // the later one decides. A bad field is reported and skipped while the others still apply.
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
        // The checks run left to right: "type" may only be indexed once the entry is known to be
        // an object that contains it.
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
        // A registered type without a create function can't be added to an object; the transform
        // is already there and takes its values from ReadTransform.
        if (!type->create) {
            Problem(go, context, Fmt("{} is set with the \"transform\" key, not as a component", typeName));
            return;
        }
        // The false leaves the component unawake: its fields are still unread, and waking belongs
        // to Prefab::Build.
        Component* c = go->AddComponentOwned(type->create(), false);
        pending_.push_back(Pending{c, type, &entry, go, context});
    }

    // Runs one pass over the components in creation order. A fresh reader is made per component
    // and pass, so the known keys have to be declared again in both.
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
            // The key was used by AddComponent; marking it keeps ReportUnknown from flagging it.
            reader.Known("type");
            // Only a Behaviour has an enabled state, so the builder handles the key itself, apart
            // from the type's reflect function. On other components "enabled" isn't marked as
            // known here.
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
            // A type may have no reflect function; its entry is then still checked for unknown
            // keys.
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
        // Awake and OnEnable run arbitrary component code that may destroy the root, so the result
        // is read back through the handle instead of returning the earlier raw pointer.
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

}  // namespace engine
