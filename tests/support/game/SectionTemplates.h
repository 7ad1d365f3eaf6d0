#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "game/paths/EndTag.h"
#include "game/paths/StartTag.h"

#include <string>

namespace testsupport {

/// A joint of a section template as a test writes it: local position and Euler angles
/// (degrees) under the section's root.
struct JointPose {
    engine::Vector3 position;
    engine::Vector3 euler;
};

/// A section template kept inactive (as templates are): a root named `name` carrying the
/// section component S, with a "Start" child holding a StartTag and an "End" child holding an
/// EndTag at the given local poses.
template <typename S>
engine::GameObject* MakeSectionTemplate(const std::string& name, const JointPose& start,
                                        const JointPose& end) {
    engine::GameObject* root = engine::GameObject::Create(name);
    root->SetActive(false);
    root->template AddComponent<S>();
    auto joint = [root](const char* jointName, const JointPose& pose) {
        engine::GameObject* go = engine::GameObject::Create(jointName);
        go->transform()->SetParent(root->transform(), false);
        go->transform()->SetLocalPositionAndRotation(pose.position, engine::Quaternion::Euler(pose.euler));
        return go;
    };
    joint("Start", start)->template AddComponent<StartTag>();
    joint("End", end)->template AddComponent<EndTag>();
    return root;
}

/// A section template entered at its root and left `length` further along its own z, turned
/// by `endEuler` (degrees) there.
template <typename S>
engine::GameObject* MakeStraightTemplate(const std::string& name, float length,
                                         const engine::Vector3& endEuler = engine::Vector3::zero) {
    return MakeSectionTemplate<S>(name, {}, {{0, 0, length}, endEuler});
}

}  // namespace testsupport
