/*
 * Checks how tweens are found through a target or an id, and what becomes of them when the target
 * is destroyed. GlowTo builds a tween that reads and writes a component and names it as target;
 * the tests then act by target or destroy the object and tick again. Writes are counted in a
 * global, which stays readable after the component is gone.
 */
#include "TweenFixture.h"

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/tween/TransformTweens.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

using Log = std::vector<std::string>;

class Glow : public GameBehaviour {
public:
    float level = 0.0f;
    int writes = 0;
};

// Counts writes outside the component, so a write after it is freed would still be seen.
int gWrites = 0;

class TargetTest : public TweenTest {
protected:
    void SetUp() override {
        // The base fixture is set up first; the counter is global and would otherwise carry writes
        // over from an earlier test.
        TweenTest::SetUp();
        gWrites = 0;
    }
    // Both lambdas hold a raw pointer to the component. SetTarget ties the tween to the
    // component's life, so that they are not called once it is gone.
    Tween GlowTo(Glow* glow, float end, float duration) {
        return Tweens::To([glow] { return glow->level; },
                          [glow](float v) {
                              glow->level = v;
                              ++gWrites;
                          },
                          end, duration)
            .SetTarget(glow);
    }
};

TEST_F(TargetTest, KillByTargetCountsAndSparesOtherTweens) {
    Glow* a = GameObject::Create("a")->AddComponent<Glow>();
    Glow* b = GameObject::Create("b")->AddComponent<Glow>();
    float loose = 0.0f;
    GlowTo(a, 1.0f, 1.0f).OnKill(Note("a1"));
    GlowTo(a, 2.0f, 1.0f).OnKill(Note("a2"));
    Tween tb = GlowTo(b, 1.0f, 1.0f);
    Tween tl = FloatTo(loose, 1.0f, 1.0f);
    EXPECT_TRUE(Tweens::IsTweening(a));
    EXPECT_EQ(Tweens::TweensByTarget(a).size(), 2u);
    // Kill returns how many tweens it ended, and the log shows them ending in creation order. A
    // repeated call finds none.
    EXPECT_EQ(Tweens::Kill(a), 2);
    EXPECT_EQ(log, (Log{"a1", "a2"}));
    EXPECT_FALSE(Tweens::IsTweening(a));
    EXPECT_EQ(Tweens::Kill(a), 0);
    EXPECT_EQ(Tweens::Kill(nullptr), 0);
    EXPECT_EQ(Tweens::Kill(a->gameObject()), 0);  // the component is the target, not its object
    EXPECT_TRUE(tb.IsActive());
    EXPECT_TRUE(tl.IsActive());
    EXPECT_EQ(tb.target(), b);
    ASSERT_EQ(Tweens::TweensByTarget(b).size(), 1u);
    EXPECT_TRUE(Tweens::TweensByTarget(b)[0] == tb);
}

TEST_F(TargetTest, PauseCompleteAndPlayingQueriesByTarget) {
    Glow* a = GameObject::Create("a")->AddComponent<Glow>();
    GlowTo(a, 1.0f, 1.0f).SetEase(Ease::Linear);
    GlowTo(a, 1.0f, 2.0f).SetEase(Ease::Linear).OnComplete(Note("slow done"));
    Tick(1, 0.5f);
    EXPECT_EQ(Tweens::Pause(a), 2);
    EXPECT_TRUE(Tweens::IsTweening(a));
    // Passing true narrows the query to playing tweens, so a paused one no longer counts although
    // it still exists.
    EXPECT_FALSE(Tweens::IsTweening(a, true));
    EXPECT_TRUE(Tweens::TweensByTarget(a, true).empty());
    EXPECT_EQ(Tweens::Play(a), 2);
    // Both tweens jump to their end value without another tick, the slower one with 1.5 s left.
    EXPECT_EQ(Tweens::Complete(a), 2);
    EXPECT_EQ(a->level, 1.0f);
    EXPECT_EQ(log, Log{"slow done"});
    EXPECT_FALSE(Tweens::IsTweening(a));
}

