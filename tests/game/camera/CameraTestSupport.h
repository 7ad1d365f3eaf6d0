#pragma once

#include "support/engine/TestScene.h"

#include "engine/assets/Asset.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Screen.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/render/Camera.h"
#include "game/camera/CameraController.h"
#include "game/camera/CameraProfile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

namespace cameratest {

/// A profile of its own, as a loaded asset would be.
inline engine::Asset<CameraProfile> NewProfile(const std::string& name = "test/profile.json") {
    return engine::Asset<CameraProfile>(name, std::make_shared<CameraProfile>());
}

/// The larger of the three absolute component differences.
inline float MaxDiff(const engine::Vector3& a, const engine::Vector3& b) {
    return std::max({std::fabs(a.x - b.x), std::fabs(a.y - b.y), std::fabs(a.z - b.z)});
}

/// Angle between two directions in degrees, accurate for tiny angles too (from the chord, not
/// the cosine, which cannot tell angles below a few hundredths of a degree apart in floats).
inline float AngleBetween(const engine::Vector3& a, const engine::Vector3& b) {
    const float chord = (a.normalized() - b.normalized()).magnitude();
    return 2.0f * std::asin(std::min(chord / 2.0f, 1.0f)) * engine::Mathf::Rad2Deg;
}

/// How far apart two Euler orientations are, degrees: the larger turn of their forward and up
/// axes (accurate for tiny turns).
inline float TurnBetween(const engine::Vector3& a, const engine::Vector3& b) {
    const engine::Quaternion qa = engine::Quaternion::Euler(a), qb = engine::Quaternion::Euler(b);
    return std::max(AngleBetween(qa * engine::Vector3::forward, qb * engine::Vector3::forward),
                    AngleBetween(qa * engine::Vector3::up, qb * engine::Vector3::up));
}

/// A fresh engine on the default 540 × 960 screen with seeded random numbers; Tick() runs frames
/// of 0.02 s.
class CameraTest : public testsupport::SceneTest {
protected:
    CameraTest() : SceneTest({}, 0.02f) { engine::Random::InitState(1234); }

    /// A camera object with a rig at this local pose, given this profile before it wakes (none
    /// leaves the rig without one).
    CameraController* MakeRig(const engine::Asset<CameraProfile>& profile,
                              const engine::Vector3& position = engine::Vector3{0, 0, -10},
                              const engine::Vector3& euler = engine::Vector3{30, 315, 0},
                              bool withCamera = true) {
        engine::GameObject* go = engine::GameObject::Create("Main Camera");
        go->tag(engine::Camera::kMainCameraTag);
        go->SetActive(false);
        go->transform()->localPosition(position);
        go->transform()->localEulerAngles(euler);
        if (withCamera) go->AddComponent<engine::Camera>();
        CameraController* rig = go->AddComponent<CameraController>();
        rig->profile = profile;
        go->SetActive(true);
        return rig;
    }

    /// An empty object at a world position.
    engine::Transform* MakeTarget(const engine::Vector3& position, const std::string& name = "Target") {
        engine::GameObject* go = engine::GameObject::Create(name);
        go->transform()->position(position);
        return go->transform();
    }
};

}  // namespace cameratest
