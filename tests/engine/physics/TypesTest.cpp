/*
 * Checks how physics components reach a scene by three routes: looked up by type name in the
 * registry, built from a prefab's JSON, and cloned from a live object. The last two tests each
 * open their own Scene before creating objects, then read the outcome back through the components'
 * getters. The clone test also steps the world before and after copying, so it covers how the copy
 * moves as well as the fields it stores.
 */
#include "tests/engine/physics/PhysicsTestSupport.h"

#include "engine/assets/Assets.h"
#include "engine/assets/Instantiate.h"
#include "engine/assets/Prefab.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/core/Debug.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/HingeJoint.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"

#include <gtest/gtest.h>

#include <string>

using namespace engine;
using namespace physics_test;

namespace {

TEST(PhysicsTypesTest, EveryComponentIsRegisteredUnderItsName) {
    for (const char* name : {"Rigidbody", "BoxCollider", "SphereCollider", "CapsuleCollider", "MeshCollider",
                             "HingeJoint", "ConfigurableJoint"}) {
        const ComponentType* type = TypeRegistry::FindComponent(name);
        ASSERT_NE(type, nullptr) << name;
        // Fatal, because the factory is called below; the reflect hook is only compared with null,
        // so its failure lets the remaining checks run.
        ASSERT_NE(type->create, nullptr) << name;
        EXPECT_NE(type->reflect, nullptr) << name;
        // The std::string on the right makes this a comparison of characters, not of addresses.
        EXPECT_EQ(type->create()->TypeName(), std::string(name));
    }
}

// A mesh collider reads its mesh as MeshData, yet the path names the same mesh asset the
// renderer draws; a path no mesh loads from is reported with the mesh loader's reason.
TEST(PhysicsTypesTest, MeshColliderSharesTheMeshAssetOfItsPath) {
    Scene scene;
    Assets::Clear();
    // Capturing starts before the parse, so the loader's message is counted whether the mesh is
    // fetched while parsing or while instantiating.
    LogCapture cap;
    auto prefab = Prefab::Parse(R"({ "name": "Rock", "components": [
        { "type": "MeshFilter", "mesh": "builtin:cube" },
        { "type": "MeshCollider", "sharedMesh": "builtin:cube", "convex": true } ],
      "children": [ { "name": "Bad", "components": [ { "type": "MeshCollider", "sharedMesh": "builtin:nope" } ] } ] })",
                                "test/rock.json");
    ASSERT_TRUE(prefab) << cap.Text();
    GameObject* rock = prefab->Instantiate();
    ASSERT_NE(rock, nullptr);
    const auto* collider = rock->GetComponent<MeshCollider>();
    const auto* filter = rock->GetComponent<MeshFilter>();
    ASSERT_NE(collider, nullptr);
    ASSERT_NE(filter, nullptr);
    ASSERT_TRUE(collider->sharedMesh());
    EXPECT_EQ(collider->sharedMesh().path(), "builtin:cube");
    // The renderer's pointer is converted to MeshData before the comparison, so both sides have
    // the same type. Equal addresses prove one shared object, which equal vertex counts alone
    // would not.
    EXPECT_EQ(collider->sharedMesh().get(), static_cast<const MeshData*>(filter->sharedMesh().get()));
    EXPECT_EQ(collider->sharedMesh()->vertices().size(), filter->sharedMesh()->vertices().size());
    EXPECT_TRUE(collider->convex());

    // A mesh that fails to load does not cost the prefab its object: the child and its collider
    // exist, and only the mesh reference is empty.
    const auto* bad = rock->transform()->Find("Bad")->gameObject()->GetComponent<MeshCollider>();
    ASSERT_NE(bad, nullptr);
    EXPECT_FALSE(bad->sharedMesh());
    EXPECT_EQ(cap.Count("no built-in mesh \"builtin:nope\""), 1) << cap.Text();
}

