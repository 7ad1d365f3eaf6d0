// Instantiate: deep copy of a live hierarchy through the components' Reflect.
//
// Copying runs in three steps, so that Awake only ever sees a finished copy:
// 1. every object is copied (name, tag, layer, active flag, local pose, sibling order) and every
//    registered component is created on it, unawake; the original → copy map is filled;
// 2. each component's fields are captured from the original into a flat list of values and
//    applied to the copy in the same order (both walks run the same Reflect), with references
//    remapped: map.contains(x) ? map[x] : x;
// 3. the copy is placed and its active part woken.

#include "engine/assets/Instantiate.h"

#include "engine/assets/AssetsLog.h"
#include "engine/assets/Prefab.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/assets/Visitor.h"
#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/Format.h"
#include "engine/core/Transform.h"

#include <unordered_map>
#include <variant>

namespace engine {
namespace {

// A type of its own, so that a captured length cannot be mistaken for an int field when the copy
// reads it back.
struct ArraySize {
    size_t value;
};

using Value =
    std::variant<bool, int, float, double, std::string, Vector2, Vector3, Vector4, Quaternion, Color,
                 Gradient, AnimationCurve, Ref<GameObject>, Ref<Component>, AssetHandle, Hook, ArraySize>;

using CopyMap = std::unordered_map<const Object*, Object*>;

// Records every field of the original in visiting order.
class Capture final : public Visitor {
public:
    // One value per visited field plus one per array length. Field names are not kept: the copy
    // matches values by position and type alone.
    std::vector<Value> values;

    void Field(std::string_view, bool& v) override { values.emplace_back(v); }
    void Field(std::string_view, int& v) override { values.emplace_back(v); }
    void Field(std::string_view, float& v) override { values.emplace_back(v); }
    void Field(std::string_view, double& v) override { values.emplace_back(v); }
    void Field(std::string_view, std::string& v) override { values.emplace_back(v); }
    void Field(std::string_view, Vector2& v) override { values.emplace_back(v); }
    void Field(std::string_view, Vector3& v) override { values.emplace_back(v); }
    void Field(std::string_view, Vector4& v) override { values.emplace_back(v); }
    void Field(std::string_view, Quaternion& v) override { values.emplace_back(v); }
    void Field(std::string_view, Color& v) override { values.emplace_back(v); }
    void Field(std::string_view, Gradient& v) override { values.emplace_back(v); }
    void Field(std::string_view, AnimationCurve& v) override { values.emplace_back(v); }
    void Field(std::string_view, Ref<GameObject>& v) override { values.emplace_back(v); }
    void Field(std::string_view, Hook& v) override { values.emplace_back(v); }
    void ComponentRefField(std::string_view, Ref<Component>& v, const ComponentRefType&) override {
        values.emplace_back(v);
    }
    void AssetField(std::string_view, AssetHandle& v) override { values.emplace_back(v); }
    // Enums travel as plain ints, so their names play no part in the copy.
    void EnumField(std::string_view, int& v, const EnumNames&) override { values.emplace_back(v); }
    // Records add nothing to the list; only the fields inside them do.
    bool BeginRecord(std::string_view) override { return true; }
    void EndRecord() override {}
    bool BeginArray(std::string_view, size_t& size) override {
        // The length goes in ahead of the elements, because the copy has to know it before it
        // visits them.
        values.emplace_back(ArraySize{size});
        return true;
    }
    void EndArray() override {}
    using Visitor::Field;
};

// Writes the captured values into the copy, remapping references.
class Apply final : public Visitor {
public:
    // Keeps references to both arguments, so they must outlive it. Reading starts at the first
    // value, so each component needs a new Apply.
    Apply(const std::vector<Value>& values, const CopyMap& map) : values_(values), map_(map) {}

    /// False when the copy's Reflect walked differently from the original's.
    bool ok() const { return !broken_ && next_ == values_.size(); }