TEST_F(TargetTest, KillByIdAndKillAll) {
    float x = 0, y = 0, z = 0;
    FloatTo(x, 1.0f, 1.0f).SetId(7).OnKill(Note("x"));
    FloatTo(y, 1.0f, 1.0f).SetId("wave").OnKill(Note("y"));
    FloatTo(z, 1.0f, 1.0f).SetId(7).OnComplete(Note("z complete"));
    // Ids must match exactly: 8 does not find 7, and a prefix does not find the whole string.
    EXPECT_EQ(Tweens::Kill(8), 0);
    EXPECT_EQ(Tweens::Kill("wav"), 0);
    EXPECT_EQ(Tweens::Kill("wave"), 1);
    // The two left are completed and killed: x reaches 1 and logs its OnKill, z reaches 1 and logs
    // its OnComplete.
    EXPECT_EQ(Tweens::KillAll(true), 2);
    EXPECT_EQ(log, (Log{"y", "x", "z complete"}));
    EXPECT_EQ(x, 1.0f);
    EXPECT_EQ(z, 1.0f);
    EXPECT_EQ(Tweens::TotalActiveTweens(), 0);
}

TEST_F(TargetTest, ADestroyedTargetKillsItsTweenSilently) {
    GameObject* go = GameObject::Create("glow");
    Glow* glow = go->AddComponent<Glow>();
    Tween t = GlowTo(glow, 1.0f, 1.0f).OnKill(Note("kill")).OnComplete(Note("complete"));
    Tick(1, 0.25f);
    Object::Destroy(go);
    Tick(1, 0.25f);  // still there during this frame; freed at its end
    // One write for each tick so far, the one after Destroy included.
    EXPECT_EQ(gWrites, 2);
    Tick(1, 0.25f);
    // By now 1.75 s have passed, more than the tween's length. Losing its target ended it without
    // a further write, and neither OnKill nor OnComplete ran.
    Tick(1, 1.0f);
    EXPECT_EQ(gWrites, 2);
    EXPECT_FALSE(t.IsActive());
    EXPECT_TRUE(log.empty());
}

TEST_F(TargetTest, APausedTweenOfADestroyedTargetGoesToo) {
    GameObject* go = GameObject::Create("glow");
    Tween t = GlowTo(go->AddComponent<Glow>(), 1.0f, 1.0f);
    // A paused tween does not advance, yet the next tick still notices the lost target and removes
    // it.
    t.Pause();
    Object::DestroyImmediate(go);
    Tick(1, 0.1f);
    EXPECT_FALSE(t.IsActive());
    EXPECT_EQ(Tweens::TotalActiveTweens(), 0);
}

TEST_F(TargetTest, ShortcutsStopWithTheirTransform) {
    GameObject* go = GameObject::Create("mover");
    Transform* tr = go->transform();
    Tween move = TweenMove(tr, Vector3{10, 0, 0}, 1.0f);
    // Retargeting keeps the transform guard: the tween still stops with the transform.
    Tween scale = TweenScale(tr, 2.0f, 1.0f).SetTarget(nullptr);
    Tick(1, 0.25f);
    Object::DestroyImmediate(go);
    // Both tweens had 0.75 s left, so it is the destroyed transform that ends them.
    Tick(1, 0.25f);
    EXPECT_FALSE(move.IsActive());
    EXPECT_FALSE(scale.IsActive());
}

TEST_F(TargetTest, ANestedTweenOfADestroyedTargetIsSkippedAndItsSequenceGoesOn) {
    GameObject* go = GameObject::Create("glow");
    float x = 0.0f;
    Tweens::Sequence()
        .Append(GlowTo(go->AddComponent<Glow>(), 1.0f, 1.0f))
        .Join(FloatTo(x, 1.0f, 1.0f))
        .AppendCallback(Note("after"));
    Tick(1, 0.25f);
    const int writes = gWrites;
    EXPECT_GT(writes, 0);
    Object::DestroyImmediate(go);
    // Covers the remaining 0.75 s. The orphaned tween writes nothing more, while its joined
    // neighbour finishes and the callback after them still fires.
    Tick(1, 2.0f);
    EXPECT_EQ(gWrites, writes);
    EXPECT_EQ(x, 1.0f);
    EXPECT_EQ(log, Log{"after"});
}

}  // namespace