// A section as the strip copies it when it is cut: every serialised field comes along, a joint
// to a body outside the copy keeps pointing at it, and the copy simulates.
TEST(PhysicsTypesTest, InstantiatedSectionKeepsItsPhysicsSettings) {
    Scene scene;
    // Without gravity, the joint and the push further down are what moves the bodies.
    Physics::gravity = Vector3::zero;
    Rigidbody* anchor = MakeBox("Anchor", {0, 0, 0.1f}, {0.5f, 0.01f, 0.1f}, 0.05f);
    anchor->isKinematic(true);
    GameObject* section = MakeObject("Section", {0, 0, 0});
    auto* rb = section->AddComponent<Rigidbody>();
    rb->mass(0.05f);
    rb->drag(0.3f);
    rb->constraints(RigidbodyConstraints::FreezeRotationY | RigidbodyConstraints::FreezeRotationZ);
    rb->interpolation(RigidbodyInterpolation::Interpolate);
    // The collider sits on a child, so the copy has to reproduce the hierarchy and attach the new
    // collider to the new body.
    GameObject* box = MakeObject("Box", {0, 0, 0}, section);
    auto* collider = box->AddComponent<BoxCollider>();
    collider->size({0.5f, 0.01f, 0.1f});
    auto* joint = section->AddComponent<HingeJoint>();
    joint->autoConfigureConnectedAnchor(false);
    // The two joint points meet from the start: the section at z = 0 puts its point at 0.05, and
    // the anchor body at z = 0.1 puts its own at 0.1 - 0.05 = 0.05.
    joint->anchor({0, 0, 0.05f});
    joint->connectedAnchor({0, 0, -0.05f});
    joint->connectedBody(anchor);
    joint->useSpring(true);
    joint->spring(JointSpring{0.05f, 0.001f, 10.0f});
    joint->useLimits(true);
    joint->limits(JointLimits{-30, 40});
    joint->breakForce(5.0f);
    // One step first, so that the copy is taken from a section that is already being simulated.
    scene.Step();

    GameObject* copy = Instantiate(section);
    ASSERT_NE(copy, nullptr);
    auto* rb2 = copy->GetComponent<Rigidbody>();
    auto* joint2 = copy->GetComponent<HingeJoint>();
    auto* collider2 = copy->GetComponentInChildren<BoxCollider>();
    ASSERT_TRUE(rb2 && joint2 && collider2);
    EXPECT_FLOAT_EQ(rb2->mass(), 0.05f);
    EXPECT_FLOAT_EQ(rb2->drag(), 0.3f);
    EXPECT_EQ(rb2->constraints(),
              RigidbodyConstraints::FreezeRotationY | RigidbodyConstraints::FreezeRotationZ);
    EXPECT_EQ(rb2->interpolation(), RigidbodyInterpolation::Interpolate);
    EXPECT_EQ(collider2->size(), (Vector3{0.5f, 0.01f, 0.1f}));
    // A reference inside the copied hierarchy must lead to the copy's own body, while the joint's
    // reference to the anchor, which lies outside it, must stay as it was.
    EXPECT_EQ(collider2->attachedRigidbody(), rb2);
    EXPECT_EQ(joint2->connectedBody(), anchor);
    EXPECT_FALSE(joint2->autoConfigureConnectedAnchor());
    EXPECT_EQ(joint2->anchor(), (Vector3{0, 0, 0.05f}));
    EXPECT_EQ(joint2->connectedAnchor(), (Vector3{0, 0, -0.05f}));
    EXPECT_TRUE(joint2->useSpring());
    EXPECT_FLOAT_EQ(joint2->spring().targetPosition, 10.0f);
    EXPECT_TRUE(joint2->useLimits());
    EXPECT_FLOAT_EQ(joint2->limits().max, 40.0f);
    EXPECT_FLOAT_EQ(joint2->breakForce(), 5.0f);

    // Both hang on the anchor's back end (overlapping each other, so they must not collide) and stay
    // there while pushed.
    Physics::IgnoreCollision(collider, collider2);
    rb2->AddForce({0, 0.5f, 0}, ForceMode::VelocityChange);
    scene.Step(20);
    // World position of the anchor's back end: the local offset is turned by the body's rotation
    // and then added to its position.
    const Vector3 end = anchor->position() + anchor->rotation() * Vector3{0, 0, -0.05f};
    // The tolerance of 0.001 is one percent of the 0.1 section length.
    EXPECT_LT(Vector3::Distance(rb2->position() + rb2->rotation() * Vector3{0, 0, 0.05f}, end), 1e-3f);
    EXPECT_LT(Vector3::Distance(rb->position() + rb->rotation() * Vector3{0, 0, 0.05f}, end), 1e-3f);
}

}  // namespace
