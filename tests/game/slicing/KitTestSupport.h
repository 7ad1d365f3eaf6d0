#pragma once

#include "support/VectorAsserts.h"
#include "support/engine/TestScene.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshPrimitives.h"
#include "engine/render/MeshRenderer.h"
#include "game/slicing/Sliceable.h"
#include "game/slicing/SlicingKit.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace kittest {

using engine::GameObject;
using engine::Plane;
using engine::Vector3;

/// A fresh engine per test; Step() runs frames of one physics step.
class KitTest : public testsupport::SceneTest {
protected:
    /// A unit cube sliceable at `position` (scaled by `scale`) with a box collider, a red body
    /// material and a shared white cut-face material.
    Sliceable* MakeCube(const std::string& name, const Vector3& position = Vector3::zero,
                        const Vector3& scale = Vector3::one, std::shared_ptr<engine::Mesh> mesh = nullptr) {
        GameObject* go = GameObject::Create(name);
        go->transform()->position(position);
        go->transform()->localScale(scale);
        if (!mesh) mesh = std::make_shared<engine::Mesh>(engine::MeshPrimitives::Cube());
        go->AddComponent<engine::MeshFilter>()->sharedMesh(mesh);
        auto body = std::make_shared<engine::Material>();
        body->color(engine::Color(1, 0, 0, 1));
        go->AddComponent<engine::MeshRenderer>()->sharedMaterial(body);
        go->AddComponent<engine::BoxCollider>();
        auto* sliceable = go->AddComponent<Sliceable>();
        sliceable->defaultSliceMaterial = engine::Asset<engine::Material>(std::string(), capMaterial);
        return sliceable;
    }

    /// Every live object whose name contains `part`.
    static std::vector<GameObject*> ObjectsNamed(const std::string& part) {
        std::vector<GameObject*> out;
        for (Sliceable* s : engine::FindObjectsOfType<Sliceable>())
            if (s->gameObject()->name().find(part) != std::string::npos) out.push_back(s->gameObject());
        return out;
    }

    std::shared_ptr<engine::Material> capMaterial = std::make_shared<engine::Material>();
};

/// A plane that misses a unit cube at the origin.
inline Plane MissingPlane() {
    return Plane(Vector3::up, Vector3(0, 10, 0));
}

}  // namespace kittest
