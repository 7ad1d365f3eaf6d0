// The guillotine: its up and down cycle with the drive of each state, the debug key, and the
// shipped guillotine's blade really rising and falling in its frame.

#include "ObstacleTestSupport.h"

#include "engine/input/InputState.h"
#include "engine/input/KeyCode.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/ConfigurableJoint.h"
#include "engine/physics/Rigidbody.h"
#include "game/content/obstacles/Guillotine.h"
#include "game/content/obstacles/ObstacleBlade.h"

#include <algorithm>

namespace obstacletest {
namespace {

class GuillotineTest : public ObstacleTest {
protected:
    /// A guillotine whose blade slides on a joint with a capped y drive; travel 1.5.
    Guillotine* MakeGuillotine() {
        GameObject* root = GameObject::Create("Guillotine");
        GameObject* blade = GameObject::Create("Blade");
        blade->transform()->SetParent(root->transform(), false);
        blade->transform()->localPosition({0, 3, 0});
        blade->AddComponent<engine::BoxCollider>()->size({2, 1, 0.1f});
        auto* body = blade->AddComponent<engine::Rigidbody>();
        auto* joint = blade->AddComponent<engine::ConfigurableJoint>();
        joint->xMotion(engine::ConfigurableJointMotion::Locked);
        joint->zMotion(engine::ConfigurableJointMotion::Locked);
        engine::JointDrive drive;
        // A conspicuous cap that no drive setting would produce, so ExpectDrive notices if the
        // guillotine builds a new drive instead of changing the existing one.
        drive.maximumForce = 12345.0f;
        joint->yDrive(drive);
        auto* guillotine = root->AddComponent<Guillotine>();
        guillotine->guideJoint = joint;
        guillotine->bladeRB = body;
        // The two positions differ by 4 - 2.5 = 1.5 in y. They share z = 1, which must not show up
        // in the joint's target.
        guillotine->startPosition = {0, 4, 1};
        guillotine->endPosition = {0, 2.5f, 1};
        return guillotine;
    }

    struct Drive {
        float target, mass, spring, damper;
    };
    // The target is an offset along y with its sign telling the state, +1.5 for up and -1.5 for
    // down, and x and z stay 0.
    static void ExpectDrive(const Guillotine& g, const Drive& d) {
        EXPECT_VEC_NEAR(g.guideJoint->targetPosition(), Vector3(0, d.target, 0), 1e-5f);
        EXPECT_FLOAT_EQ(g.bladeRB->mass(), d.mass);
        EXPECT_FLOAT_EQ(g.guideJoint->yDrive().positionSpring, d.spring);
        EXPECT_FLOAT_EQ(g.guideJoint->yDrive().positionDamper, d.damper);
        EXPECT_FLOAT_EQ(g.guideJoint->yDrive().maximumForce, 12345.0f) << "the cap is left alone";
    }

