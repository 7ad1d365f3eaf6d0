/*
 * Checks how sections of a 3D path move while they are added, pushed along or removed. The path
 * keeps a target pose for each element and updates it at once, while the section's transform
 * glides there through tweens; the tests compare the two at chosen moments. Tick runs frames of
 * 0.25 s, so four make a second, and Settle is used to let the remaining animations end. Removed
 * sections leave the path's list immediately, but their objects live on until they have sunk. The
 * last tests cover disabled sections and an inactive path.
 */
#include "PathsTestSupport.h"

#include "engine/tween/Ease.h"
#include "game/paths/KillTweenOnDisable.h"

#include <vector>

namespace pathstest {
namespace {

class Path3DAnimationTest : public PathTest {};

TEST_F(Path3DAnimationTest, AddedSectionDropsInFromItsOffsetWhileGrowing) {
    struct Case {
        const char* name;
        bool defaults;  // Add(template, callback) or Add(template, offset, duration, ease, callback)
        Vector3 offset;
        float duration;
        engine::Ease ease;
    };
    const Case cases[] = {
        {"adding defaults", true, {0, 20, 0}, 1.0f, engine::Ease::OutQuart},
        {"given offset, duration and ease", false, {3, 5, -2}, 2.0f, engine::Ease::Linear},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Path3D* path = MakePath();
        path->Add(MakeTemplate(RightTurn("First")));
        Settle();
        const Vector3 firstPose = path->first()->transform->localPosition();

        int done = 0;
        Section* s = c.defaults ? path->Add(MakeTemplate(Straight("Second")), [&] { ++done; })
                                : path->Add(MakeTemplate(Straight("Second")), c.offset, c.duration, c.ease,
                                            [&] { ++done; });
        ASSERT_NE(s, nullptr);
        const auto& e = path->last();
        // The offset is in the section's own frame: the second piece is turned 90 degrees.
        const Vector3 from = e->position + e->rotation * c.offset;
        EXPECT_VEC_NEAR(s->transform()->localPosition(), from, 1e-4f);
        EXPECT_VEC_NEAR(s->transform()->localScale(), Vector3::zero, 1e-6f);
        EXPECT_ROT_NEAR(s->transform()->localRotation(), e->rotation);
        // The first section was not touched.
        EXPECT_FALSE(engine::Tweens::IsTweening(path->first()->transform.get()));

        // One second is 4 frames, so the middle is at frame 2; two seconds are 8 frames, so it is
        // at frame 4.
        const int halfFrames = static_cast<int>(c.duration / 0.25f) / 2;
        Tick(halfFrames);
        const float half = 0.25f * static_cast<float>(halfFrames);
        // The given ease shapes only the growth, while the glide keeps the path's own. Halfway,
        // OutQuart is at 1 - 0.5^4 = 0.9375, so in the linear case the section has nearly arrived
        // but has only half its size.
        const float glide = engine::EaseValue(engine::Ease::OutQuart, half, c.duration);  // easePath
        const float grow = engine::EaseValue(c.ease, half, c.duration);
        EXPECT_VEC_NEAR(s->transform()->localPosition(), from + (e->position - from) * glide, 1e-3f);
        EXPECT_VEC_NEAR(s->transform()->localScale(), Vector3(grow, grow, grow), 1e-4f);
        EXPECT_EQ(done, 0);

        Tick(static_cast<int>(c.duration / 0.25f) - halfFrames);
        EXPECT_EQ(done, 1);
        ExpectAtTargets(*path);
        EXPECT_VEC_NEAR(path->first()->transform->localPosition(), firstPose, 1e-6f);
        Settle();
        // Running on after the end must not call back a second time.
        EXPECT_EQ(done, 1);
        ExpectJointToJoint(*path);
        engine::Object::Destroy(path->gameObject());
        Tick();
    }
}

TEST_F(Path3DAnimationTest, RemovedSectionSinksInItsOwnFrameShrinksAndIsDestroyed) {
    Path3D* path = MakePath();
    path->offsetRemoving = {0, -20, 5};
    path->scaleRemoving = {0.5f, 0, 0.25f};
    path->durationRemoving = 2.0f;
    path->Add(MakeTemplate(RightTurn("A")));
    path->Add(MakeTemplate(RightTurn("B")));
    path->Add(MakeTemplate(Straight("C")));
    Settle();

    // Holding the element itself keeps it usable after RemoveAt has taken it out of the list.
    const Path3D::PathElementPtr removed = path->path[1];
    engine::Transform* t = removed->transform.get();
    // This reference turns empty once the object is destroyed, which is how the checks below tell
    // sinking from gone.
    engine::Ref<engine::GameObject> go(t->gameObject());
    const Vector3 start = t->localPosition();
    // B is turned 90 degrees: its own +z is the path's +x.
    const Vector3 end = start + Vector3(5, -20, 0);

    bool aliveInCallback = false;
    Vector3 poseInCallback, scaleInCallback;
    int calls = 0;
    path->RemoveAt(1, [&] {
        ++calls;
        aliveInCallback = go.IsAlive();
        poseInCallback = t->localPosition();
        scaleInCallback = t->localScale();
    });
    // It has left the chain at once but is still there, sinking.
    ASSERT_EQ(path->path.size(), 2u);
    EXPECT_EQ(path->IndexOf(removed->section.get()), -1);
    EXPECT_TRUE(go.IsAlive());
    EXPECT_EQ(t->parent(), path->transform());

    Tick(4);  // 1 s of 2
    // InQuart starts slowly: halfway it is at 0.5^4 = 0.0625. Of the way (5, -20, 0) the section
    // has covered only (0.3125, -1.25, 0), and its y scale has gone from 1 to 0.9375.
    const float k = engine::EaseValue(engine::Ease::InQuart, 1.0f, 2.0f);
    EXPECT_VEC_NEAR(t->localPosition(), start + (end - start) * k, 1e-3f);
    EXPECT_VEC_NEAR(t->localScale(), Vector3::one + (Vector3(0.5f, 0, 0.25f) - Vector3::one) * k, 1e-4f);
    EXPECT_EQ(calls, 0);

    Tick(4);
    EXPECT_EQ(calls, 1);
    // The callback runs before the object is destroyed, at the final pose and scale, so callers
    // can still use the section in it.
    EXPECT_TRUE(aliveInCallback);
    EXPECT_VEC_NEAR(poseInCallback, end, 1e-3f);
    EXPECT_VEC_NEAR(scaleInCallback, Vector3(0.5f, 0, 0.25f), 1e-4f);
    EXPECT_FALSE(go);  // destroyed at the end of that frame
    Settle();
    EXPECT_EQ(calls, 1);
    // C has moved up into the gap that B left.
    ExpectAtTargets(*path);
    ExpectJointToJoint(*path);
}

TEST_F(Path3DAnimationTest, RemovingASectionStillGrowingStopsItsAddAnimation) {
    Path3D* path = MakePath();
    path->Add(MakeTemplate(Straight("A")));
    int added = 0, removed = 0;
    Section* b = path->Add(MakeTemplate(Straight("B")), [&] { ++added; });
    engine::Ref<Section> ref(b);
    // Half a second into an add that takes one second, so B is removed before it has finished
    // growing.
    Tick(2);
    path->RemoveAt(1, [&] { ++removed; });
    Settle();
    // The add callback is dropped along with its tween and is not called early; only the removal
    // reports back.
    EXPECT_EQ(added, 0);
    EXPECT_EQ(removed, 1);
    EXPECT_FALSE(ref);
}

TEST_F(Path3DAnimationTest, RemoveAllCallsBackOnceWhenTheFirstSectionHasGone) {
    Path3D* path = MakePath();
    std::vector<engine::Ref<Section>> sections;
    for (const char* name : {"A", "B", "C", "D"})
        sections.emplace_back(path->Add(MakeTemplate(Straight(name))));
    Settle();

    int calls = 0;
    std::vector<bool> aliveAtCallback;
    path->RemoveAll([&] {
        ++calls;
        for (const auto& s : sections)
            aliveAtCallback.push_back(s.IsAlive());
    });
    // The list is emptied within the call, although the sections are still there and sinking.
    EXPECT_TRUE(path->path.empty());
    EXPECT_EQ(path->first(), nullptr);
    EXPECT_EQ(path->last(), nullptr);
    Tick(3);  // 0.75 s of 1
    EXPECT_EQ(calls, 0);
    Tick(1);
    EXPECT_EQ(calls, 1);
    // Only the first section has to be alive in the callback, since the callback belongs to its
    // removal. Using at() makes the test fail cleanly if the callback never ran.
    EXPECT_TRUE(aliveAtCallback.at(0));
    for (const auto& s : sections)
        EXPECT_FALSE(s);
    Settle();
    EXPECT_EQ(calls, 1);

    // An empty path runs nothing, not even the callback.
    path->RemoveAll([&] { ++calls; });
    path->RemoveFirst();
    path->RemoveLast();
    Settle();
    EXPECT_EQ(calls, 1);
}

TEST_F(Path3DAnimationTest, ANewerGlideReplacesAnOlderLongerOne) {
    Path3D* path = MakePath();
    path->Add(MakeTemplate(Straight("A")));
    path->Add(MakeTemplate(Straight("B")));
    Settle();
    const Path3D::PathElementPtr b = path->path[1];
    const Vector3 home = b->position;

    // B is pushed along by a slow insertion before it...
    path->Insert(MakeTemplate(Straight("X")), 1, Vector3(0, 20, 0), Vector3::zero, 4.0f,
                 engine::Ease::OutQuart, {}, false);
    // Each straight piece is 10 long, so B's target moves from z = 10 to z = 20 as soon as X is
    // in.
    EXPECT_VEC_NEAR(b->position, home + Vector3(0, 0, 10), 1e-4f);
    Tick(2);
    // ...and called back by a quick removal of it.
    path->RemoveAt(1, Vector3(0, -20, 0), Vector3::zero, 1.0f, engine::Ease::InQuart, {}, false);
    EXPECT_VEC_NEAR(b->position, home, 1e-4f);
    Settle();
    // The transform is checked here, not the target, because the target was right even before the
    // glide.
    EXPECT_VEC_NEAR(b->transform->localPosition(), home, 1e-4f);
    ExpectJointToJoint(*path);
}

TEST_F(Path3DAnimationTest, EverySectionStopsItsTweensWhenDisabled) {
    Path3D* path = MakePath();
    Section* s = path->Add(MakeTemplate(Straight("A")));
    EXPECT_NE(s->GetComponent<KillTweenOnDisable>(), nullptr);
    Tick(1);
    engine::Transform* t = s->transform();
    ASSERT_TRUE(engine::Tweens::IsTweening(t));
    s->gameObject()->SetActive(false);
    // The tween ends inside SetActive, with no frame in between.
    EXPECT_FALSE(engine::Tweens::IsTweening(t));
    const Vector3 frozen = t->localScale();
    Settle();
    EXPECT_VEC_NEAR(t->localScale(), frozen, 1e-6f);
    // After one frame of a one-second OutQuart the scale is about 0.68. Staying below 1 shows that
    // the tween was stopped where it was and not jumped to its end.
    EXPECT_LT(frozen.x, 1.0f);
}

TEST_F(Path3DAnimationTest, RemovedSectionDisabledWhileSinkingIsStillDestroyed) {
    Path3D* path = MakePath();
    Section* s = path->Add(MakeTemplate(Straight("A")));
    Settle();
    engine::Ref<Section> ref(s);
    int calls = 0;
    path->RemoveAt(0, [&] { ++calls; });
    Tick(1);
    // Disabling stops the sinking tween, so the destruction cannot wait for that tween to
    // complete. One more frame has to be enough to remove the object.
    s->gameObject()->SetActive(false);
    Tick(1);
    EXPECT_FALSE(ref);
    EXPECT_EQ(calls, 0);  // it never finished sinking
}

TEST_F(Path3DAnimationTest, InactivePathStillPlacesAndAnimatesItsSections) {
    Path3D* path = MakePath();
    // Switched off before the sections are added, so both are placed, joined and animated under an
    // inactive parent from the start.
    path->gameObject()->SetActive(false);
    Section* a = path->Add(MakeTemplate(Offset("A")));
    Section* b = path->Add(MakeTemplate(RightTurn("B")));
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_TRUE(b->hasJoints());
    Settle();
    ExpectAtTargets(*path);
    ExpectJointToJoint(*path);
}

}  // namespace
}  // namespace pathstest
