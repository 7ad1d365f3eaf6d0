#pragma once

#include "support/VectorAsserts.h"
#include "support/engine/TestScene.h"
#include "support/game/SectionTemplates.h"

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/tween/Tweens.h"
#include "game/paths/EndTag.h"
#include "game/paths/Path3D.h"
#include "game/paths/Section.h"
#include "game/paths/StartTag.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

namespace pathstest {

using engine::Quaternion;
using engine::Vector3;

/// A joint as a test writes it: local position and Euler angles (degrees) under the section root.
using Joint = testsupport::JointPose;

/// The two joints of a section template.
struct Shape {
    std::string name;
    Joint start;
    Joint end;
};

/// A joint's pose in world space.
struct WorldPose {
    Vector3 position;
    Quaternion rotation;
};

/// A straight piece 10 long along +z, entered at its root.
inline Shape Straight(const std::string& name = "Straight") {
    return {name, {{0, 0, 0}, {0, 0, 0}}, {{0, 0, 10}, {0, 0, 0}}};
}
/// A piece that leaves 90 degrees to the right (about +y) after 10 along +z.
inline Shape RightTurn(const std::string& name = "RightTurn") {
    return {name, {{0, 0, 0}, {0, 0, 0}}, {{0, 0, 10}, {0, 90, 0}}};
}
/// A piece entered 2 behind its root and tilted, so its root and its start joint differ.
inline Shape Offset(const std::string& name = "Offset") {
    return {name, {{1, 0, -2}, {0, 30, 0}}, {{0, 3, 8}, {-20, 0, 0}}};
}

inline bool SameRotation(const Quaternion& a, const Quaternion& b, float tolerance = 1e-4f) {
    return std::fabs(Quaternion::Dot(a, b)) > 1.0f - tolerance;
}

#define EXPECT_ROT_NEAR(a, b)                                                                      \
    do {                                                                                           \
        const ::engine::Quaternion pcA = (a), pcB = (b);                                           \
        EXPECT_TRUE(::pathstest::SameRotation(pcA, pcB)) << "  got " << pcA << "\n  want " << pcB; \
    } while (0)

/// A running engine (with its tween manager); Tick() runs frames of a quarter second (exact in
/// binary, so sums stay exact).
class PathTest : public testsupport::SceneTest {
protected:
    PathTest() : SceneTest({}, 0.25f) {}

    /// Long enough for every animation these tests start (they last at most 4 s).
    void Settle() { Tick(24); }

    /// A section template kept inactive (as templates are), with a StartTag child and an EndTag
    /// child at the shape's joints.
    static engine::GameObject* MakeTemplate(const Shape& shape, bool debug = false) {
        engine::GameObject* root =
            testsupport::MakeSectionTemplate<Section>(shape.name, shape.start, shape.end);
        root->GetComponent<Section>()->debug = debug;
        return root;
    }

    /// A plain child of `parent` at the joint's local pose.
    static engine::GameObject* AddChild(engine::GameObject* parent, const std::string& name,
                                        const Joint& joint) {
        engine::GameObject* go = engine::GameObject::Create(name);
        go->transform()->SetParent(parent->transform(), false);
        go->transform()->SetLocalPositionAndRotation(joint.position, Quaternion::Euler(joint.euler));
        return go;
    }
    /// A child of `parent` carrying the tag component `Tag`.
    template <typename Tag>
    static engine::GameObject* AddTag(engine::GameObject* parent, const std::string& name,
                                      const Joint& joint) {
        engine::GameObject* go = AddChild(parent, name, joint);
        go->AddComponent<Tag>();
        return go;
    }

    /// A path on a new root object at the given world pose.
    static Path3D* MakePath(const std::string& name = "Path", const Vector3& position = Vector3::zero,
                            const Quaternion& rotation = Quaternion::identity) {
        engine::GameObject* go = engine::GameObject::Create(name);
        go->transform()->SetPositionAndRotation(position, rotation);
        return go->AddComponent<Path3D>();
    }

    /// The visible world pose of a section's start joint.
    static WorldPose StartJoint(const Section* s) {
        return {s->transform()->TransformPoint(s->startPos), s->transform()->rotation() * s->startRot};
    }
    /// The visible world pose of a section's end joint.
    static WorldPose EndJoint(const Section* s) {
        return {s->transform()->TransformPoint(s->endPos), s->transform()->rotation() * s->endRot};
    }

    /// Checks that every element's visible local pose is its target pose.
    static void ExpectAtTargets(const Path3D& path) {
        for (size_t i = 0; i < path.path.size(); ++i) {
            SCOPED_TRACE("element " + std::to_string(i));
            const auto& e = path.path[i];
            EXPECT_VEC_NEAR(e->transform->localPosition(), e->position, 1e-3f);
            EXPECT_ROT_NEAR(e->transform->localRotation(), e->rotation);
            EXPECT_VEC_NEAR(e->transform->localScale(), Vector3::one, 1e-4f);
        }
    }

    /// Checks that each section's visible start joint lies on the previous one's end joint.
    static void ExpectJointToJoint(const Path3D& path) {
        for (size_t i = 1; i < path.path.size(); ++i) {
            SCOPED_TRACE("joint " + std::to_string(i - 1) + " -> " + std::to_string(i));
            const WorldPose end = EndJoint(path.path[i - 1]->section.get());
            const WorldPose start = StartJoint(path.path[i]->section.get());
            EXPECT_VEC_NEAR(start.position, end.position, 1e-3f);
            EXPECT_ROT_NEAR(start.rotation, end.rotation);
        }
    }
};

}  // namespace pathstest
