#pragma once

#include "support/VectorAsserts.h"
#include "support/engine/TestScene.h"

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/physics/Physics.h"

#include <gtest/gtest.h>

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

/// A fresh engine per test with the world's gravity and physics settings at their defaults.
/// Step() runs frames of one physics step each.
class BehavioursTest : public testsupport::SceneTest {
protected:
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
};

}  // namespace behaviourstest