    void Field(std::string_view, bool& v) override { Set(v); }
    void Field(std::string_view, int& v) override { Set(v); }
    void Field(std::string_view, float& v) override { Set(v); }
    void Field(std::string_view, double& v) override { Set(v); }
    void Field(std::string_view, std::string& v) override { Set(v); }
    void Field(std::string_view, Vector2& v) override { Set(v); }
    void Field(std::string_view, Vector3& v) override { Set(v); }
    void Field(std::string_view, Vector4& v) override { Set(v); }
    void Field(std::string_view, Quaternion& v) override { Set(v); }
    void Field(std::string_view, Color& v) override { Set(v); }
    void Field(std::string_view, Gradient& v) override { Set(v); }
    void Field(std::string_view, AnimationCurve& v) override { Set(v); }
    void Field(std::string_view, Ref<GameObject>& v) override {
        if (const auto* p = Take<Ref<GameObject>>()) v = Remap(*p);
    }
    void Field(std::string_view, Hook& v) override {
        const auto* p = Take<Hook>();
        if (!p) return;
        // The hook is copied whole, then its object references are redirected. A call aimed at a
        // child of the original thus reaches the same child of the copy. Component and method are
        // stored as names and need no change.
        v = *p;
        for (HookCall& call : v.calls) {
            call.target = Remap(call.target);
            call.argument.objectValue = Remap(call.argument.objectValue);
        }
    }
    void ComponentRefField(std::string_view, Ref<Component>& v, const ComponentRefType&) override {
        const auto* p = Take<Ref<Component>>();
        if (!p) return;
        // The map also holds transforms, so references to them are redirected as well. A reference
        // to something outside the copied hierarchy, or to a component that was skipped, is kept
        // as it is.
        auto it = map_.find(p->AsObject());
        v = it == map_.end() ? *p : Ref<Component>(static_cast<Component*>(it->second));
    }
    void AssetField(std::string_view, AssetHandle& v) override {
        if (const auto* p = Take<AssetHandle>()) {
            // Only path and object are taken; the handle keeps the type and loader it arrived
            // with. The object is shared with the original, not cloned.
            v.path = p->path;
            v.object = p->object;
        }
    }
    void EnumField(std::string_view, int& v, const EnumNames&) override { Set(v); }
    // After a mismatch the answer is false for records too.
    bool BeginRecord(std::string_view) override { return !broken_; }
    void EndRecord() override {}
    bool BeginArray(std::string_view, size_t& size) override {
        const auto* p = Take<ArraySize>();
        if (!p) return false;
        size = p->value;
        return true;
    }
    void EndArray() override {}
    using Visitor::Field;

private:
    // Gives the next value if it is a T. Otherwise it sets `broken_`, after which all further
    // calls return null. With int 3 and a string captured, a copy that asks for an int and then a
    // float gets 3, then null, and `next_` stays at 1.
    template <typename T>
    const T* Take() {
        if (broken_ || next_ >= values_.size()) {
            broken_ = true;
            return nullptr;
        }
        const T* p = std::get_if<T>(&values_[next_]);
        if (!p) {
            broken_ = true;
            return nullptr;
        }
        ++next_;
        return p;
    }
    template <typename T>
    void Set(T& v) {
        // On a mismatch the field keeps the value the new component was created with.
        if (const T* p = Take<T>()) v = *p;
    }
    Ref<GameObject> Remap(const Ref<GameObject>& ref) const {
        auto it = map_.find(ref.AsObject());
        return it == map_.end() ? ref : Ref<GameObject>(static_cast<GameObject*>(it->second));
    }

