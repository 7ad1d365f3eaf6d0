/*
 * Runs the tween engine frame by frame and checks tweened values, handle state and callback order.
 * Most tests tween a local variable through a getter and setter that capture it by reference,
 * advance time with Tick(frames, seconds), then compare the variable, the handle and the fixture's
 * `log`, which Note callbacks append to. Tests that loop over a table let each row's tween end
 * before its local goes out of scope, and clear the log where rows share it. The last two tests
 * use no fixture because they decide for themselves when an engine exists.
 */
#include "TweenFixture.h"

#include "engine/core/Debug.h"
#include "engine/math/Color.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace engine;

namespace {

using Log = std::vector<std::string>;

TEST_F(TweenTest, FloatTweenFollowsItsEaseAndLandsExactlyOnTheEnd) {
    struct Case {
        bool setEase;
        Ease ease;
        float atQuarter, atHalf;
    };
    // A quarter of the way, OutQuad gives 1 - 0.75² = 0.4375, so 4.375 of 10, and InQuad gives
    // 0.25² = 0.0625, so 0.625. OutBack is already past the end at half time and has to come back
    // to it.
    const Case cases[] = {
        {false, Ease::OutQuad, 4.375f, 7.5f},  // the default ease
        {true, Ease::Linear, 2.5f, 5.0f},
        {true, Ease::InQuad, 0.625f, 2.5f},
        {true, Ease::OutBack, 8.17410f, 10.87697f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(EaseName(c.ease));
        float x = 0.0f;
        Tween t = FloatTo(x, 10.0f, 2.0f);
        // The first row skips this call, so its numbers hold only if a new tween starts out with
        // OutQuad.
        if (c.setEase) t.SetEase(c.ease);
        Tick(1, 0.5f);
        EXPECT_NEAR(x, c.atQuarter, 1e-4f);
        Tick(1, 0.5f);
        EXPECT_NEAR(x, c.atHalf, 1e-4f);
        EXPECT_TRUE(t.IsActive());
        Tick(1, 1.0f);
        // Compared exactly, unlike the checks above: the last frame has to leave the end value
        // itself, not an eased result close to it.
        EXPECT_EQ(x, 10.0f);
        EXPECT_FALSE(t.IsActive());  // completed and auto-killed
    }
}

TEST_F(TweenTest, StartValueIsReadWhenTheTweenFirstPlays) {
    float x = 0.0f;
    FloatTo(x, 10.0f, 1.0f).SetEase(Ease::Linear);
    x = 4.0f;  // changed after the tween was made, before it played
    Tick(1, 0.5f);
    // Halfway from 4 to 10. A start value read when the tween was made would give 5.
    EXPECT_FLOAT_EQ(x, 7.0f);
}

TEST_F(TweenTest, DelayWaitsThenCarriesTheRestOfTheFrameIntoTheTween) {
    float x = 0.0f;
    Tween t = FloatTo(x, 10.0f, 1.0f).SetEase(Ease::Linear).SetDelay(0.5f).OnStart(Note("start"));
    Tick(1, 0.25f);
    EXPECT_EQ(x, 0.0f);
    EXPECT_TRUE(log.empty());
    // Elapsed time leaves the delay out, so it stays 0 while the tween waits.
    EXPECT_EQ(t.Elapsed(), 0.0f);
    // The two frames add up to 0.75 s. Taking off the 0.5 s delay leaves 0.25 s of play, hence 2.5
    // and the start callback in this same frame.
    Tick(1, 0.5f);  // 0.25 s past the delay
    EXPECT_FLOAT_EQ(x, 2.5f);
    EXPECT_EQ(log, Log{"start"});
    EXPECT_FLOAT_EQ(t.Elapsed(), 0.25f);
    EXPECT_FLOAT_EQ(t.Delay(), 0.5f);
}

TEST_F(TweenTest, CallbacksRunInOrderAndOnCompleteOnce) {
    struct Case {
        std::vector<float> frames;
        Log expected;
    };
    // Update runs once per frame, step once per finished loop. Three frames of one loop each
    // therefore alternate the two, while a single long frame gives one update and three steps.
    // Complete follows the last step, and kill comes last because the tween is auto-killed.
    const Case cases[] = {
        {{1.0f, 1.0f, 1.0f},
         {"start", "update", "step", "update", "step", "update", "step", "complete", "kill"}},
        // One long frame passes all three loops.
        {{10.0f}, {"start", "update", "step", "step", "step", "complete", "kill"}},
    };
    for (const Case& c : cases) {
        // The log belongs to the fixture and would otherwise still hold the previous row's
        // entries.
        log.clear();
        float x = 0.0f;
        FloatTo(x, 1.0f, 1.0f)
            .SetLoops(3)
            .OnStart(Note("start"))
            .OnUpdate(Note("update"))
            .OnStepComplete(Note("step"))
            .OnComplete(Note("complete"))
            .OnKill(Note("kill"));
        for (float f : c.frames)
            Tick(1, f);
        Tick(1, 1.0f);  // nothing more once it is gone
        EXPECT_EQ(log, c.expected);
        EXPECT_EQ(x, 1.0f);
    }
}

TEST_F(TweenTest, LoopTypesShapeEachNewLoop) {
    struct Case {
        LoopType type;
        float inSecondLoop, atEnd;
    };
    // The first check falls 0.25 s into the second loop. Restart plays 0 to 10 again (2.5), Yoyo
    // runs back from 10 (7.5) and ends at the start value, and Incremental goes on from 10 (12.5)
    // and ends at 20.
    const Case cases[] = {
        {LoopType::Restart, 2.5f, 10.0f},
        {LoopType::Yoyo, 7.5f, 0.0f},
        {LoopType::Incremental, 12.5f, 20.0f},
    };
    for (const Case& c : cases) {
        float x = 0.0f;
        Tween t = FloatTo(x, 10.0f, 1.0f).SetEase(Ease::Linear).SetLoops(2, c.type);
        Tick(1, 1.25f);
        EXPECT_FLOAT_EQ(x, c.inSecondLoop);
        EXPECT_EQ(t.CompletedLoops(), 1);
        // This brings the total to 2.25 s, past the 2 s of both loops; the surplus must not push
        // the value beyond its end.
        Tick(1, 1.0f);
        EXPECT_FLOAT_EQ(x, c.atEnd);
        EXPECT_FALSE(t.IsActive());
    }
}

TEST_F(TweenTest, InfiniteLoopsNeverCompleteAndCompleteLeavesThemAlone) {
    float x = 0.0f;
    Tween t = FloatTo(x, 10.0f, 1.0f).SetEase(Ease::Linear).SetLoops(-1).OnComplete(Note("complete"));
    // One frame covers 100 whole loops and half of the next. It works as a single frame because
    // the fixture raises maximumDeltaTime to 1000.
    Tick(1, 100.5f);
    EXPECT_TRUE(t.IsPlaying());
    EXPECT_EQ(t.CompletedLoops(), 100);
    EXPECT_FLOAT_EQ(x, 5.0f);
    EXPECT_EQ(t.Duration(), INFINITY);
    EXPECT_EQ(t.Duration(false), 1.0f);
    // An endless tween has no last loop to jump to, so the call neither ends it nor reports
    // completion.
    t.Complete();
    EXPECT_TRUE(t.IsActive());
    EXPECT_TRUE(log.empty());
}

// Ties go to the even neighbour: 0.5 becomes 0, 1.5 and 2.5 both become 2, and 3.5 becomes 4.
// Rounding halves up would give 1, 1, 2, 2, 3, 3, 4, 4 for the first row.
TEST_F(TweenTest, IntTweensRoundHalfToEven) {
    struct Case {
        int end;
        std::vector<int> expected;  // after each eighth of a second
    };
    // Linear over 1 s: 0 → 4 passes 0.5, 1, 1.5, 2, 2.5, 3, 3.5, 4.
    const Case cases[] = {
        {4, {0, 1, 2, 2, 2, 3, 4, 4}},
        {-4, {0, -1, -2, -2, -2, -3, -4, -4}},
    };
    for (const Case& c : cases) {
        int n = 0;
        Tweens::To([&n] { return n; }, [&n](int v) { n = v; }, c.end, 1.0f).SetEase(Ease::Linear);
        std::vector<int> seen;
        for (int i = 0; i < 8; ++i) {
            // An eighth is exact in binary, so the sums land precisely on the halves that this
            // test is about.
            Tick(1, 0.125f);
            seen.push_back(n);
        }
        EXPECT_EQ(seen, c.expected);
    }
}

TEST_F(TweenTest, VectorColourAndRotationTweens) {
    Vector2 v2{0, 0};
    Vector3 v3{1, 1, 1};
    Color c = Color::black;
    Color faded = Color::red;
    Quaternion q = Quaternion::identity;
    Tweens::To([&] { return v2; }, [&](Vector2 v) { v2 = v; }, Vector2{2, -4}, 1.0f).SetEase(Ease::Linear);
    Tweens::To([&] { return v3; }, [&](Vector3 v) { v3 = v; }, Vector3{3, 5, -1}, 1.0f).SetEase(Ease::Linear);
    Tweens::To([&] { return c; }, [&](Color v) { c = v; }, Color::white, 1.0f).SetEase(Ease::Linear);
    // Only alpha is tweened here; the red channel has to come through unchanged.
    Tweens::ToAlpha([&] { return faded; }, [&](Color v) { faded = v; }, 0.0f, 1.0f).SetEase(Ease::Linear);
    Tweens::To([&] { return q; }, [&](Quaternion v) { q = v; }, Quaternion::Euler(0, 90, 0), 1.0f)
        .SetEase(Ease::Linear);
    Tick(1, 0.5f);
    EXPECT_EQ(v2, (Vector2{1, -2}));
    EXPECT_EQ(v3, (Vector3{2, 3, 0}));
    EXPECT_EQ(c, (Color{0.5f, 0.5f, 0.5f, 1.0f}));
    EXPECT_EQ(faded, (Color{1, 0, 0, 0.5f}));
    // Rotations are compared by the angle between them, which allows for rounding and for a
    // quaternion and its negation being the same rotation.
    EXPECT_LT(Quaternion::Angle(q, Quaternion::Euler(0, 45, 0)), 0.05f);
    Tick(1, 0.5f);
    EXPECT_EQ(v3, (Vector3{3, 5, -1}));
    EXPECT_LT(Quaternion::Angle(q, Quaternion::Euler(0, 90, 0)), 0.05f);
}

TEST_F(TweenTest, TheValueTypeFollowsTheGetter) {
    double wide = 0.0;  // a double getter makes a float tween
    long count = 0;     // any integer getter makes an int tween, whatever the end's type
    std::vector<float> seen;
    Tweens::To([&wide] { return wide; }, [&wide](float v) { wide = v; }, 2, 1.0f).SetEase(Ease::Linear);
    Tweens::To([&count] { return count; }, [&count](int v) { count = v; }, 3.0f, 1.0f).SetEase(Ease::Linear);
    // No getter: runs between two given values.
    Tweens::To([&seen](float v) { seen.push_back(v); }, 10.0f, 20.0f, 1.0f).SetEase(Ease::Linear);
    Tick(1, 0.25f);
    EXPECT_DOUBLE_EQ(wide, 0.5);
    EXPECT_EQ(count, 1);  // 0.75 rounds to 1
    Tick(1, 0.75f);
    EXPECT_EQ(count, 3);
    // The setter got one value per frame: 10 + 0.25 × 10 = 12.5, then the end. The start value 10
    // is not sent on its own.
    EXPECT_EQ(seen, (std::vector<float>{12.5f, 20.0f}));
}

TEST_F(TweenTest, RelativeAndFromSwapTheEnds) {
    struct Case {
        const char* name;
        float start;
        float given;
        int mode;  // 0 relative, 1 from, 2 from relative
        float atOnce, atHalf, atEnd;
    };
    // Relative ends at 3 + 2 = 5. From starts at the given value and ends at the current one, and
    // with `true` the given value is an offset, so it starts at 10 + 5 = 15.
    const Case cases[] = {
        {"relative", 3.0f, 2.0f, 0, 3.0f, 4.0f, 5.0f},
        {"from", 10.0f, 0.0f, 1, 0.0f, 5.0f, 10.0f},
        {"from relative", 10.0f, 5.0f, 2, 15.0f, 12.5f, 10.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        float x = c.start;
        Tween t = FloatTo(x, c.given, 1.0f).SetEase(Ease::Linear);
        if (c.mode == 0) t.SetRelative();
        if (c.mode == 1) t.From();
        if (c.mode == 2) t.From(true);
        // Checked before any frame runs: From moves the value to its new start at once, while
        // SetRelative leaves it alone.
        EXPECT_FLOAT_EQ(x, c.atOnce);
        Tick(1, 0.5f);
        EXPECT_FLOAT_EQ(x, c.atHalf);
        Tick(1, 0.5f);
        EXPECT_FLOAT_EQ(x, c.atEnd);
    }
}

TEST_F(TweenTest, KillStopsWhereItIsAndKillCompleteJumpsToTheEnd) {
    struct Case {
        int how;  // 0 Kill(), 1 Kill(true), 2 Complete()
        float value;
        Log expected;
    };
    const Case cases[] = {
        {0, 5.0f, {"kill"}},
        {1, 10.0f, {"update", "complete", "kill"}},
        {2, 10.0f, {"update", "complete", "kill"}},
    };
    for (const Case& c : cases) {
        float x = 0.0f;
        Tween t = FloatTo(x, 10.0f, 1.0f).SetEase(Ease::Linear);
        Tick(1, 0.5f);
        // Attached after the first frame, so the log shows only what ending the tween causes.
        t.OnUpdate(Note("update")).OnComplete(Note("complete")).OnKill(Note("kill"));
        log.clear();
        if (c.how == 0) t.Kill();
        if (c.how == 1) t.Kill(true);
        if (c.how == 2) t.Complete();
        EXPECT_FLOAT_EQ(x, c.value);
        EXPECT_FALSE(t.IsActive());
        // The log is compared after this call, so a second complete or kill entry would fail the
        // row.
        t.Kill(true);  // a dead handle: no effect
        Tick(1, 1.0f);
        EXPECT_FLOAT_EQ(x, c.value);
        EXPECT_EQ(log, c.expected);
    }
}

TEST_F(TweenTest, EveryCallOnADeadOrEmptyHandleIsANoOp) {
    float x = 0.0f;
    Tween dead = FloatTo(x, 1.0f, 0.5f);
    dead.Kill();
    // A killed tween's handle and one that never had a tween must behave alike.
    for (const Tween& t : {dead, Tween()}) {
        t.SetEase(Ease::InBack).SetDelay(1).SetLoops(3).OnComplete(Note("never")).SetTarget(nullptr).SetId(5);
        t.Pause();
        t.Play();
        t.Restart();
        t.Complete();
        t.Kill(true);
        EXPECT_FALSE(t.IsActive());
        EXPECT_FALSE(t.IsPlaying());
        EXPECT_FALSE(t.IsComplete());
        EXPECT_EQ(t.Elapsed(), 0.0f);
        EXPECT_EQ(t.Duration(), 0.0f);
        EXPECT_EQ(t.target(), nullptr);
    }
    Tick(1, 1.0f);
    EXPECT_EQ(x, 0.0f);
    EXPECT_TRUE(log.empty());
    EXPECT_TRUE(Tween() == Tween());
    // Being dead does not make a handle equal to an empty one.
    EXPECT_FALSE(dead == Tween());
}

TEST_F(TweenTest, PausePlayRestartAndKeepingACompletedTween) {
    float x = 0.0f;
    // Without SetAutoKill(false) the tween would be gone after completing, and Restart would have
    // nothing to replay.
    Tween t = FloatTo(x, 10.0f, 1.0f).SetEase(Ease::Linear).SetAutoKill(false).OnComplete(Note("complete"));
    Tick(1, 0.25f);
    t.Pause();
    Tick(1, 0.5f);
    EXPECT_FLOAT_EQ(x, 2.5f);
    EXPECT_FALSE(t.IsPlaying());
    t.Play();
    Tick(1, 1.0f);
    EXPECT_EQ(x, 10.0f);
    EXPECT_TRUE(t.IsActive());
    EXPECT_TRUE(t.IsComplete());
    EXPECT_FALSE(t.IsPlaying());
    t.Restart();
    // Restart puts the start value back immediately, without waiting for a frame.
    EXPECT_EQ(x, 0.0f);
    EXPECT_TRUE(t.IsPlaying());
    Tick(1, 0.5f);
    EXPECT_FLOAT_EQ(x, 5.0f);
    Tick(1, 0.5f);
    // Completion is reported once per run, so the replay adds a second entry.
    EXPECT_EQ(log, (Log{"complete", "complete"}));
}

TEST_F(TweenTest, UnscaledTweensKeepRunningWhileTimeIsStopped) {
    float scaled = 0.0f, unscaled = 0.0f;
    FloatTo(scaled, 1.0f, 1.0f).SetEase(Ease::Linear);
    FloatTo(unscaled, 1.0f, 1.0f).SetEase(Ease::Linear).SetUpdate(true);
    Time::timeScale = 0.0f;
    Tick(1, 0.5f);
    EXPECT_EQ(scaled, 0.0f);
    EXPECT_FLOAT_EQ(unscaled, 0.5f);
    Time::timeScale = 0.5f;
    // The scaled tween gets 0.5 × 0.5 = 0.25 s from this frame. The unscaled one gets the full 0.5
    // s and reaches its end.
    Tick(1, 0.5f);
    EXPECT_FLOAT_EQ(scaled, 0.25f);
    EXPECT_FLOAT_EQ(unscaled, 1.0f);
}

TEST_F(TweenTest, ATweenCanKillItselfFromItsOwnCallbacks) {
    float a = 0.0f, b = 0.0f, c = 0.0f;
    int updatesA = 0;
    // Declared first so that each callback can capture its own handle by reference; the handles
    // are assigned before a frame runs the callbacks.
    Tween ta, tb, tc;
    // Kills itself on its second update.
    ta = FloatTo(a, 10.0f, 1.0f).SetEase(Ease::Linear).OnUpdate([&] {
        if (++updatesA == 2) ta.Kill();
    });
    // Completes itself from its first update: jumps to the end and completes once.
    tb = FloatTo(b, 10.0f, 1.0f).OnUpdate([&] { tb.Kill(true); }).OnComplete(Note("b.complete"));
    // Kills itself again while already being auto-killed.
    tc = FloatTo(c, 10.0f, 0.5f).OnComplete([&] { tc.Kill(); }).OnKill(Note("c.kill"));
    Tick(1, 0.25f);
    Tick(1, 0.25f);
    Tick(1, 0.25f);
    // Stopped at 0.5 s by its second update; the third frame must not move it.
    EXPECT_FLOAT_EQ(a, 5.0f);
    EXPECT_EQ(updatesA, 2);
    EXPECT_EQ(b, 10.0f);
    EXPECT_EQ(c, 10.0f);
    EXPECT_EQ(log, (Log{"b.complete", "c.kill"}));
    EXPECT_FALSE(ta.IsActive() || tb.IsActive() || tc.IsActive());
}

TEST_F(TweenTest, ACallbackMayKillOthersAndMakeNewTweens) {
    float a = 0.0f, b = 0.0f, made = 0.0f;
    Tween tb;
    Tween newer;
    FloatTo(a, 1.0f, 0.5f).OnComplete([&] {
        tb.Kill();
        newer = FloatTo(made, 1.0f, 1.0f).SetEase(Ease::Linear);
    });
    tb = FloatTo(b, 1.0f, 1.0f).SetEase(Ease::Linear);
    Tick(1, 0.5f);
    EXPECT_EQ(a, 1.0f);
    EXPECT_FLOAT_EQ(b, 0.0f);  // a comes first in the update list, so b never moved
    EXPECT_FALSE(tb.IsActive());
    // The tween made inside the callback waits for the next update.
    EXPECT_TRUE(newer.IsActive());
    // It gets none of the time of the frame that created it, so the next 0.25 s frame takes it to
    // exactly 0.25.
    EXPECT_EQ(newer.Elapsed(), 0.0f);
    EXPECT_EQ(made, 0.0f);
    Tick(1, 0.25f);
    EXPECT_FLOAT_EQ(made, 0.25f);
}

TEST_F(TweenTest, ZeroDurationCompletesOnTheFirstUpdate) {
    float x = 0.0f;
    FloatTo(x, 3.0f, 0.0f).OnComplete(Note("complete"));
    // Even a frame of no length is enough. Elapsed time and duration are both 0 here, so dividing
    // one by the other would give no usable progress.
    Tick(1, 0.0f);
    EXPECT_EQ(x, 3.0f);
    EXPECT_EQ(log, Log{"complete"});
}

TEST_F(TweenTest, ACallbackCannotReplaceItselfWhileItRuns) {
    LogCapture cap;
    float x = 0.0f;
    int first = 0, second = 0;
    Tween t;
    t = FloatTo(x, 1.0f, 1.0f).OnUpdate([&] {
        ++first;
        // The attempt is refused with a logged message and the running callback stays in place, so
        // it counts both frames and the new one counts none.
        t.OnUpdate([&] { ++second; });
    });
    Tick(1, 0.25f);
    Tick(1, 0.25f);
    EXPECT_EQ(first, 2);
    EXPECT_EQ(second, 0);
    EXPECT_TRUE(cap.Contains("can't replace itself"));
}

TEST_F(TweenTest, SettingsOfATweenAreReadBack) {
    float x = 0.0f;
    Tween t = FloatTo(x, 1.0f, 0.5f).SetLoops(4).SetDelay(0.25f);
    // Four loops of 0.5 s. The delay is not included, and passing false gives the length of one
    // loop.
    EXPECT_FLOAT_EQ(t.Duration(), 2.0f);
    EXPECT_FLOAT_EQ(t.Duration(false), 0.5f);
    EXPECT_FLOAT_EQ(t.Delay(), 0.25f);
    EXPECT_TRUE(t.IsPlaying());
    EXPECT_FALSE(t.IsNested());
    EXPECT_EQ(Tweens::TotalActiveTweens(), 1);
    t.Pause();
    EXPECT_EQ(Tweens::TotalPlayingTweens(), 0);
}

// No fixture: two engines one after the other.
TEST(TweenEngines, ANewEngineDropsThePreviousEnginesTweensWithoutCallingThem) {
    int calls = 0;
    // Outlives the first engine so that a stale handle can be tested against the second one.
    Tween old;
    {
        Engine first;
        // Destroyed before `first`, since locals go in reverse order. By the time the engine shuts
        // down the tween's getter and setter refer to a dead variable, so dropping the tween must
        // not call them.
        float x = 0.0f;
        old = Tweens::To([&x] { return x; }, [&x](float v) { x = v; }, 1.0f, 1.0f)
                  .OnKill([&calls] { ++calls; })
                  .OnComplete([&calls] { ++calls; });
        first.Tick(0.25f);
        EXPECT_TRUE(old.IsActive());
    }
    Engine second;
    float y = 0.0f;
    Tween fresh = Tweens::To([&y] { return y; }, [&y](float v) { y = v; }, 1.0f, 1.0f).SetEase(Ease::Linear);
    EXPECT_FALSE(old.IsActive());
    EXPECT_TRUE(fresh.IsActive());
    EXPECT_EQ(Tweens::TotalActiveTweens(), 1);
    second.Tick(0.25f);
    EXPECT_FLOAT_EQ(y, 0.25f);
    EXPECT_EQ(calls, 0);
}

TEST(TweenEngines, WithoutAnEngineNoTweenIsMade) {
    LogCapture cap;
    // Lets the message be logged again even if an earlier test in the same process already caused
    // it.
    Debug::ResetOnce();
    float x = 0.0f;
    Tween t = Tweens::To([&x] { return x; }, [&x](float v) { x = v; }, 1.0f, 1.0f);
    EXPECT_FALSE(t.IsActive());
    EXPECT_FALSE(Tweens::Sequence().IsActive());
    // With no engine this reports that nothing was killed.
    EXPECT_EQ(Tweens::KillAll(), 0);
    EXPECT_TRUE(cap.Contains("no engine is running"));
}

}  // namespace
