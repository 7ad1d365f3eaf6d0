// Rays look through everything between the two ends of a probe: a hit that holds nothing (a
// gate's trigger, the underside of a blade, a sliceable block) is passed and the ray goes on just
// beyond it, so a floor under an obstacle is still found.

#include "game/levelcheck/LevelProbe.h"

#include "engine/assets/TypeRegistry.h"
#include "engine/assets/Visitor.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "game/content/obstacles/DeadlyWater.h"
#include "game/slicing/Sliceable.h"

#include <algorithm>
#include <cstdio>

namespace {

using engine::GameObject;
using engine::Vector3;

/// The calls of every hook field of a component, found through its Reflect.
class HookCollector final : public engine::Visitor {
public:
    // Filled in the order the fields are visited, across all hook fields of the one component this
    // collector is handed to.
    std::vector<engine::HookCall> calls;

    void Field(std::string_view, bool&) override {}
    void Field(std::string_view, int&) override {}
    void Field(std::string_view, float&) override {}
    void Field(std::string_view, double&) override {}
    void Field(std::string_view, std::string&) override {}
    void Field(std::string_view, engine::Vector2&) override {}
    void Field(std::string_view, engine::Vector3&) override {}
    void Field(std::string_view, engine::Vector4&) override {}
    void Field(std::string_view, engine::Quaternion&) override {}
    void Field(std::string_view, engine::Color&) override {}
    void Field(std::string_view, engine::Gradient&) override {}
    void Field(std::string_view, engine::AnimationCurve&) override {}
    void Field(std::string_view, engine::Ref<GameObject>&) override {}
    void Field(std::string_view, engine::Hook& value) override {
        // Appends, because a component can have several hook fields and each calls Field once.
        calls.insert(calls.end(), value.calls.begin(), value.calls.end());
    }
    void ComponentRefField(std::string_view, engine::Ref<engine::Component>&,
                           const engine::ComponentRefType&) override {}
    void AssetField(std::string_view, engine::AssetHandle&) override {}
    void EnumField(std::string_view, int&, const engine::EnumNames&) override {}
    // Records and arrays are both answered with true, so that hooks nested inside them are visited
    // as well.
    bool BeginRecord(std::string_view) override { return true; }
    void EndRecord() override {}
    bool BeginArray(std::string_view, size_t&) override { return true; }
    void EndArray() override {}
    using engine::Visitor::Field;
};

/// Whether the surface a ray met holds a strip or ends the run.
bool Holds(const engine::RaycastHit& hit, const Vector3& down) {
    const engine::Collider* collider = hit.collider;
    if (!collider) return false;
    // A trigger counts only when its own object carries the water, and the way its surface faces
    // does not matter.
    if (collider->isTrigger()) return collider->gameObject()->GetComponent<DeadlyWater>() != nullptr;
    // The dot is the cosine between the normal and the down direction: a level floor gives -1, a
    // wall 0, an underside 1. The limit of -0.5 accepts slopes up to about 60 degrees.
    if (Vector3::Dot(hit.normal, down) > -0.5f) return false;
    // A body that forces can move is no lasting floor; a collider without a body, or with a
    // kinematic one, passes.
    if (const engine::Rigidbody* body = collider->attachedRigidbody(); body && !body->isKinematic())
        return false;
    // The parents are searched too, since the collider may sit on a child of the object that gets
    // cut.
    return collider->gameObject()->GetComponentInParent<Sliceable>(true) == nullptr;
}

}  // namespace

bool LevelProbe::Supported(const Vector3& point, const Vector3& down) {
    Vector3 origin = point - down * kLookAbove;
    float left = kLookAbove + kLookBelow;
    // Every pass uses up at least 0.01 of the 90 units, which alone would allow some 9000 rays;
    // the limit of 64 hits bounds the work, and running into it counts as unsupported.
    for (int hits = 0; hits < 64 && left > 0.0f; ++hits) {
        engine::RaycastHit hit;
        if (!engine::Physics::Raycast(origin, down, hit, left, engine::Physics::AllLayers)) return false;
        if (Holds(hit, down)) return true;
        // The extra 0.01 keeps the next ray from meeting the same surface again. Taking the same
        // step off the remaining length keeps the lower end in place: a hit after 12 units leaves
        // 77.99 of 90.
        const float step = std::max(hit.distance, 0.0f) + 0.01f;
        origin = origin + down * step;
        left -= step;
    }
    return false;
}

std::vector<engine::HookCall> LevelProbe::HookCalls(const GameObject* root) {
    std::vector<engine::HookCall> calls;
    std::vector<GameObject*> objects;
    root->CollectSubtree(objects, true);
    for (GameObject* go : objects) {
        for (const auto& component : go->components()) {
            const engine::ComponentType* type = engine::TypeRegistry::Of(component.get());
            if (!type || !type->reflect) continue;
            // A new collector for each component, as reusing one would append the earlier calls
            // again.
            HookCollector collector;
            type->reflect(component.get(), collector);
            calls.insert(calls.end(), collector.calls.begin(), collector.calls.end());
        }
    }
    return calls;
}

std::string LevelProbe::Fixed(float value, int decimals) {
    // The largest float has 39 digits before the point, so with sign, point and terminator 6
    // decimals still fit; snprintf cuts longer texts off.
    char text[48];
    std::snprintf(text, sizeof text, "%.*f", decimals, static_cast<double>(value));
    return text;
}

std::string LevelProbe::Padded(size_t n) {
    char text[24];
    // Three digits are a minimum: 7 becomes "007", while 1234 stays as it is.
    std::snprintf(text, sizeof text, "%03zu", n);
    return text;
}