    const std::vector<Value>& values_;
    const CopyMap& map_;
    size_t next_ = 0;
    bool broken_ = false;
};

// Copies `original`'s hierarchy; returns the copy's root, placed and woken. When `track` is
// given, `tracked` receives its copy before anything wakes.
GameObject* Copy(GameObject* original, Transform* parent, const Vector3* position, const Quaternion* rotation,
                 const Component* track = nullptr, Ref<Component>* tracked = nullptr) {
    // Filled for the whole hierarchy before any field is applied, so a reference can point to an
    // object that comes later in the list.
    CopyMap map;
    Engine* engine = Engine::current();
    if (!original || !engine) {
        Debug::LogError(original ? "ASSETS: Instantiate needs a running engine"
                                 : "ASSETS: Instantiate: the object to copy is null");
        return nullptr;
    }
    std::vector<GameObject*> originals;
    // The list is complete before the first copy is made, so new objects cannot enter the walk
    // even when `parent` lies inside the original.
    original->CollectSubtree(originals, true);
    // Room for four entries per object, so 40 for ten objects. It is only a hint, and the map
    // grows past it when needed.
    map.reserve(originals.size() * 4);

    // Links each component to its copy for the second step, which has to wait until all objects
    // exist.
    struct Pair {
        Component* from;
        Component* to;
        const ComponentType* type;
    };
    std::vector<Pair> pairs;
    GameObject* root = nullptr;
    for (GameObject* from : originals) {
        GameObject* to = GameObject::Create(from->name());
        to->tag(from->tag());
        to->layer(from->layer());
        Transform* t = to->transform();
        if (from != original) {
            // Relies on parents coming before their children in the list; `at` throws if the
            // parent has no copy yet.
            t->SetParent(static_cast<GameObject*>(map.at(from->parentObject()))->transform(), false);
            t->SetLocalPositionAndRotation(from->transform()->localPosition(),
                                           from->transform()->localRotation());
        } else {
            // The root is attached and posed only after the fields have been applied.
            root = to;
        }
        t->localScale(from->transform()->localScale());
        if (!from->activeSelf()) to->SetActive(false);
        map[from] = to;
        // Entered by hand because the loop below skips the transform, which the new object already
        // has.
        map[from->transform()] = t;
        for (const auto& c : from->components()) {
            if (c.get() == from->transform()) continue;
            const ComponentType* type = TypeRegistry::Of(c.get());
            // Without a registered way to create it the component is left out, and the rest of the
            // object is still copied.
            if (!type || !type->create) {
                assets_detail::Report(
                    Fmt("Instantiate: {} on \"{}\" is not a registered component; not copied", c->TypeName(),
                        from->name()));
                continue;
            }
            std::unique_ptr<Component> fresh = type->create();
            // The enabled flag is set directly here, before the component is attached. The cast of
            // the original relies on the registry creating the same type as the component it was
            // asked about.
            if (auto* b = dynamic_cast<Behaviour*>(fresh.get()))
                b->enabled(static_cast<const Behaviour*>(c.get())->enabled());
            // Passing false leaves the component unawake until WakeHierarchy runs at the end, when
            // its fields and references are in place.
            Component* made = to->AddComponentOwned(std::move(fresh), false);
            map[c.get()] = made;
            pairs.push_back(Pair{c.get(), made, type});
        }
    }

    Capture capture;
    for (const Pair& p : pairs) {
        // A type without a reflect function still gets its component on the copy, but with the
        // values it was created with.
        if (!p.type->reflect) continue;
        // Each component starts with an empty list, while clear keeps the memory for the next one.
        capture.values.clear();
        p.type->reflect(p.from, capture);
        Apply apply(capture.values, map);
        p.type->reflect(p.to, apply);
        // A mismatch is only reported. Values applied before it stay, and the copy goes on with
        // the next component.
        if (!apply.ok())
            assets_detail::Report(
                Fmt("Instantiate: {} on \"{}\" visits different fields on its copy; some were not copied",
                    p.type->name, p.from->name()));
    }

    Transform* rootTransform = root->transform();
    // With a parent the copy keeps the original's local pose, without one its world pose. Take an
    // original at local (1,0,0) under a parent at (10,0,0), with no rotation or scale. Its copy
    // lands at world (11,0,0) without a parent, and at (6,0,0) under a parent at (5,0,0).
    if (parent) {
        rootTransform->SetParent(parent, false);
        rootTransform->SetLocalPositionAndRotation(original->transform()->localPosition(),
                                                   original->transform()->localRotation());
    } else {
        rootTransform->SetPositionAndRotation(original->transform()->position(),
                                              original->transform()->rotation());
    }
    // A given pose is in world space and is set after attaching, so it replaces the pose chosen
    // above. It counts only when both position and rotation are given.
    if (position && rotation) rootTransform->SetPositionAndRotation(*position, *rotation);
    // The suffix adds up: a copy of "A(Clone)" is named "A(Clone)(Clone)". Children keep their
    // names.
    root->name(original->name() + "(Clone)");
    if (track && tracked) {
        auto it = map.find(track);
        if (it != map.end()) *tracked = Ref<Component>(static_cast<Component*>(it->second));
    }

    // Waking runs game code, which may destroy the new object. Going through the reference then
    // gives null instead of a pointer to a dead object.
    Ref<GameObject> handle(root);
    engine->WakeHierarchy(root);
    return handle.get();
}

GameObject* FromPrefab(const Asset<Prefab>& prefab, Transform* parent, const Vector3* position,
                       const Quaternion* rotation) {
    if (!prefab) {
        Debug::LogError(Fmt("ASSETS: Instantiate: prefab \"{}\" is not loaded", prefab.path()));
        return nullptr;
    }
    // Building, placing and naming are left to Prefab::Build. A pose is passed on only when both
    // parts are given.
    Prefab::BuildOptions options;
    options.parent = parent;
    options.nameSuffix = "(Clone)";
    if (position && rotation) {
        options.setPose = true;
        options.position = *position;
        options.rotation = *rotation;
    }
    return prefab->Build(options);
}

}  // namespace

GameObject* Instantiate(GameObject* original, Transform* parent) {
    return Copy(original, parent, nullptr, nullptr);
}

GameObject* Instantiate(GameObject* original, const Vector3& position, const Quaternion& rotation,
                        Transform* parent) {
    return Copy(original, parent, &position, &rotation);
}

GameObject* Instantiate(const Asset<Prefab>& prefab, Transform* parent) {
    return FromPrefab(prefab, parent, nullptr, nullptr);
}

GameObject* Instantiate(const Asset<Prefab>& prefab, const Vector3& position, const Quaternion& rotation,
                        Transform* parent) {
    return FromPrefab(prefab, parent, &position, &rotation);
}

namespace detail {
Component* InstantiateComponent(Component* original, Transform* parent, const Vector3* position,
                                const Quaternion* rotation) {
    if (!original) {
        Debug::LogError("ASSETS: Instantiate: the object to copy is null");
        return nullptr;
    }
    Ref<Component> copy;
    // Copies the component's whole object with its children, not the component alone. If the
    // component could not be copied, `copy` stays empty and the result is null, although the new
    // hierarchy exists.
    Copy(original->gameObject(), parent, position, rotation, original, &copy);
    return copy.get();
}
}  // namespace detail

}  // namespace engine
