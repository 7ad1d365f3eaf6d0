#include "PaperJointsTestSupport.h"

#include "engine/math/Mathf.h"
#include "game/paper/joints/MyJoint.h"
#include "game/paper/joints/PaperJoint.h"

#include <vector>

namespace paperjointstest {
namespace {

constexpr float kInf = engine::Mathf::Infinity;

class KinematicJointTest : public PaperJointsTest {
protected:
    static engine::Transform* MakeLeader(const std::string& name, const Vector3& position,
                                         const Quaternion& rotation) {
        engine::GameObject* go = engine::GameObject::Create(name);
        go->transform()->SetPositionAndRotation(position, rotation);
        return go->transform();
    }

    /// A link of length 1 (its ends at local z ±0.5) hanging on the back end of its leader.
    template <typename J>
    static J* MakeLink(const std::string& name, engine::Transform* leader, const Vector3& position,
                       const Quaternion& rotation) {
        engine::GameObject* go = engine::GameObject::Create(name);
        go->transform()->SetPositionAndRotation(position, rotation);
        J* link = go->AddComponent<J>();
        link->connectedTransform = leader;
        if constexpr (std::is_same_v<J, PaperJoint>) {
            link->anchor = 0.5f;
            link->connectedAnchor = 0.5f;
        } else {
            link->anchor = {0, 0, 0.5f};
            link->connectedAnchor = {0, 0, -0.5f};
        }
        return link;
    }

    /// The pose of a link hanging on `leader`'s back end, turned by `turn` at the hang point.
    static void HangPose(const engine::Transform* leader, const Quaternion& turn, Vector3& position,
                         Quaternion& rotation) {
        rotation = turn * leader->rotation();
        position = BackEnd(leader) + rotation * Vector3(0, 0, -0.5f);
    }

    static Vector3 BackEnd(const engine::Transform* t) { return t->TransformPoint({0, 0, -0.5f}); }
    static Vector3 FrontEnd(const engine::Transform* t) { return t->TransformPoint({0, 0, 0.5f}); }