    /// Frames of 1/60 s until the guillotine's state changes (at most `limit` seconds); the
    /// seconds it took.
    float UntilSwitch(const Guillotine& g, float limit = 10.0f) {
        const bool was = g.isDown;
        float elapsed = 0.0f;
        while (g.isDown == was && elapsed < limit) {
            Tick(1);
            elapsed += frameSeconds;
        }
        return elapsed;
    }
};

TEST_F(GuillotineTest, StartsUpAndAlternatesEveryTwoSecondsWithTheDriveOfEachState) {
    Guillotine* g = MakeGuillotine();
    // The first frame lets the guillotine apply its up drive before it is read.
    Tick(1);
    EXPECT_FALSE(g->isDown);
    // Spring and damper are multiplied by the mass: up has mass 10 with factors of 10 and 10, down
    // has mass 100 with factors of 10 and 1.
    const Drive up{1.5f, 10.0f, 100.0f, 100.0f};
    const Drive down{-1.5f, 100.0f, 1000.0f, 100.0f};
    ExpectDrive(*g, up);

    for (int cycle = 0; cycle < 2; ++cycle) {
        SCOPED_TRACE(engine::Fmt("cycle {}", cycle));
        // The tolerance covers about two frames of 1/60 s, as the switch can fall only on a frame
        // and one frame has already passed before the first measurement.
        EXPECT_NEAR(UntilSwitch(*g), 2.0f, 0.04f);
        EXPECT_TRUE(g->isDown);
        EXPECT_LT(g->timer, 0.02f);
        ExpectDrive(*g, down);
        EXPECT_NEAR(UntilSwitch(*g), 2.0f, 0.04f);
        EXPECT_FALSE(g->isDown);
        ExpectDrive(*g, up);
    }
}

TEST_F(GuillotineTest, TheDelaysAndDrivesComeFromItsFields) {
    Guillotine* g = MakeGuillotine();
    // Set before the first frame, so the first drive is already built from them. Distinct factors
    // show which field goes where: 4 * 3 = 12 and 4 * 2 = 8 for up, 50 * 0.5 = 25 and 50 * 0.25 =
    // 12.5 for down.
    g->upDelay = 0.5f;
    g->downDelay = 1.0f;
    g->upMass = 4.0f;
    g->upSpring = 3.0f;
    g->upDamper = 2.0f;
    g->downMass = 50.0f;
    g->downSpring = 0.5f;
    g->downDamper = 0.25f;
    Tick(1);
    ExpectDrive(*g, {1.5f, 4.0f, 12.0f, 8.0f});
    EXPECT_NEAR(UntilSwitch(*g), 0.5f, 0.04f);
    ExpectDrive(*g, {-1.5f, 50.0f, 25.0f, 12.5f});
    EXPECT_NEAR(UntilSwitch(*g), 1.0f, 0.04f);
}

TEST_F(GuillotineTest, TheDebugKeySwitchesAtOnce) {
    Guillotine* g = MakeGuillotine();
    // Ten frames are about 0.17 s, far from the 2 s delay, so a switch right after them can come
    // only from the key.
    Tick(10);
    ASSERT_FALSE(g->isDown);
    engine::InputState::FeedKey(engine::KeyCode::G, true);
    Tick(1);
    engine::InputState::FeedKey(engine::KeyCode::G, false);
    EXPECT_TRUE(g->isDown);
    EXPECT_LT(g->timer, 0.02f);
    // One more frame shows that a single press switches once and does not flip the state back.
    Tick(1);
    EXPECT_TRUE(g->isDown);
}

TEST_F(GuillotineTest, TheShippedBladeRisesSlowlyAndSlamsDownInItsFrameOnceThePathHasPlacedIt) {
    engine::Physics::gravity = {0, -9.81f, 0};
    const Vector3 place{0, 0, 30};
    GameObject* floor = GameObject::Create("Floor");
    // Half the floor's thickness is 0.25, so its top lies exactly at the height of place, y = 0,
    // which the blade heights below are measured against.
    floor->transform()->position(place + Vector3(0, -0.25f, 0));
    floor->AddComponent<engine::BoxCollider>()->size({8, 0.5f, 8});
    GameObject* go =
        engine::Instantiate(engine::Assets::Load<engine::Prefab>("prefabs/content/guillotine.json"));
    ASSERT_TRUE(go);
    // As a path lays a section: from nothing, high above, growing into place over a second.
    const Vector3 from = place + Vector3(0, 20, 0);
    go->transform()->position(from);
    go->transform()->localScale(Vector3::zero);
    // Counting from 1 to 60 makes the last t exactly 1, so the guillotine ends at its place in
    // full size. Frames run meanwhile, so its joint has to cope with a moving, growing parent.
    for (int i = 1; i <= 60; ++i) {
        const float t = static_cast<float>(i) / 60.0f;
        go->transform()->position(Vector3::Lerp(from, place, t));
        go->transform()->localScale(Vector3::one * t);
        Tick(1);
    }
    auto* g = go->GetComponent<Guillotine>();
    ASSERT_TRUE(g && g->guideJoint && g->bladeRB);
    auto* blade = g->bladeRB->GetComponent<ObstacleBlade>();
    ASSERT_TRUE(blade);
    ASSERT_EQ(blade->bladeColliders.size(), 1u);
    EXPECT_VEC_NEAR(blade->bladeColliders[0]->transform()->up(), Vector3::down,
                    1e-5f);  // the edge faces down

    // Reads the world bounds anew at each call, giving the height of the blade's lowest point.
    auto bottom = [&] { return g->bladeRB->GetComponentInChildren<engine::BoxCollider>()->bounds().min().y; };
    Tick(1);
    float highest = -1e9f, lowest = 1e9f;
    // Up for 2 s: high above the road with room for the strip to fly under.
    while (!g->isDown) {
        Tick(1);
        highest = std::max(highest, bottom());
    }
    EXPECT_GT(highest, 3.0f);
    // Down: the blade reaches the road within 0.8 s.
    float reached = -1.0f;
    for (float t = 0; g->isDown; t += frameSeconds) {
        Tick(1);
        lowest = std::min(lowest, bottom());
        if (reached < 0 && bottom() < 0.3f) reached = t;
    }
    EXPECT_GE(reached, 0.0f);
    EXPECT_LT(reached, 0.8f);
    EXPECT_GT(lowest, -0.3f) << "stopped by the road";
    // Up again, slower than it fell.
    float rise = 0.0f;
    // The limit of 3 s ends the loop if the blade is stuck, and then the check for less than 2 s
    // fails.
    while (bottom() < 3.0f && rise < 3.0f) {
        Tick(1);
        rise += frameSeconds;
    }
    EXPECT_LT(rise, 2.0f) << "up before it falls again";
    // A blade that fell in 0.3 s, for example, has to take more than 0.6 s to rise.
    EXPECT_GT(rise, reached * 2.0f);
    EXPECT_NEAR(g->bladeRB->position().x, place.x, 1e-3f) << "slides on its guide, in its frame";
    EXPECT_NEAR(g->bladeRB->position().z, place.z, 1e-3f);
}

}  // namespace
}  // namespace obstacletest
