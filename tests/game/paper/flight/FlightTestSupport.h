#pragma once

#include "support/VectorAsserts.h"
#include "support/engine/TestScene.h"

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/Application.h"
#include "engine/platform/LaunchOptions.h"
#include "game/flow/managers/Controller.h"
#include "game/flow/managers/MyAB.h"
#include "game/paper/flight/FlightController.h"
#include "game/paper/joints/Planer.h"
#include "game/paper/strip/Paper.h"
#include "game/paths/GamePath.h"

#include <gtest/gtest.h>

#include <memory>
#include <ostream>

inline void PrintTo(FlightState state, std::ostream* os) {
    *os << PcEnumNames(static_cast<const FlightState*>(nullptr)).NameOf(static_cast<int>(state));
}

namespace flighttest {

using engine::Quaternion;
using engine::Vector3;

/// A running engine with physics steps of kStep seconds (one per frame), gravity off unless a test
/// turns it on, the desktop platform (every feature flag off) and no level section plugged in.
class FlightTest : public testsupport::SceneTest {
protected:
    static constexpr float kStep = 0.02f;

    void SetUp() override {
        UseProfile(engine::DeviceProfile::Desktop);
        engine::Physics::gravity = Vector3::zero;
        engine::Time::fixedDeltaTime = kStep;
    }

    static void UseProfile(engine::DeviceProfile profile) {
        engine::LaunchOptions options;
        options.platform = profile;
        engine::Application::Configure(options);
    }

    /// A head: a 0.4 cube (same inertia about every axis) of mass 1 without drag, with a flight
    /// controller and, on request, a planer; started by one frame.
    FlightController* MakeHead(const Vector3& position, const Quaternion& rotation, const Vector3& velocity,
                               bool withPlaner = false) {
        engine::GameObject* go = engine::GameObject::Create("Head");
        go->transform()->SetPositionAndRotation(position, rotation);
        go->AddComponent<engine::BoxCollider>()->size({0.4f, 0.4f, 0.4f});
        body = go->AddComponent<engine::Rigidbody>();
        body->mass(1.0f);
        body->angularDrag(0.0f);
        body->velocity(velocity);
        if (withPlaner) planer = go->AddComponent<Planer>();
        flight = go->AddComponent<FlightController>();
        Step();
        return flight;
    }

    /// The scene's input reader (its instance is what the controller polls).
    Controller* MakeInput() {
        input = engine::GameObject::Create("Input")->AddComponent<Controller>();
        return input;
    }
    /// Puts the finger down (registered on the current frame).
    void Hold() { input->Tap(); }
    /// Lifts the finger.
    void Release() { input->Release(); }

    /// The head's pitch: signed angle from world +z to its forward about its right axis.
    float Pitch() const {
        const Quaternion q = body->rotation();
        return Vector3::SignedAngle(Vector3::forward, q * Vector3::forward, q * Vector3::right);
    }

    FlightController* flight = nullptr;
    engine::Rigidbody* body = nullptr;
    Planer* planer = nullptr;
    Controller* input = nullptr;
};

}  // namespace flighttest