    /// Checks that every link's front end lies on its leader's back end.
    template <typename J>
    static void ExpectHung(const std::vector<J*>& links, float tolerance = 1e-4f) {
        for (const J* link : links) {
            SCOPED_TRACE(link->name());
            EXPECT_VEC_NEAR(FrontEnd(link->transform()), BackEnd(link->connectedTransform.get()), tolerance);
        }
    }
};

// Links start scattered in the plane they bend in; one frame hangs every link on its leader,
// the chain follows the leader when it moves and pitches, and once centering is on it
// straightens.
TEST_F(KinematicJointTest, PaperJointChainHangsTogetherAndFollowsItsLeader) {
    engine::Transform* head = MakeLeader("Head", {0, 0, 0}, Quaternion::identity);
    std::vector<PaperJoint*> links;
    engine::Transform* leader = head;
    const Vector3 scatter[] = {{0, 0.3f, -2}, {0, -1, -1}, {0, 2, -5}, {0, 0, -9}};
    const float pitch[] = {20, -60, 45, 170};
    for (int i = 0; i < 4; ++i) {
        PaperJoint* link = MakeLink<PaperJoint>("Link" + std::to_string(i), leader, scatter[i],
                                                Quaternion::Euler(pitch[i], 0, 0));
        links.push_back(link);
        leader = link->transform();
    }
    Tick(1, 0.02f);
    ExpectHung(links);
    EXPECT_EQ(links[0]->connectedJoint.get(), nullptr);
    EXPECT_EQ(links[0]->attachJoint.get(), links[1]);
    EXPECT_EQ(links[3]->connectedJoint.get(), links[2]);

    head->SetPositionAndRotation({0, 1, 2}, Quaternion::Euler(-30, 0, 0));
    for (int i = 0; i < 5; ++i) {
        Tick(1, 0.02f);
        ExpectHung(links);
    }
    for (auto* link : links)
        link->centering = 5;
    for (int i = 0; i < 100; ++i)
        Tick(1, 0.05f);
    ExpectHung(links);
    for (const PaperJoint* link : links)
        EXPECT_LT(Vector3::Angle(link->transform()->forward(), head->forward()), 0.5f) << link->name();
}

// One link behind a still leader: after one frame its bend is eased by centering × frame time
// (never past straight) and never more than `limit` remains.
TEST_F(KinematicJointTest, PaperJointCenteringEasesTheBendWithinLimit) {
    struct Case {
        float centering, frame, limit, bend, expected;
    };
    const Case cases[] = {
        {0, 0.05f, kInf, 30, 30},  {10, 0.05f, kInf, 30, 15}, {4, 0.05f, kInf, -40, -32},
        {100, 0.05f, kInf, 30, 0}, {0, 0.05f, 10, 30, 10},    {0, 0.05f, 10, -30, -10},
        {2, 0.05f, 25, 30, 25},    {2, 0.05f, 29, 30, 27},    {0, 0.05f, 0, 50, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << "centering " << c.centering << " limit " << c.limit << " bend " << c.bend);
        engine::Transform* head = MakeLeader("Head", {1, 2, 3}, Quaternion::Euler(0, 40, 10));
        Vector3 position;
        Quaternion rotation;
        HangPose(head, Quaternion::AngleAxis(c.bend, head->right()), position, rotation);
        PaperJoint* link = MakeLink<PaperJoint>("Link", head, position, rotation);
        link->centering = c.centering;
        link->limit = c.limit;
        Tick(1, c.frame);
        ExpectHung<PaperJoint>({link});
        EXPECT_NEAR(Vector3::SignedAngle(head->forward(), link->transform()->forward(), head->right()),
                    c.expected, 1e-2f);
        engine::Object::DestroyImmediate(link->gameObject());
        engine::Object::DestroyImmediate(head->gameObject());
    }
}

// A link that changes leader leaves its old chain: the old leader no longer moves it, so it is
// eased once per frame on its new chain.
TEST_F(KinematicJointTest, ReconnectedLinkLeavesItsOldChain) {
    auto run = [this]<typename J>(J*) {
        SCOPED_TRACE(J::kTypeName);
        engine::Transform* head1 = MakeLeader("Head1", {0, 0, 0}, Quaternion::identity);
        engine::Transform* head2 = MakeLeader("Head2", {5, 0, 0}, Quaternion::Euler(0, 90, 0));
        J* first = MakeLink<J>("First", head1, {0, 0, -1}, Quaternion::identity);
        J* second = MakeLink<J>("Second", first->transform(), {0, 0, -2}, Quaternion::identity);
        Tick(1, 0.05f);
        ASSERT_EQ(first->attachJoint.get(), second);

        second->connectedTransform = head2;
        second->centering = 10;
        Vector3 position;
        Quaternion rotation;
        HangPose(head2, Quaternion::AngleAxis(30, head2->right()), position, rotation);
        second->transform()->SetPositionAndRotation(position, rotation);
        Tick(1, 0.05f);

        EXPECT_EQ(first->attachJoint.get(), nullptr);
        EXPECT_EQ(second->connectedJoint.get(), nullptr);
        ExpectHung<J>({first, second});
        // Eased once: 30 · (1 − 10 · 0.05) = 15 (twice would leave 7.5).
        EXPECT_NEAR(Vector3::Angle(head2->forward(), second->transform()->forward()), 15.0f, 1e-2f);
        for (engine::Transform* t : {first->transform(), second->transform(), head1, head2})
            engine::Object::DestroyImmediate(t->gameObject());
    };
    run(static_cast<PaperJoint*>(nullptr));
    run(static_cast<MyJoint*>(nullptr));
}

// The same in three dimensions: links start scattered and turned every way, the leader moves
// and turns about all three axes.
TEST_F(KinematicJointTest, MyJointChainHangsTogetherInThreeDimensions) {
    engine::Transform* head = MakeLeader("Head", {0, 0, 0}, Quaternion::Euler(10, 25, 0));
    std::vector<MyJoint*> links;
    engine::Transform* leader = head;
    const Vector3 scatter[] = {{1, 0.3f, -2}, {-2, -1, -1}, {0, 2, -5}};
    const Vector3 euler[] = {{20, 70, 5}, {-60, -10, 30}, {45, 120, -80}};
    for (int i = 0; i < 3; ++i) {
        MyJoint* link =
            MakeLink<MyJoint>("Link" + std::to_string(i), leader, scatter[i], Quaternion::Euler(euler[i]));
        links.push_back(link);
        leader = link->transform();
    }
    Tick(1, 0.02f);
    ExpectHung(links);
    head->SetPositionAndRotation({3, -1, 2}, Quaternion::Euler(-35, -60, 20));
    for (int i = 0; i < 5; ++i) {
        Tick(1, 0.02f);
        ExpectHung(links);
    }
    for (auto* link : links)
        link->centering = 5;
    for (int i = 0; i < 100; ++i)
        Tick(1, 0.05f);
    ExpectHung(links);
    for (const MyJoint* link : links)
        EXPECT_LT(Vector3::Angle(link->transform()->forward(), head->forward()), 0.5f) << link->name();
}

// One link behind a still leader, turned relative to it by a bend about its local x or y and a
// twist about z; one frame applies the locks and the centering.
TEST_F(KinematicJointTest, MyJointLocksAndCentering) {
    struct Case {
        const char* name;
        bool lockX, lockY, lockZ;
        float centering, limit;
        Vector3 bendAxis;
        float bend, twist;
        float expectedBend, expectedTwist;
    };
    const Vector3 x = Vector3::right, y = Vector3::up;
    const Case cases[] = {
        {"free pitch", false, false, false, 0, kInf, x, 30, 0, 30, 0},
        {"free yaw", false, false, false, 0, kInf, y, 30, 0, 30, 0},
        {"free twist", false, false, false, 0, kInf, x, 0, 40, 0, 40},
        {"centering", false, false, false, 10, kInf, x, 30, 0, 15, 0},
        {"centering capped", false, false, false, 100, kInf, y, 30, 0, 0, 0},
        {"limit", false, false, false, 0, 10, y, 30, 0, 10, 0},
        {"lockX stops pitch", true, false, false, 0, kInf, x, 30, 0, 0, 0},
        {"lockX leaves yaw", true, false, false, 0, kInf, y, 30, 0, 30, 0},
        {"lockY stops yaw", false, true, false, 0, kInf, y, 30, 0, 0, 0},
        {"lockY leaves pitch", false, true, false, 0, kInf, x, 30, 0, 30, 0},
        {"lockY straightens twist", false, true, false, 0, kInf, x, 0, 40, 0, 0},
        {"lockY straightens twist of a bent link", false, true, false, 0, kInf, x, 25, -35, 25, 0},
        {"lockZ stops twist", false, false, true, 0, kInf, y, 0, 40, 0, 0},
        {"lockZ keeps the bend", false, false, true, 0, kInf, y, 30, 40, 30, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::Transform* head = MakeLeader("Head", {0, 1, 0}, Quaternion::Euler(10, 30, 0));
        Vector3 position;
        Quaternion rotation;
        const Quaternion relative =
            Quaternion::AngleAxis(c.bend, c.bendAxis) * Quaternion::AngleAxis(c.twist, Vector3::forward);
        rotation = head->rotation() * relative;
        position = BackEnd(head) - rotation * Vector3(0, 0, 0.5f);
        MyJoint* link = MakeLink<MyJoint>("Link", head, position, rotation);
        link->lockX = c.lockX;
        link->lockY = c.lockY;
        link->lockZ = c.lockZ;
        link->centering = c.centering;
        link->limit = c.limit;
        Tick(1, 0.05f);

        ExpectHung<MyJoint>({link});
        const engine::Transform* t = link->transform();
        // Angles read through acos are good to a few hundredths of a degree near 0.
        EXPECT_NEAR(Vector3::Angle(head->forward(), t->forward()), c.expectedBend, 0.05f);
        const Quaternion swing = Quaternion::FromToRotation(head->forward(), t->forward());
        EXPECT_NEAR(Vector3::SignedAngle(swing * head->up(), t->up(), t->forward()), c.expectedTwist, 0.05f);
        engine::Object::DestroyImmediate(link->gameObject());
        engine::Object::DestroyImmediate(head->gameObject());
    }
}

}  // namespace
}  // namespace paperjointstest
