/*
 * Builds small physics setups for tests and records the callbacks they cause. A test declares a
 * Scene first, which fixes the step length, then makes objects through the helpers, adds joints or
 * a Probe, and steps. The box helpers go through MakeObject, so an object is placed before it gets
 * a collider or body. They return the component a test usually adjusts next, and the object is
 * reached from it.
 */
#pragma once

#include "support/engine/TestScene.h"

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Joint.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

#include <functional>
#include <string>
#include <vector>

namespace physics_test {

/// Records the physics callbacks its object receives.
class Probe : public engine::GameBehaviour, public engine::JointBreakReceiver {
public:
    // All kinds of callback share this list in order of arrival, as "enter:Ball", "exit:Ball",
    // "collision:Ball" or "break", so comparing two logs also compares the order of events.
    std::vector<std::string> log;
    std::vector<engine::Collision> collisions;
    std::vector<float> breaks;
    // Optional hooks, skipped when empty. They run after the entry is recorded, so a hook already
    // finds its own event in `log`.
    std::function<void(engine::Collider*)> onTriggerEnter;
    std::function<void(const engine::Collision&)> onCollisionEnter;

    void OnTriggerEnter(engine::Collider* other) override {
        log.push_back("enter:" + other->name());
        if (onTriggerEnter) onTriggerEnter(other);
    }
    void OnTriggerExit(engine::Collider* other) override { log.push_back("exit:" + other->name()); }
    void OnCollisionEnter(const engine::Collision& collision) override {
        log.push_back("collision:" + collision.collider->name());
        collisions.push_back(collision);
        if (onCollisionEnter) onCollisionEnter(collision);
    }
    void OnJointBreak(float force) override {
        log.push_back("break");
        breaks.push_back(force);
    }
    // Matches whole entries: "enter:Ball" does not count "enter:Ball2".
    int Count(const std::string& entry) const {
        int n = 0;
        for (const std::string& e : log)
            n += e == entry;
        return n;
    }
};

/// A test scene with a 50 Hz physics step; Step() runs whole physics steps.
struct Scene : testsupport::TestScene {
    // Runs after the base is constructed and sets a static value, so 50 steps make one simulated
    // second.
    Scene() { engine::Time::fixedDeltaTime = 0.02f; }
    // The member hides the base's function of the same name, hence the qualified call.
    engine::Engine& engine = TestScene::engine();
};

inline engine::GameObject* MakeObject(const std::string& name, const engine::Vector3& position,
                                      engine::GameObject* parent = nullptr) {
    engine::GameObject* go = engine::GameObject::Create(name);
    // Parent first, position second: `position` is a world position even under a scaled parent,
    // whose scale the child takes on.
    if (parent) go->transform()->SetParent(parent->transform(), false);
    go->transform()->position(position);
    return go;
}

/// A dynamic box body of `size` and `mass` at `position`.
inline engine::Rigidbody* MakeBox(const std::string& name, const engine::Vector3& position,
                                  const engine::Vector3& size = engine::Vector3::one, float mass = 1.0f) {
    engine::GameObject* go = MakeObject(name, position);
    auto* box = go->AddComponent<engine::BoxCollider>();
    // The size goes on the collider and the scale stays at one, so joint anchors are in world
    // units: for a height of 1, an anchor at y 0.5 is the top face.
    box->size(size);
    auto* rb = go->AddComponent<engine::Rigidbody>();
    rb->mass(mass);
    return rb;
}

/// A static box collider (no body).
inline engine::BoxCollider* MakeStaticBox(const std::string& name, const engine::Vector3& position,
                                          const engine::Vector3& size, bool trigger = false) {
    engine::GameObject* go = MakeObject(name, position);
    auto* box = go->AddComponent<engine::BoxCollider>();
    // Extends half to each side of `position`: height 1 centred at y -0.5 puts the top at 0.
    box->size(size);
    box->isTrigger(trigger);
    return box;
}

}  // namespace physics_test
