/*
 * Builds sequences from float tweens, intervals and callbacks, advances them with Tick, and
 * compares the resulting floats and the callback log. The timeline is laid out in full before the
 * first tick, because a started sequence takes no further additions. After each tick a test reads
 * the values the tweens wrote, and the log shows the order in which callbacks ran. Handles kept
 * from building still refer to their tweens after nesting, so tests can query a child while its
 * sequence drives it.
 */
#include "TweenFixture.h"

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace engine;

namespace {

using Log = std::vector<std::string>;

class SequenceTest : public TweenTest {
protected:
    // The explicit linear ease makes the written value follow elapsed time directly, so a tween
    // from 0 to 1 over one second reads 0.25 after 0.25 s. The expected numbers below rely on
    // this.
    Tween Linear(float& value, float end, float duration) {
        return FloatTo(value, end, duration).SetEase(Ease::Linear);
    }
};

TEST_F(SequenceTest, AppendedTweensRunOneAfterAnotherAndReadTheirStartWhenReached) {
    float x = 0.0f;
    Sequence s = Tweens::Sequence().Append(Linear(x, 1.0f, 1.0f)).Append(Linear(x, 3.0f, 1.0f));
    s.OnComplete(Note("done"));
    EXPECT_FLOAT_EQ(s.Duration(), 2.0f);
    Tick(1, 0.5f);
    EXPECT_FLOAT_EQ(x, 0.5f);
    // This frame crosses the joint at 1 s: the first tween ends at 1, then the second runs 0.5 s
    // and gives 1 + (3 - 1) * 0.5 = 2. A start read at build time would be 0 and give 1.5.
    Tick(1, 1.0f);
    EXPECT_FLOAT_EQ(x, 2.0f);  // the second tween starts from 1, where the first ended
    Tick(1, 0.5f);
    EXPECT_EQ(x, 3.0f);
    EXPECT_EQ(log, Log{"done"});
    EXPECT_FALSE(s.IsActive());
}

TEST_F(SequenceTest, JoinInsertAndPrependPlaceTweensOnTheTimeline) {
    float a = 0, b = 0, c = 0, d = 0;
    // Each prepend shifts what is already placed. Before them a and b lie at [0, 1] and c at [0.5,
    // 1.5]; Prepend moves these by 0.5 and PrependInterval moves everything, d included, by
    // another 0.25.
    Sequence s = Tweens::Sequence()
                     .Append(Linear(a, 1.0f, 1.0f))
                     .Join(Linear(b, 1.0f, 1.0f))
                     .Insert(0.5f, Linear(c, 1.0f, 1.0f))
                     .Prepend(Linear(d, 1.0f, 0.5f))
                     .PrependInterval(0.25f);
    // d: [0.25, 0.75]; a and b: [0.75, 1.75]; c: [1.25, 2.25].
    EXPECT_FLOAT_EQ(s.Duration(), 2.25f);
    // Timeline at 0.5 s: d has run 0.25 of its 0.5 s, while a has not begun.
    Tick(1, 0.5f);
    EXPECT_FLOAT_EQ(d, 0.5f);
    EXPECT_EQ(a, 0.0f);
    Tick(1, 0.5f);
    EXPECT_EQ(d, 1.0f);
    EXPECT_FLOAT_EQ(a, 0.25f);
    EXPECT_FLOAT_EQ(b, 0.25f);
    EXPECT_EQ(c, 0.0f);
    // Timeline at 1.5 s: a began at 0.75 and c at 1.25, hence 0.75 and 0.25.
    Tick(1, 0.5f);
    EXPECT_FLOAT_EQ(a, 0.75f);
    EXPECT_FLOAT_EQ(c, 0.25f);
}

TEST_F(SequenceTest, JoinFollowsTheLastTweenAndADelayBecomesAnOffset) {
    float a = 0, b = 0;
    // Join uses the point where a was appended, 1 s, not the later moment at which a's delay runs
    // out. The delay still counts towards the length, so the end callback lands at 2.5 s.
    Sequence s = Tweens::Sequence()
                     .AppendInterval(1.0f)
                     .Append(Linear(a, 1.0f, 1.0f).SetDelay(0.5f))
                     .Join(Linear(b, 1.0f, 1.0f))
                     .AppendCallback(Note("end"));
    // a waits for its delay: [1.5, 2.5]; b joins at the insertion point: [1, 2].
    EXPECT_FLOAT_EQ(s.Duration(), 2.5f);
    Tick(1, 1.75f);
    EXPECT_FLOAT_EQ(a, 0.25f);
    EXPECT_FLOAT_EQ(b, 0.75f);
    Tick(1, 0.75f);
    EXPECT_EQ(log, Log{"end"});
}

TEST_F(SequenceTest, OneLongFrameRunsEveryCallbackOnceInTimeOrder) {
    // A 10 s frame swallows the whole 2 s timeline at once, while 0.125 s frames need 16 ticks.
    // Both must give the same log, so order cannot depend on frame length.
    for (const float frame : {10.0f, 0.125f}) {
        SCOPED_TRACE(frame);
        log.clear();
        float x = 0.0f;
        // The callback at 1.5 is added last but runs in its place on the timeline.
        Tweens::Sequence()
            .AppendCallback(Note("at 0"))
            .Append(Linear(x, 1.0f, 1.0f).OnStart(Note("tween start")).OnComplete(Note("tween done")))
            .AppendCallback(Note("at 1"))
            .AppendInterval(1.0f)
            .AppendCallback(Note("at 2"))
            .InsertCallback(1.5f, Note("at 1.5"))
            .OnStart(Note("start"))
            .OnComplete(Note("complete"));
        // The cap of 40 ticks, 5 s at the shorter frame, makes a sequence that never ends fail the
        // checks instead of hanging the test.
        for (int i = 0; i < 40 && Tweens::TotalActiveTweens() > 0; ++i)
            Tick(1, frame);
        EXPECT_EQ(log,
                  (Log{"start", "at 0", "tween start", "tween done", "at 1", "at 1.5", "at 2", "complete"}));
        EXPECT_EQ(x, 1.0f);
    }
}

TEST_F(SequenceTest, ACallbackAtTimeZeroRunsOnAZeroSecondFrame) {
    Tweens::Sequence().AppendCallback(Note("now")).OnComplete(Note("complete"));
    // The timeline has no length, so even a frame that adds no time both fires the callback and
    // completes the sequence.
    Tick(1, 0.0f);
    EXPECT_EQ(log, (Log{"now", "complete"}));
}

TEST_F(SequenceTest, KillStopsTheSequenceAndEverythingInIt) {
    float x = 0.0f, y = 0.0f;
    Tween first = Linear(x, 1.0f, 1.0f);
    Sequence s = Tweens::Sequence()
                     .Append(first)
                     .AppendCallback(Note("callback"))
                     .Append(Linear(y, 1.0f, 1.0f))
                     .OnComplete(Note("complete"))
                     .OnKill(Note("kill"));
    Tick(1, 0.5f);
    // A plain kill leaves x where the last frame put it and runs OnKill but not OnComplete. The 2
    // s tick afterwards would have finished both tweens had anything survived.
    s.Kill();
    EXPECT_FALSE(s.IsActive());
    EXPECT_FALSE(first.IsActive());
    Tick(1, 2.0f);
    EXPECT_FLOAT_EQ(x, 0.5f);
    EXPECT_EQ(y, 0.0f);
    EXPECT_EQ(log, Log{"kill"});
}

TEST_F(SequenceTest, KillWithCompleteFinishesNestedTweensAndRunsPendingCallbacksInOrder) {
    float x = 0.0f, y = 0.0f;
    Sequence s = Tweens::Sequence()
                     .AppendCallback(Note("a"))
                     .Append(Linear(x, 1.0f, 1.0f))
                     .AppendCallback(Note("b"))
                     .Append(Linear(y, 2.0f, 1.0f).OnComplete(Note("y done")))
                     .AppendCallback(Note("c"))
                     .OnComplete(Note("complete"))
                     .OnKill(Note("kill"));
    Tick(1, 0.5f);
    // Completing first plays out the rest of the timeline: x jumps to 1, y reaches 2 although its
    // turn had not come, and pending callbacks run in order. "a" already ran and is not repeated;
    // OnComplete comes before OnKill.
    s.Kill(true);
    EXPECT_EQ(x, 1.0f);
    EXPECT_EQ(y, 2.0f);
    EXPECT_EQ(log, (Log{"a", "b", "y done", "c", "complete", "kill"}));
    Tick(1, 1.0f);
    EXPECT_EQ(log.size(), 6u);
}

TEST_F(SequenceTest, AnInfiniteIntervalNeverFiresWhatFollowsAndNeverCompletes) {
    Sequence s = Tweens::Sequence()
                     .AppendCallback(Note("before"))
                     .AppendInterval(INFINITY)
                     .AppendCallback(Note("never"))
                     .OnComplete(Note("never complete"));
    EXPECT_EQ(s.Duration(), INFINITY);
    // Five frames of 900 s make 4500 s of play, yet the position stays inside the infinite gap.
    for (int i = 0; i < 5; ++i)
        Tick(1, 900.0f);
    EXPECT_TRUE(s.IsPlaying());
    EXPECT_FALSE(s.IsComplete());
    s.Complete();  // runs what lies before the gap and keeps waiting
    EXPECT_TRUE(s.IsActive());
    // Even a completing kill cannot cross the infinite interval: the sequence ends, but neither
    // the callback behind the gap nor OnComplete runs.
    s.Kill(true);
    EXPECT_FALSE(s.IsActive());
    EXPECT_EQ(log, Log{"before"});
}

TEST_F(SequenceTest, ATimerOfOneIntervalAndOneCallbackCanBeCancelled) {
    const auto startTimer = [this](float seconds, const char* label) {
        return Tweens::Sequence().AppendInterval(seconds).AppendCallback(Note(label));
    };
    Sequence timer = startTimer(1.0f, "first");
    Tick(1, 0.5f);
    timer.Kill();  // a new lock cancels the pending one
    timer = startTimer(1.0f, "second");
    // The cancelled timer would have fired 1 s after its start, which is 0.25 s into this tick.
    // The empty log shows that the kill held and that the second timer counts from its own start.
    Tick(1, 0.75f);
    EXPECT_TRUE(log.empty());
    Tick(1, 0.25f);
    EXPECT_EQ(log, Log{"second"});
    // An infinite timer is the same as "never".
    startTimer(INFINITY, "never");
    Tick(1, 500.0f);
    EXPECT_EQ(log, Log{"second"});
}

TEST_F(SequenceTest, NestedTweensAreControlledByTheirSequence) {
    GameObject* holder = GameObject::Create("holder");
    float x = 0.0f;
    Tween child = Linear(x, 1.0f, 1.0f).SetTarget(holder);
    Sequence s = Tweens::Sequence().Append(child);
    EXPECT_TRUE(child.IsNested());
    Tick(1, 0.25f);
    // Kill, Pause and Complete on a nested tween are ignored, so it stays active and playing, and
    // x goes on to 0.5 at the next tick.
    child.Kill();
    child.Pause();
    child.Complete();
    EXPECT_EQ(Tweens::Kill(holder), 0);  // only tweens outside sequences are found by target
    EXPECT_TRUE(child.IsActive());
    EXPECT_TRUE(child.IsPlaying());
    Tick(1, 0.25f);
    EXPECT_FLOAT_EQ(x, 0.5f);
    // Pausing the sequence pauses the child with it: its handle reports not playing and x stays at
    // 0.5.
    s.Pause();
    EXPECT_FALSE(child.IsPlaying());
    Tick(1, 0.25f);
    EXPECT_FLOAT_EQ(x, 0.5f);
}

TEST_F(SequenceTest, AddingToASequenceThatHasStartedDoesNothing) {
    LogCapture cap;
    Debug::ResetOnce();
    float x = 0.0f;
    Sequence s = Tweens::Sequence().AppendInterval(1.0f);
    Tick(1, 0.25f);
    Tween late = Linear(x, 1.0f, 1.0f);
    // All three additions are refused, so the length stays 1 s rather than growing to 6 s.
    s.AppendCallback(Note("late callback")).Append(late).AppendInterval(5.0f);
    EXPECT_FLOAT_EQ(s.Duration(), 1.0f);
    EXPECT_FALSE(late.IsNested());  // it stays a tween of its own
    // The sequence ends here without the late callback, while the refused tween runs its own full
    // second and brings x to 1.
    Tick(1, 1.0f);
    EXPECT_TRUE(log.empty());
    EXPECT_FALSE(s.IsActive());
    EXPECT_EQ(x, 1.0f);
    EXPECT_TRUE(cap.Contains("has started"));
}

TEST_F(SequenceTest, ATweenJoinsAtMostOneSequenceAndOnlyBeforeItPlays) {
    float x = 0.0f, y = 0.0f;
    Tween shared = Linear(x, 1.0f, 1.0f);
    Sequence first = Tweens::Sequence().Append(shared);
    // The shared tween is already nested in the first sequence and is refused here; the first
    // sequence itself is accepted with its 1 s. Accepting both would give 2 s.
    Sequence second = Tweens::Sequence().Append(shared).Append(first);
    second.Append(second);
    EXPECT_FLOAT_EQ(second.Duration(), 1.0f);  // took the first sequence only
    Tween played = Linear(y, 1.0f, 1.0f);
    // This tick starts the tween, after which the third sequence refuses it and keeps a length of
    // zero.
    Tick(1, 0.25f);
    Sequence third = Tweens::Sequence().Append(played);
    EXPECT_EQ(third.Duration(), 0.0f);
    EXPECT_FALSE(played.IsNested());
}

TEST_F(SequenceTest, ASequenceEaseBendsItsWholeTimeline) {
    float x = 0.0f, y = 0.0f;
    // The sequence's ease maps elapsed time to a position on the 2 s timeline; each tween then
    // applies its own linear ease to its share of that position. Without the outer ease, x would
    // already be 1 after the first tick.
    Tweens::Sequence().Append(Linear(x, 1.0f, 1.0f)).Append(Linear(y, 1.0f, 1.0f)).SetEase(Ease::InQuad);
    Tick(1, 1.0f);  // timeline at InQuad(0.5) * 2 = 0.5 s
    EXPECT_FLOAT_EQ(x, 0.5f);
    EXPECT_EQ(y, 0.0f);
    Tick(1, 0.5f);  // timeline at InQuad(0.75) * 2 = 1.125 s
    EXPECT_EQ(x, 1.0f);
    EXPECT_FLOAT_EQ(y, 0.125f);
}

TEST_F(SequenceTest, RestartLoopsReplayTheTweensAndCallbacks) {
    float x = 0.0f;
    Sequence s = Tweens::Sequence()
                     .Append(Linear(x, 1.0f, 1.0f).OnStart(Note("tween start")))
                     .AppendCallback(Note("end of loop"))
                     .SetLoops(2)
                     .OnStepComplete(Note("step"))
                     .OnComplete(Note("complete"));
    // The first pass takes 1 s, and the remaining 0.5 s goes into the second pass, where x starts
    // again from 0.
    Tick(1, 1.5f);
    EXPECT_FLOAT_EQ(x, 0.5f);
    EXPECT_EQ(s.CompletedLoops(), 1);
    Tick(1, 0.5f);
    EXPECT_EQ(x, 1.0f);
    // The callback repeats in each loop and precedes that loop's step, but the nested tween's
    // OnStart is logged just once. SetLoops(2) means two passes in total.
    EXPECT_EQ(log, (Log{"tween start", "end of loop", "step", "end of loop", "step", "complete"}));
}

TEST_F(SequenceTest, ANewLoopPutsTweensOfOneValueBackInReverseOrder) {
    float x = 0.0f;
    Tweens::Sequence().Append(Linear(x, 1.0f, 1.0f)).Append(Linear(x, 3.0f, 1.0f)).SetLoops(2);
    // Rewinding undoes the second tween first, setting x to 1, then the first, setting it to 0.
    // Forward order would leave x at 1.
    Tick(1, 2.0f);  // exactly the start of the second loop
    EXPECT_EQ(x, 0.0f);
    // At 1.5 s into the second loop x is halfway from 1 to 3.
    Tick(1, 1.5f);
    EXPECT_FLOAT_EQ(x, 2.0f);
}

TEST_F(SequenceTest, YoyoLoopsPlayTheTimelineBack) {
    float x = 0.0f;
    Tweens::Sequence()
        .AppendCallback(Note("at 0"))
        .Append(Linear(x, 1.0f, 1.0f))
        .AppendCallback(Note("at 1"))
        .SetLoops(3, LoopType::Yoyo);
    // The second loop runs backwards, so 0.25 s past the turn the timeline stands at 0.75 s.
    Tick(1, 1.25f);
    EXPECT_FLOAT_EQ(x, 0.75f);
    Tick(1, 1.0f);
    EXPECT_FLOAT_EQ(x, 0.25f);
    // Total time is 3.25 s, past the three loops, so x ends at 1. A callback sitting on a turning
    // point fires once per turn, not once for each direction.
    Tick(1, 1.0f);
    EXPECT_EQ(x, 1.0f);
    EXPECT_EQ(log, (Log{"at 0", "at 1", "at 0", "at 1"}));
}

TEST_F(SequenceTest, SequencesNest) {
    float x = 0.0f;
    Sequence inner = Tweens::Sequence().Append(Linear(x, 1.0f, 1.0f)).AppendCallback(Note("inner"));
    Sequence outer =
        Tweens::Sequence().AppendCallback(Note("before")).Append(inner).AppendCallback(Note("after"));
    outer.OnComplete(Note("outer"));
    EXPECT_TRUE(inner.IsNested());
    Tick(1, 0.5f);
    EXPECT_FLOAT_EQ(x, 0.5f);
    // "inner" and "after" both fall at 1 s; the nested sequence finishes its own callback before
    // the outer one moves on.
    Tick(1, 5.0f);
    EXPECT_EQ(log, (Log{"before", "inner", "after", "outer"}));
    EXPECT_FALSE(inner.IsActive());
}

TEST_F(SequenceTest, ANestedTweenMayKillItsSequence) {
    float x = 0.0f, y = 0.0f;
    // Declared before it is assigned so that the lambda can capture it by reference; when the
    // callback runs, s already holds the finished handle.
    Sequence s;
    s = Tweens::Sequence()
            .Append(Linear(x, 1.0f, 1.0f).OnComplete([&] { s.Kill(); }))
            .AppendCallback(Note("never"))
            .Append(Linear(y, 1.0f, 1.0f))
            .OnKill(Note("kill"));
    // The frame is long enough to reach everything, but the kill made inside the callback takes
    // effect at once: later callbacks and y are skipped within the same tick.
    Tick(1, 5.0f);
    EXPECT_EQ(x, 1.0f);
    EXPECT_EQ(y, 0.0f);
    EXPECT_EQ(log, Log{"kill"});
    EXPECT_FALSE(s.IsActive());
}

TEST_F(SequenceTest, ASequenceCallbackMayRestartItsSequence) {
    int runs = 0;
    Sequence s;
    // Auto-kill is off so that the finished sequence stays active for Restart and IsComplete. The
    // first and second runs restart it; the third finds runs at 3 and lets it finish.
    s = Tweens::Sequence().SetAutoKill(false).AppendInterval(1.0f).AppendCallback([&] {
        if (++runs < 3) s.Restart();
    });
    // Ten ticks give 5 s for three runs of 1 s, so an unwanted fourth run would show.
    for (int i = 0; i < 10; ++i)
        Tick(1, 0.5f);
    EXPECT_EQ(runs, 3);
    EXPECT_TRUE(s.IsComplete());
}

TEST_F(SequenceTest, SequenceDelayAndUnscaledTime) {
    Time::timeScale = 0.0f;
    Tweens::Sequence().SetDelay(1.0f).SetUpdate(true).AppendInterval(0.5f).AppendCallback(Note("fired"));
    // With the time scale at 0, only unscaled time moves this sequence. The callback is due at 1 s
    // delay plus 0.5 s interval, so 1.25 s is still too early.
    Tick(1, 1.25f);
    EXPECT_TRUE(log.empty());
    Tick(1, 0.25f);
    EXPECT_EQ(log, Log{"fired"});
}

}  // namespace
