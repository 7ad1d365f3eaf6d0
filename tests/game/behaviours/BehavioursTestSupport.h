#pragma once

#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/physics/Physics.h"

#include <gtest/gtest.h>

#include "support/VectorAsserts.h"

#include <cmath>
#include <memory>
#include <string>

namespace behaviourstest {

using engine::Quaternion;
using engine::Vector3;

/// True when two rotations turn the same way (either sign of the quaternion).
inline bool SameRotation(const Quaternion& a, const Quaternion& b, float tolerance = 1e-5f) {
    return std::fabs(Quaternion::Dot(a, b)) > 1.0f - tolerance;
}

#define EXPECT_ROT_NEAR(a, b)                                                                           \
    do {                                                                                                \
        const ::engine::Quaternion pcA = (a), pcB = (b);                                                \
        EXPECT_TRUE(::behaviourstest::SameRotation(pcA, pcB)) << "  got " << pcA << "\n  want " << pcB; \
    } while (0)

/// A fresh engine per test with the behaviour types registered, the world's gravity and physics
/// settings at their defaults, and a fresh log.
class BehavioursTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Debug::ResetOnce();
        engine::Physics::ResetSettings();
        savedGravity_ = engine::Physics::gravity;
        engine_ = std::make_unique<engine::Engine>();
    }
    void TearDown() override {
        engine_.reset();
        engine::Physics::gravity = savedGravity_;
    }

    /// Frames of exactly one physics step each.
    void Steps(int frames = 1) {
        for (int i = 0; i < frames; ++i)
            engine_->Tick(engine::Time::fixedDeltaTime);
    }
    /// Frames of `seconds` each.
    void Frames(int frames, float seconds) {
        for (int i = 0; i < frames; ++i)
            engine_->Tick(seconds);
    }

    /// A root object at a position.
    static engine::GameObject* MakeObject(const std::string& name, const Vector3& position = Vector3::zero) {
        engine::GameObject* go = engine::GameObject::Create(name);
        go->transform()->position(position);
        return go;
    }
    /// A child of `parent` at a local position.
    static engine::GameObject* MakeChild(engine::GameObject* parent, const std::string& name,
                                         const Vector3& localPosition = Vector3::zero) {
        engine::GameObject* go = engine::GameObject::Create(name);
        go->transform()->SetParent(parent->transform(), false);
        go->transform()->localPosition(localPosition);
        return go;
    }

    std::unique_ptr<engine::Engine> engine_;

private:
    Vector3 savedGravity_;
};

}  // namespace behaviourstest
