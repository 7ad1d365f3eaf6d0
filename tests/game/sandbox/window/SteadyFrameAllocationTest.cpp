// A frame of steady flight allocates nothing: the flight sandbox drawn for real (physics, the
// strip's behaviours, the ribbon, trails, blob shadows, the camera rig, the render pass on
// OpenGL), once its buffers have grown to what the flight needs. Heap allocations are counted
// on the frame loop's thread by the test builds' counting operator new.

#include "support/AllocationCounter.h"
#include "support/engine/VideoDriver.h"

#include "engine/core/Engine.h"
#include "engine/core/Format.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/input/InputSystem.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/platform/Application.h"
#include "engine/platform/GameWindow.h"
#include "engine/platform/LaunchOptions.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderSystem.h"
#include "game/GameStartup.h"
#include "game/paper/strip/Paper.h"
#include "game/sandbox/SandboxLauncher.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace {

// The counter counts what this thread asks of operator new, and only that.
TEST(AllocationCounterTest, CountsThisThreadsAllocations) {
    if (!testsupport::AllocationCounter::available()) GTEST_SKIP() << "the sanitizer owns operator new";
    testsupport::AllocationCounter counter;
    EXPECT_EQ(counter.count(), 0);
    auto one = std::make_unique<int>(1);
    EXPECT_EQ(counter.count(), 1);
    std::vector<double> many;
    many.reserve(100);
    EXPECT_EQ(counter.count(), 2);
    EXPECT_GE(counter.bytes(), static_cast<int64_t>(sizeof(int) + 100 * sizeof(double)));
    counter.Restart();
    many.assign(100, 1.0);  // within capacity
    EXPECT_EQ(counter.count(), 0);
}

class SteadyFrameAllocationTest : public ::testing::TestWithParam<int> {};

// After ten seconds of flight, 300 more frames of the autopilot flying the strip of N sections
// over the level make no heap allocation (but for the few where the level streams), and no body
// or joint is rebuilt.
TEST_P(SteadyFrameAllocationTest, ThreeHundredFramesAllocateNothing) {
    PC_SKIP_WITHOUT_GL();
    if (!testsupport::AllocationCounter::available()) GTEST_SKIP() << "the sanitizer owns operator new";
    testsupport::VideoDriverGuard driver;
    engine::LaunchOptions options = testsupport::TestWindowOptions(540, 960);
    options.scene = "sandbox";
    engine::Application::Configure(options);
    engine::GameWindow window;
    ASSERT_TRUE(window.Open(options));
    ASSERT_TRUE(window.hasGLContext());
    {
        engine::InputSystem input;
        engine::Engine engine;
        engine.AddSystem(&input, engine::InputSystem::kOrder);
        SetupFirstScene(engine);
        auto* launcher = engine::FindObjectOfType<SandboxLauncher>();
        ASSERT_NE(launcher, nullptr);
        launcher->sections = GetParam();
        // Raised by the strip's length (sections of 0.1), so that its tail flies clear of the
        // floor: contacts starting and ending are not steady flight.
        engine::Transform* at = launcher->transform();
        at->position(at->position() + engine::Vector3{0.0f, 0.1f * static_cast<float>(GetParam()), 0.0f});
        auto frame = [&] {
            window.BeginFrame();
            engine.Tick(1.0f / 60.0f);
            window.Present();
        };
        for (int i = 0; i < 600; ++i)
            frame();
        engine::RenderSystem* render = engine::RenderSystem::current();
        ASSERT_NE(render, nullptr);
        ASSERT_TRUE(render->usingGL());
        ASSERT_NE(launcher->paper.get(), nullptr);
        ASSERT_EQ(launcher->paper->paperSections.size(), static_cast<size_t>(GetParam()));
        const engine::PhysicsWorld* world = engine::PhysicsWorld::Get();
        ASSERT_NE(world, nullptr);
        const int64_t bodies = world->totalBodiesBuilt();
        const int64_t joints = world->totalJointsBuilt();

        // Frames where something happens allocate by nature: objects made, started or freed (the
        // level streams a piece of track in ahead of the strip and drops one behind it, the blade
        // cuts a piece) or colliders meeting. Every other frame must allocate nothing.
        struct Frame {
            int64_t allocations = 0;
            bool objectsChanged = false;
        };
        std::vector<Frame> frames(300);
        {
            testsupport::AllocationCounter counter;
            for (Frame& f : frames) {
                const int64_t before = counter.count();
                const uint64_t made = engine::ObjectRegistry::MadeCount();
                const uint64_t freed = engine::ObjectRegistry::FreedCount();
                const uint64_t starts = engine.startsRun();
                const int64_t pairs = world->totalContactEvents();
                frame();
                f.allocations = counter.count() - before;
                f.objectsChanged = engine::ObjectRegistry::MadeCount() != made ||
                                   engine::ObjectRegistry::FreedCount() != freed ||
                                   engine.startsRun() != starts || world->totalContactEvents() != pairs;
            }
        }
        int64_t quietAllocations = 0, eventFrames = 0, eventAllocations = 0;
        std::string first;
        for (size_t i = 0; i < frames.size(); ++i) {
            if (frames[i].objectsChanged) {
                ++eventFrames;
                eventAllocations += frames[i].allocations;
                continue;
            }
            if (frames[i].allocations > 0 && first.empty())
                first = engine::Fmt("frame {}: {}", i, frames[i].allocations);
            quietAllocations += frames[i].allocations;
        }
        std::printf(
            "%d sections: %lld allocations in the quiet frames; %lld frames make, start or free objects or "
            "meet new contacts (%lld allocations)\n",
            GetParam(), static_cast<long long>(quietAllocations), static_cast<long long>(eventFrames),
            static_cast<long long>(eventAllocations));
        EXPECT_EQ(quietAllocations, 0) << "first: " << first;
        EXPECT_LE(eventFrames, 30) << "most frames are quiet";
        EXPECT_GT(render->lastFrame().drawCalls, 10) << "the scene was drawn";
        EXPECT_EQ(world->totalBodiesBuilt(), bodies);
        EXPECT_EQ(world->totalJointsBuilt(), joints);
    }
    engine::RenderSettings::Reset();
    engine::Application::Reset();
    window.Close();
}

INSTANTIATE_TEST_SUITE_P(Sections, SteadyFrameAllocationTest, ::testing::Values(30, 100),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return std::to_string(info.param) + "Sections";
                         });

}  // namespace
