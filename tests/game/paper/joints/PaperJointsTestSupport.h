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
#include "engine/physics/HingeJoint.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace paperjointstest {

using engine::Quaternion;
using engine::Vector3;

/// A running engine without gravity, with a fresh log; physics steps of `kStep` seconds.
class PaperJointsTest : public testsupport::SceneTest {
protected:
    static constexpr float kStep = 0.01f;

    void SetUp() override {
        engine::Physics::gravity = Vector3::zero;
        engine::Time::fixedDeltaTime = kStep;
    }

    /// A section-like body: a 0.5 × 0.1 × 1 box along local z, at the given pose.
    static engine::Rigidbody* MakeBody(const std::string& name, const Vector3& position,
                                       const Quaternion& rotation = Quaternion::identity, float mass = 1.0f,
                                       bool kinematic = false) {
        engine::GameObject* go = engine::GameObject::Create(name);
        go->transform()->SetPositionAndRotation(position, rotation);
        go->AddComponent<engine::BoxCollider>()->size({0.5f, 0.1f, 1.0f});
        auto* rb = go->AddComponent<engine::Rigidbody>();
        rb->mass(mass);
        rb->isKinematic(kinematic);
        rb->angularDrag(0.0f);
        return rb;
    }

    /// Hinges `back`'s front end (local z +0.5) to `front`'s back end (local z −0.5) about
    /// `back`'s local `axis`; the current pose is the rest pose.
    static engine::HingeJoint* Hinge(engine::Rigidbody* back, engine::Rigidbody* front,
                                     const Vector3& axis = Vector3::right) {
        auto* joint = back->gameObject()->AddComponent<engine::HingeJoint>();
        joint->autoConfigureConnectedAnchor(false);
        joint->anchor({0, 0, 0.5f});
        joint->connectedAnchor({0, 0, -0.5f});
        joint->axis(axis);
        joint->connectedBody(front);
        return joint;
    }

    /// Pose of a section hanging behind a section at `frontPosition`/`frontRotation` (length 1
    /// each), turned by `bend` degrees about the front section's local `axis` at the hinge.
    static void BehindPose(const Vector3& frontPosition, const Quaternion& frontRotation, const Vector3& axis,
                           float bend, Vector3& position, Quaternion& rotation) {
        const Vector3 hinge = frontPosition + frontRotation * Vector3(0, 0, -0.5f);
        rotation = Quaternion::AngleAxis(bend, frontRotation * axis) * frontRotation;
        position = hinge + rotation * Vector3(0, 0, -0.5f);
    }

    /// Front and back end of a section body, world space.
    static Vector3 FrontEnd(const engine::Rigidbody* rb) {
        return rb->transform()->TransformPoint({0, 0, 0.5f});
    }
    static Vector3 BackEnd(const engine::Rigidbody* rb) {
        return rb->transform()->TransformPoint({0, 0, -0.5f});
    }

    /// Signed bend of `back` against `front` about `back`'s local `axis`, degrees (positive when
    /// back is turned by a positive AngleAxis about the axis).
    static float Bend(const engine::Transform* back, const engine::Transform* front,
                      const Vector3& axis = Vector3::right) {
        return Vector3::SignedAngle(front->forward(), back->forward(), back->rotation() * axis);
    }
};

}  // namespace paperjointstest
