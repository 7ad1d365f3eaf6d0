/*
 * Runs coroutines on a component and checks when they resume and when their frames are destroyed.
 * Routines append steps, many with the frame number, to one global list, and the tests drive the
 * engine with Tick and compare that list. Starting a routine runs it at once up to its first wait;
 * later parts run inside a Tick or when a routine it waits on ends. The list outlives each
 * fixture, so SetUp must clear it before a test begins.
 */
#include "engine/core/Component.h"
#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace engine;

namespace {

std::vector<std::string> gSteps;

// Marks the end of a routine's frame-local state: proves frames are destroyed.
struct Sentinel {
    std::string label;
    // Locals of a coroutine are destroyed when it finishes and also when its suspended frame is
    // destroyed, so this entry shows up in both cases.
    ~Sentinel() { gSteps.push_back(label + ":freed"); }
};

class Runner : public GameBehaviour {
public:
    Routine Seconds(float s) {
        gSteps.push_back("start@" + std::to_string(Time::frameCount));
        co_await WaitForSeconds{s};
        gSteps.push_back("done@" + std::to_string(Time::frameCount));
    }
    // Waits before it logs, so nothing is written at the start itself and n entries need n frames.
    Routine Frames(int n) {
        for (int i = 0; i < n; ++i) {
            co_await NextFrame{};
            gSteps.push_back("frame@" + std::to_string(Time::frameCount));
        }
    }
    Routine Physics() {
        co_await NextPhysicsStep{};
        gSteps.push_back("step@" + std::to_string(Time::frameCount));
    }
    // Has no end of its own, so "forever:freed" can appear only after something stopped it and
    // destroyed its frame.
    Routine Forever() {
        Sentinel s{"forever"};
        for (;;)
            co_await NextFrame{};
    }
    // Destroy only flags the owner until the frame ends, so the step after it still runs. The
    // second wait is where the routine is cut off.
    Routine DestroyOwner() {
        co_await NextFrame{};
        Object::Destroy(gameObject());
        gSteps.push_back("after-destroy");
        co_await NextFrame{};
        gSteps.push_back("never");
    }
    Routine Child() {
        gSteps.push_back("child-begin");
        co_await NextFrame{};
        gSteps.push_back("child-end");
    }
    // Awaiting the child directly runs it up to its first wait within the same call, so
    // "child-begin" is logged before any Tick.
    Routine Parent() {
        gSteps.push_back("parent-begin");
        co_await Child();
        gSteps.push_back("parent-end@" + std::to_string(Time::frameCount));
    }
    // Unlike Parent, this waits on a routine that was started separately and is known only by its
    // handle.
    Routine WaitOn(RoutineHandle other) {
        co_await other;
        gSteps.push_back("waited@" + std::to_string(Time::frameCount));
    }
    Routine DeactivateSelf() {
        Sentinel s{"self"};
        co_await NextFrame{};
        gameObject()->SetActive(false);  // stops this very routine once it yields
        gSteps.push_back("still-running");
        co_await NextFrame{};
        gSteps.push_back("never");
    }
};

class RoutineTest : public ::testing::Test {
protected:
    void SetUp() override {
        gSteps.clear();
        runner = GameObject::Create("runner")->AddComponent<Runner>();
    }
    void Run(int frames, float dt = 0.1f) {
        for (int i = 0; i < frames; ++i)
            engine.Tick(dt);
    }
    Engine engine;
    Runner* runner = nullptr;
};

TEST_F(RoutineTest, WaitForSecondsResumesOnTheFrameTimePasses) {
    engine.Tick(0.1f);  // frame 1
    runner->StartRoutine(runner->Seconds(0.25f));
    Run(4);  // frames 2..5: time 0.2, 0.3, 0.4, 0.5
    // The wait begins at time 0.1 and is due at 0.35. Frame 3, at 0.3, is too early; frame 4, at
    // 0.4, is the first past it.
    EXPECT_EQ(gSteps, (std::vector<std::string>{"start@1", "done@4"}));
}

TEST_F(RoutineTest, ZeroSecondsAndNextFrameResumeInALaterFrame) {
    engine.Tick(0.1f);
    runner->StartRoutine(runner->Seconds(0.0f));
    runner->StartRoutine(runner->Frames(2));
    Run(3);
    // Even a wait of zero seconds gives up the current frame: it starts in frame 1 and ends in
    // frame 2. Within frame 2 the routine started first also resumes first.
    EXPECT_EQ(gSteps, (std::vector<std::string>{"start@1", "done@2", "frame@2", "frame@3"}));
}

TEST_F(RoutineTest, NextPhysicsStepWaitsForAStep) {
    // Two ticks of 0.01 add up to one step of 0.02, so the first tick must leave the routine
    // waiting.
    Time::fixedDeltaTime = 0.02f;
    runner->StartRoutine(runner->Physics());
    engine.Tick(0.01f);  // no step yet
    EXPECT_TRUE(gSteps.empty());
    engine.Tick(0.01f);  // one step
    EXPECT_EQ(gSteps, (std::vector<std::string>{"step@2"}));
}

TEST_F(RoutineTest, StopsWhenItsOwnerIsDestroyed) {
    RoutineHandle h = runner->StartRoutine(runner->Forever());
    Run(2);
    EXPECT_TRUE(h.IsRunning());
    Object::Destroy(runner->gameObject());
    // The destroy takes effect at the end of this frame, and only then is the routine stopped.
    Run(1);
    EXPECT_FALSE(h.IsRunning());
    EXPECT_EQ(gSteps, (std::vector<std::string>{"forever:freed"}));
}

TEST_F(RoutineTest, StopsWhenItsObjectIsDeactivatedButNotWhenDisabled) {
    RoutineHandle h = runner->StartRoutine(runner->Forever());
    runner->enabled(false);
    Run(1);
    EXPECT_TRUE(h.IsRunning());
    runner->gameObject()->SetActive(false);
    // Checked without a Tick in between: deactivating stops the routine at once, while disabling
    // the component left it running.
    EXPECT_FALSE(h.IsRunning());
    EXPECT_EQ(gSteps, (std::vector<std::string>{"forever:freed"}));
    // An inactive object refuses new routines.
    LogCapture log;
    EXPECT_FALSE(runner->StartRoutine(runner->Forever()));
    EXPECT_TRUE(log.Contains("inactive"));
}

TEST_F(RoutineTest, ARoutineThatDestroysItsOwnerEndsAtTheFrameEnd) {
    runner->StartRoutine(runner->DestroyOwner());
    Run(3);
    EXPECT_EQ(gSteps, (std::vector<std::string>{"after-destroy"}));
    EXPECT_EQ(engine.routines().RunningCount(), 0);
}

TEST_F(RoutineTest, ARoutineThatDeactivatesItsObjectIsStoppedAtItsNextWait) {
    runner->StartRoutine(runner->DeactivateSelf());
    Run(3);
    // The order matters: a frame cannot be destroyed while its code is executing, so the routine
    // runs on to its next wait and is freed there.
    EXPECT_EQ(gSteps, (std::vector<std::string>{"still-running", "self:freed"}));
}

TEST_F(RoutineTest, NestedRoutineResumesItsParentWhenItEnds) {
    runner->StartRoutine(runner->Parent());
    Run(2);
    // The parent continues in the very frame in which the child ends, frame 1, and not one frame
    // later.
    EXPECT_EQ(gSteps, (std::vector<std::string>{"parent-begin", "child-begin", "child-end", "parent-end@1"}));
}

TEST_F(RoutineTest, StoppingTheParentStopsTheNestedChild) {
    RoutineHandle h = runner->StartRoutine(runner->Parent());
    // Parent and child each count as a running routine, so stopping the parent has to remove two
    // entries.
    EXPECT_EQ(engine.routines().RunningCount(), 2);
    runner->StopRoutine(h);
    // These ticks would let the child finish if it were still alive; the missing "child-end" shows
    // that it is not.
    Run(2);
    EXPECT_EQ(engine.routines().RunningCount(), 0);
    EXPECT_EQ(gSteps, (std::vector<std::string>{"parent-begin", "child-begin"}));
}

TEST_F(RoutineTest, WaitingOnAnotherRoutinesHandle) {
    RoutineHandle frames = runner->StartRoutine(runner->Frames(2));
    runner->StartRoutine(runner->WaitOn(frames));
    Run(3);
    // The waiter resumes in frame 2, the same frame in which the awaited routine logs its last
    // step and ends.
    EXPECT_EQ(gSteps, (std::vector<std::string>{"frame@1", "frame@2", "waited@2"}));
    // Waiting on a routine that already ended continues at once.
    gSteps.clear();
    runner->StartRoutine(runner->WaitOn(frames));
    // Three frames have run, and no Tick follows the start, so "waited@3" must come from the call
    // to StartRoutine itself.
    EXPECT_EQ(gSteps, (std::vector<std::string>{"waited@3"}));
}

TEST_F(RoutineTest, StopRoutineByHandleFreesTheFrame) {
    RoutineHandle h = runner->StartRoutine(runner->Forever());
    runner->StopRoutine(h);
    EXPECT_FALSE(h.IsRunning());
    EXPECT_EQ(gSteps, (std::vector<std::string>{"forever:freed"}));
}

}  // namespace
