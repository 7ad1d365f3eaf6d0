/*
 * Checks the MyLib physics helpers on real colliders and bodies: the local bounds for each
 * collider shape, the mean position of several bodies, and ignoring collisions between all pairs
 * of a list. Each test creates its own Engine before its objects, and the results are read back
 * from the helper or from engine::Physics.
 */
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Bounds.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "game/geometry/mathlib/MyLib.h"

#include <gtest/gtest.h>

using engine::Vector3;

namespace {

void ExpectVec(const Vector3& a, const Vector3& b) {
    EXPECT_NEAR(a.x, b.x, 1e-5f);
    EXPECT_NEAR(a.y, b.y, 1e-5f);
    EXPECT_NEAR(a.z, b.z, 1e-5f);
}

TEST(MyLibPhysics, ColliderLocalBoundsPerShape) {
    engine::Engine engine;
    auto* box = engine::GameObject::Create("box")->AddComponent<engine::BoxCollider>();
    box->center(Vector3{1, 2, 3});
    box->size(Vector3{2, 4, 6});
    auto* capsule = engine::GameObject::Create("capsule")->AddComponent<engine::CapsuleCollider>();
    capsule->center(Vector3{0, 1, 0});
    capsule->radius(0.5f);
    capsule->height(3.0f);
    capsule->direction(2);  // along z: the size ignores the axis
    auto* sphere = engine::GameObject::Create("sphere")->AddComponent<engine::SphereCollider>();
    sphere->radius(0.25f);

    struct Case {
        const engine::Collider* collider;
        Vector3 center, size;
    };
    // The capsule's y size of 4 equals its height of 3 plus two radii of 0.5, and x and z are one
    // diameter. The sphere's size is its diameter, 0.5. A null collider gives zero bounds.
    const Case cases[] = {
        {box, {1, 2, 3}, {2, 4, 6}},
        {capsule, {0, 1, 0}, {1, 4, 1}},
        {sphere, {0, 0, 0}, {0.5f, 0.5f, 0.5f}},
        {nullptr, {0, 0, 0}, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        const engine::Bounds b = MyLib::GetColliderLocalBounds(c.collider);
        ExpectVec(b.center(), c.center);
        ExpectVec(b.size(), c.size);
    }
}

TEST(MyLibPhysics, AverageCenterAndPairwiseIgnore) {
    engine::Engine engine;
    std::vector<engine::Rigidbody*> bodies;
    std::vector<engine::Collider*> colliders;
    const Vector3 places[] = {{0, 0, 0}, {2, 0, 0}, {1, 3, 6}};
    for (const Vector3& p : places) {
        engine::GameObject* go = engine::GameObject::Create("b");
        go->transform()->position(p);
        colliders.push_back(go->AddComponent<engine::BoxCollider>());
        bodies.push_back(go->AddComponent<engine::Rigidbody>());
    }
    // The mean is taken per axis: (0 + 2 + 1) / 3 = 1, 3 / 3 = 1 and 6 / 3 = 2.
    ExpectVec(MyLib::GetAverageCenter(bodies), Vector3{1, 1, 2});
    // An empty list gives zero instead of a division by its size.
    ExpectVec(MyLib::GetAverageCenter({}), Vector3::zero);

    // Three colliders make three pairs, 0-1, 0-2 and 1-2, and each must be ignored.
    MyLib::IgnoreCollision(colliders);
    EXPECT_TRUE(engine::Physics::GetIgnoreCollision(colliders[0], colliders[1]));
    EXPECT_TRUE(engine::Physics::GetIgnoreCollision(colliders[0], colliders[2]));
    EXPECT_TRUE(engine::Physics::GetIgnoreCollision(colliders[1], colliders[2]));
    // Passing false lets the same pairs collide again.
    MyLib::IgnoreCollision(colliders, false);
    EXPECT_FALSE(engine::Physics::GetIgnoreCollision(colliders[1], colliders[2]));
}

}  // namespace
