#pragma once

// Components and records used by the asset tests and the prefab fuzzer: one field of every kind
// the visitor knows, lifecycle recorders and hook targets.

#include "engine/assets/Asset.h"
#include "engine/assets/Hook.h"
#include "engine/assets/Prefab.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/assets/Visitor.h"
#include "engine/core/Component.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

#include <string>
#include <vector>

namespace assets_test {

using namespace engine;

enum class Flavour { SWEET, SOUR, BITTER };
PC_ENUM_NAMES(Flavour, "SWEET", "SOUR", "BITTER")

/// A nested record with a reference inside.
struct Tuning {
    float speed = 1;
    int count = 2;
    Ref<GameObject> target;

    void Reflect(Visitor& v) {
        v.Field("speed", speed);
        v.Field("count", count);
        v.Field("target", target);
    }
};

/// A component other fields point at.
class Other : public GameBehaviour {
    PC_COMPONENT(Other)
    int value = 0;

    void Reflect(Visitor& v) { v.Field("value", value); }
};

/// One field of every kind.
class AllKinds : public GameBehaviour {
    PC_COMPONENT(AllKinds)
    bool flag = false;
    int count = 0;
    float speed = 0;
    double precise = 0;
    std::string label;
    Flavour flavour = Flavour::SWEET;
    Vector2 size;
    Vector3 offset;
    Vector4 plane;
    Quaternion turn;
    Color tint = Color::white;
    Gradient fade;
    AnimationCurve curve;
    Ref<GameObject> target;
    Ref<Other> other;
    Ref<Transform> anchor;
    Asset<Material> material;
    Asset<Mesh> mesh;
    Asset<Tuning> preset;
    Asset<Prefab> spawn;
    Tuning tuning;
    std::vector<int> counts;
    std::vector<bool> switches;
    std::vector<Flavour> flavours;
    std::vector<Ref<GameObject>> targets;
    std::vector<Ref<Other>> others;
    std::vector<Tuning> tunings;
    std::vector<std::vector<float>> grid;
    Hook onHit;

    /// Not reflected: runtime state that copies must not carry.
    int runtimeHits = 0;

    void Reflect(Visitor& v);
};

/// A derived component: its Reflect lists the base's fields first.
class MoreKinds : public AllKinds {
    PC_COMPONENT(MoreKinds)
    float extra = 0;

    void Reflect(Visitor& v) {
        AllKinds::Reflect(v);
        v.Field("extra", extra);
    }
};

/// Records its callbacks in `Recorder::log` as "<object>:<callback>".
class Recorder : public GameBehaviour {
    PC_COMPONENT(Recorder)
    static std::vector<std::string> log;

    Ref<GameObject> peer;
    /// Instantiated under this object during Awake when set.
    Asset<Prefab> spawnOnAwake;
    /// Whether `peer` named an object of the same hierarchy when Awake ran.
    bool peerWasSibling = false;

    void Reflect(Visitor& v) {
        v.Field("peer", peer);
        v.Field("spawnOnAwake", spawnOnAwake);
    }
    void Awake() override;
    void OnEnable() override { log.push_back(name() + ":OnEnable"); }
    void OnDestroy() override { log.push_back(name() + ":OnDestroy"); }
};

/// Hook target: records every call it receives in `calls`.
class Door : public GameBehaviour {
    PC_COMPONENT(Door)
    std::vector<std::string> calls;

    void Open() { calls.push_back("Open"); }
    void SetCount(int n) { calls.push_back("SetCount " + std::to_string(n)); }
    void SetSpeed(float s) { calls.push_back("SetSpeed " + std::to_string(s)); }
    void Say(const std::string& s) { calls.push_back("Say " + s); }
    void SetFlag(bool b) { calls.push_back(b ? "SetFlag true" : "SetFlag false"); }
    void Attach(GameObject* go) { calls.push_back("Attach " + (go ? go->name() : std::string("none"))); }
};

/// Hook holder.
class Switch : public GameBehaviour {
    PC_COMPONENT(Switch)
    Hook onPress;

    void Reflect(Visitor& v) { v.Field("onPress", onPress); }
};

/// Absolute path of the test fixtures (used as the assets folder).
std::string DataDir();

}  // namespace assets_test
