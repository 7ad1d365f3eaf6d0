/*
 * Checks where a path puts its sections. An element's position and rotation are the target pose of
 * the section's root in the path's local space, set as soon as the chain changes; the section's
 * transform is animated towards it over later frames. The tests therefore compare targets right
 * after a call, and compare visible poses only after Settle. They cover the first section, a whole
 * chain, the placement function called directly, and which sections stay put on insertion and
 * removal.
 */
#include "PathsTestSupport.h"

#include <vector>

namespace pathstest {
namespace {

class Path3DLayoutTest : public PathTest {
protected:
    /// Appends one section per shape (each from its own template) and lets the chain settle.
    std::vector<Section*> Lay(Path3D* path, const std::vector<Shape>& shapes) {
        std::vector<Section*> sections;
        for (const Shape& shape : shapes) {
            Section* s = path->Add(MakeTemplate(shape));
            // EXPECT, because gtest's ASSERT macros return without a value and do not compile in a
            // function that returns one.
            EXPECT_NE(s, nullptr);
            sections.push_back(s);
        }
        Settle();
        return sections;
    }

    /// Target poses of the chain, in order.
    static std::vector<std::pair<Vector3, Quaternion>> Targets(const Path3D& path) {
        // Poses are copied by value. The path changes its elements in place, so holding on to the
        // element pointers would lose the old targets.
        std::vector<std::pair<Vector3, Quaternion>> out;
        for (const auto& e : path.path)
            out.emplace_back(e->position, e->rotation);
        return out;
    }
};

/// A piece whose joints both sit off the root and are turned on every axis.
Shape Odd(const std::string& name = "Odd") {
    return {name, {{0.5f, 1, -1}, {10, 20, 30}}, {{2, -1, 9}, {-15, 60, 5}}};
}

TEST_F(Path3DLayoutTest, FirstSectionStartsAtInitPositionAlignedWithThePath) {
    struct Case {
        Shape shape;
        Vector3 initPosition;
        Vector3 pathPosition;
        Vector3 pathEuler;
    };
    const Case cases[] = {
        {Straight(), {0, 0, 0}, {0, 0, 0}, {0, 0, 0}},
        {Offset(), {1, 2, 3}, {5, 0, -4}, {0, 30, 0}},
        {Odd(), {-2, 0, 7}, {0, 3, 0}, {15, -60, 10}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shape.name);
        Path3D* path = MakePath("Path", c.pathPosition, Quaternion::Euler(c.pathEuler));
        path->initPosition(c.initPosition);
        Section* s = path->Add(MakeTemplate(c.shape));
        ASSERT_NE(s, nullptr);
        const engine::Transform* frame = path->transform();
        // initPosition is in the path's local space. In the second case (1, 2, 3), turned 30
        // degrees about +y and moved by (5, 0, -4), comes to about (7.37, 2, -1.90) in the world.
        const Vector3 wantedWorld = frame->TransformPoint(c.initPosition);

        const auto& e = path->first();
        // The start joint has to land on initPosition, not the root. Offset's start joint is at
        // (1, 0, -2) and turned 30 degrees, so the root is turned by -30 and put at about (-0.87,
        // 2, 4.23) to bring the joint to (1, 2, 3).
        EXPECT_VEC_NEAR(e->position + e->rotation * s->startPos, c.initPosition, 1e-4f);
        EXPECT_ROT_NEAR(e->rotation * s->startRot, Quaternion::identity);
        // Asked before any frame has run, so startPosition has to answer from the target pose, not
        // from where the animated transform is now.
        EXPECT_VEC_NEAR(e->startPosition(), wantedWorld, 1e-4f);

        Settle();
        const WorldPose start = StartJoint(s);
        EXPECT_VEC_NEAR(start.position, wantedWorld, 1e-3f);
        EXPECT_ROT_NEAR(start.rotation, frame->rotation());
        engine::Object::Destroy(path->gameObject());
    }
}

TEST_F(Path3DLayoutTest, SectionsAreLaidJointToJoint) {
    struct Case {
        const char* name;
        std::vector<Shape> shapes;
        // Expected local root positions and yaw angles; empty when only the joints are checked.
        std::vector<Vector3> roots;
        std::vector<float> yaws;
    };
    // Four right turns close a square: each root is 10 further along the previous heading, from
    // (0, 0, 0) by way of (0, 0, 10), (10, 0, 10) and (10, 0, 0) back to the start. The fifth
    // piece thus lies exactly on the first, with its yaw of 360 written as 0.
    const Case cases[] = {
        {"straight",
         {Straight(), Straight(), Straight(), Straight()},
         {{0, 0, 0}, {0, 0, 10}, {0, 0, 20}, {0, 0, 30}},
         {0, 0, 0, 0}},
        {"turning right",
         {RightTurn(), RightTurn(), RightTurn(), RightTurn(), RightTurn()},
         {{0, 0, 0}, {0, 0, 10}, {10, 0, 10}, {10, 0, 0}, {0, 0, 0}},
         {0, 90, 180, 270, 0}},
        {"mixed", {Offset(), RightTurn(), Odd(), Straight(), Odd(), Offset()}, {}, {}},
    };
    struct Frame {
        Vector3 position;
        Vector3 euler;
    };
    // The second frame shifts and tilts the whole path. The expected roots are local poses, so the
    // same numbers must hold in both frames.
    const Frame frames[] = {{{0, 0, 0}, {0, 0, 0}}, {{3, -1, 7}, {0, -45, 10}}};
    for (const Case& c : cases) {
        for (const Frame& f : frames) {
            SCOPED_TRACE(std::string(c.name) + (f.euler == Vector3::zero ? "" : ", moved path"));
            Path3D* path = MakePath("Path", f.position, Quaternion::Euler(f.euler));
            Lay(path, c.shapes);
            ASSERT_EQ(path->path.size(), c.shapes.size());
            ExpectAtTargets(*path);
            ExpectJointToJoint(*path);
            for (size_t i = 1; i < path->path.size(); ++i) {
                // The target joints are world positions, and they agree with what is seen.
                EXPECT_VEC_NEAR(path->path[i]->startPosition(), path->path[i - 1]->endPosition(), 1e-3f);
                EXPECT_VEC_NEAR(path->path[i]->startPosition(),
                                StartJoint(path->path[i]->section.get()).position, 1e-3f);
            }
            // Does nothing for the mixed chain, whose list of roots is empty; that chain is
            // checked by its joints alone.
            for (size_t i = 0; i < c.roots.size(); ++i) {
                SCOPED_TRACE("root " + std::to_string(i));
                EXPECT_VEC_NEAR(path->path[i]->transform->localPosition(), c.roots[i], 1e-3f);
                // The comparison ignores a quaternion's sign. This matters after a full circle,
                // where four composed quarter turns can give the negated identity, which is the
                // same rotation.
                EXPECT_ROT_NEAR(path->path[i]->transform->localRotation(),
                                Quaternion::Euler(0, c.yaws[i], 0));
            }
            engine::Object::Destroy(path->gameObject());
            Tick();
        }
    }
}

TEST_F(Path3DLayoutTest, SetPositionAndOrientationJoinsTheGivenNeighbour) {
    Path3D* path = MakePath();
    path->initPosition({1, 2, 3});
    // Makes active sections that belong to no path, since this test calls the placement function
    // itself with elements built by hand.
    auto woken = [&](const Shape& shape) {
        engine::GameObject* go = MakeTemplate(shape);
        go->SetActive(true);
        return go->GetComponent<Section>();
    };
    Section* ps = woken(Offset("Prev"));
    Section* cs = woken(Odd("Current"));
    Section* ns = woken(RightTurn("Next"));

    enum class Joined { Previous, Next, Init };
    struct Case {
        const char* name;
        bool withPrevious;
        bool withNext;
        Joined joined;
    };
    const Case cases[] = {
        {"previous only", true, false, Joined::Previous},
        {"both (previous wins)", true, true, Joined::Previous},
        {"next only", false, true, Joined::Next},
        {"neither", false, false, Joined::Init},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Elements are built anew for each case, so a pose computed in one case cannot carry over
        // to the next. The neighbours get target poses that differ from their transforms, which
        // shows that placement works from the targets.
        Path3D::PathElement previous(ps, ps->transform());
        previous.position = {4, 5, 6};
        previous.rotation = Quaternion::Euler(10, 50, 0);
        Path3D::PathElement next(ns, ns->transform());
        next.position = {-3, 2, 40};
        next.rotation = Quaternion::Euler(0, -70, 20);
        Path3D::PathElement current(cs, cs->transform());

        path->SetPositionAndOrientation(c.withPrevious ? &previous : nullptr, &current,
                                        c.withNext ? &next : nullptr);
        switch (c.joined) {
            case Joined::Previous:
                // A joint in path space is the root's position plus the root's rotation applied to
                // the joint's local position; its orientation is the root's rotation times the
                // joint's. Both must agree for two pieces to join without a gap or a kink.
                EXPECT_VEC_NEAR(current.position + current.rotation * cs->startPos,
                                previous.position + previous.rotation * ps->endPos, 1e-4f);
                EXPECT_ROT_NEAR(current.rotation * cs->startRot, previous.rotation * ps->endRot);
                break;
            case Joined::Next:
                // Here the current piece is placed backwards, by its end joint. RightTurn starts
                // at its own root without a turn, so that joint must reach (-3, 2, 40), the
                // neighbour's own position.
                EXPECT_VEC_NEAR(current.position + current.rotation * cs->endPos,
                                next.position + next.rotation * ns->startPos, 1e-4f);
                EXPECT_ROT_NEAR(current.rotation * cs->endRot, next.rotation * ns->startRot);
                break;
            case Joined::Init:
                EXPECT_VEC_NEAR(current.position + current.rotation * cs->startPos, Vector3(1, 2, 3), 1e-4f);
                EXPECT_ROT_NEAR(current.rotation * cs->startRot, Quaternion::identity);
                break;
        }
        // Neighbours are only read.
        EXPECT_VEC_NEAR(previous.position, Vector3(4, 5, 6), 1e-6f);
        EXPECT_VEC_NEAR(next.position, Vector3(-3, 2, 40), 1e-6f);
    }
    Path3D::PathElement previous(ps, ps->transform());
    // A null current element is accepted and nothing is placed: the new neighbour element keeps
    // its position of zero.
    path->SetPositionAndOrientation(&previous, nullptr, nullptr);
    EXPECT_VEC_NEAR(previous.position, Vector3::zero, 1e-6f);
}

// The invert flag chooses which side gives way. Without it the sections before the index stay and
// those from the index on move behind the new one; with it the later ones stay and the earlier
// ones move ahead of it.
TEST_F(Path3DLayoutTest, InsertionKeepsTheFixedEndOfTheChain) {
    struct Case {
        int index;
        bool invert;
        // Whether each of the four old sections keeps its target.
        std::vector<bool> keeps;
        bool newAtOrigin;
    };
    const Case cases[] = {
        {4, false, {true, true, true, true}, false},  // appending
        {2, false, {true, true, false, false}, false},
        {0, false, {false, false, false, false}, true},  // the new one at the path origin, the rest after it
        {2, true, {false, false, true, true}, false},
        {1, true, {false, true, true, true}, false},
        {0, true, {true, true, true, true}, false},  // put in before the first: nothing moves
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("index " + std::to_string(c.index) + (c.invert ? " inverted" : " forward"));
        Path3D* path = MakePath();
        path->initPosition({0, 0, 5});
        // Lay settles the chain, so a tween found after the insertion was started by the insertion
        // and not left over from laying.
        Lay(path, {Offset("A"), RightTurn("B"), Straight("C"), Offset("D")});
        const auto before = Targets(*path);
        // Keeps the four original elements in their old order, so the keeps flags apply to A, B, C
        // and D wherever the new section goes.
        std::vector<Path3D::PathElementPtr> old = path->path;

        Section* x = path->Insert(MakeTemplate(Odd("X")), c.index, {}, c.invert);
        ASSERT_NE(x, nullptr);
        ASSERT_EQ(path->path.size(), 5u);
        EXPECT_EQ(path->path[static_cast<size_t>(c.index)]->section.get(), x);
        for (size_t i = 0; i < old.size(); ++i) {
            SCOPED_TRACE("old section " + std::to_string(i));
            const bool kept = (old[i]->position - before[i].first).magnitude() < 1e-3f &&
                              SameRotation(old[i]->rotation, before[i].second);
            // Fails in both directions: when a section that should stay has moved, and when one
            // that should give way has not.
            EXPECT_EQ(kept, c.keeps[i]);
            // Only what changed is animated.
            EXPECT_EQ(engine::Tweens::IsTweening(old[i]->transform.get()), !c.keeps[i]);
        }
        // initPosition is (0, 0, 5) and Odd's start joint is off its root, so a zero pose shows
        // that this case puts the new section's root at the path's origin instead of its start
        // joint at initPosition.
        if (c.newAtOrigin) {
            EXPECT_VEC_NEAR(path->first()->position, Vector3::zero, 1e-6f);
            EXPECT_ROT_NEAR(path->first()->rotation, Quaternion::identity);
        }
        Settle();
        ExpectAtTargets(*path);
        ExpectJointToJoint(*path);
        engine::Object::Destroy(path->gameObject());
        Tick();
    }
}

// Closing the gap follows the same rule as insertion. Taking out B pulls C and D back to A's end
// joint, or with invert moves A forward to C's start joint. Removing the first section moves
// nothing, so a chain need not begin at initPosition afterwards.
TEST_F(Path3DLayoutTest, RemovalKeepsTheFixedEndOfTheChain) {
    struct Case {
        int index;
        bool invert;
        // Whether each of the three remaining sections keeps its target.
        std::vector<bool> keeps;
    };
    const Case cases[] = {
        {3, false, {true, true, true}},    // the last: nothing else moves
        {0, false, {true, true, true}},    // the first: nothing else moves
        {1, false, {true, false, false}},  // the later ones are pulled back
        {2, false, {true, true, false}},
        {1, true, {false, true, true}},  // the earlier ones are pulled forward
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("index " + std::to_string(c.index) + (c.invert ? " inverted" : " forward"));
        Path3D* path = MakePath();
        Lay(path, {Offset("A"), RightTurn("B"), Odd("C"), Offset("D")});
        auto before = Targets(*path);
        // Drops the removed section's pose so that index i means the same section here, in the
        // remaining elements and in the keeps flags.
        before.erase(before.begin() + c.index);
        std::vector<Path3D::PathElementPtr> remaining = path->path;
        remaining.erase(remaining.begin() + c.index);

        path->RemoveAt(c.index, {}, c.invert);
        // Compares element pointers straight after the call: the removed one is gone from the
        // chain at once, and the others are the same objects in the same order.
        ASSERT_EQ(path->path, remaining);
        for (size_t i = 0; i < remaining.size(); ++i) {
            SCOPED_TRACE("remaining section " + std::to_string(i));
            const bool kept = (remaining[i]->position - before[i].first).magnitude() < 1e-3f &&
                              SameRotation(remaining[i]->rotation, before[i].second);
            EXPECT_EQ(kept, c.keeps[i]);
            EXPECT_EQ(engine::Tweens::IsTweening(remaining[i]->transform.get()), !c.keeps[i]);
        }
        // Only now have the animations ended, so the visible sections can be checked for closing
        // the gap that the targets closed at once.
        Settle();
        ExpectAtTargets(*path);
        ExpectJointToJoint(*path);
        engine::Object::Destroy(path->gameObject());
        Tick();
    }
}

}  // namespace
}  // namespace pathstest
