// The strip in flight: one physics step (one engine frame of exactly one fixed step) of the shipped
// paper prefab with N sections, under a finger that holds and releases every second. The step runs
// the flight controller, every section's aerodynamics and hinge springs, and the physics world.
//
// Counters: "ms/step" is the mean wall time of one step; "physics ms/step" the part of it spent in
// the physics world (sync, substeps, write-back, events); "ms/60Hz frame" is what a 60 Hz frame
// costs on average (a 0.02 s step runs on 5 frames out of 6); "under1ms" is 1 when that figure is
// below one millisecond.

#include "engine/assets/Assets.h"
#include "engine/assets/Prefab.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/InputState.h"
#include "engine/input/InputSystem.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/RenderTypes.h"
#include "game/behaviours/BehavioursTypes.h"
#include "game/flow/Controller.h"
#include "game/paper/FlightController.h"
#include "game/paper/FlightTypes.h"
#include "game/paper/Paper.h"
#include "game/paper/PaperJointsTypes.h"
#include "game/paper/PaperSection.h"
#include "game/paper/PaperTypes.h"

#include <benchmark/benchmark.h>

#include <chrono>

namespace {

void BM_FlightStep(benchmark::State& state) {
    const int sections = static_cast<int>(state.range(0));
    engine::RegisterEngineTypes();
    engine::RegisterPhysicsTypes();
    engine::RegisterRenderTypes();
    RegisterBehavioursTypes();
    RegisterPaperTypes();
    RegisterPaperJointsTypes();
    RegisterFlightTypes();
    engine::Debug::SetStderrLevel(engine::LogLevel::Error);
    engine::InputState::Reset();
    engine::Time::Reset();
    engine::Physics::ResetSettings();
    {
        engine::InputSystem input;
        engine::Engine engine;
        engine.AddSystem(&input, engine::InputSystem::kOrder);
        engine::GameObject::Create("Input")->AddComponent<Controller>();
        auto prefab = engine::Assets::Load<engine::Prefab>("prefabs/paper.json");
        Paper* paper = prefab ? prefab->Instantiate(nullptr)->GetComponent<Paper>() : nullptr;
        if (!paper) {
            state.SkipWithError("prefabs/paper.json did not load");
            return;
        }
        paper->transform()->position({0, 10, 0});
        paper->AddSections(sections);
        const float step = engine::Time::fixedDeltaTime;
        engine.Tick(step);
        for (const engine::Ref<PaperSection>& s : paper->paperSections)
            s->rb->velocity({0, 0, 2});
        if (paper->flightController) paper->flightController->Play();

        const int stepsPerToggle = static_cast<int>(1.0f / step);
        int count = 0;
        bool held = false;
        double seconds = 0;
        double physicsMs = 0;
        for (auto _ : state) {
            if (count++ % stepsPerToggle == 0) {
                held = !held;
                engine::InputState::FeedMouseButton(0, held);
            }
            const auto begin = std::chrono::steady_clock::now();
            engine.Tick(step);
            seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
            if (const engine::PhysicsWorld* world = engine::PhysicsWorld::Existing())
                physicsMs += world->lastStepStats().totalMs;
        }
        const double msPerStep = 1000.0 * seconds / static_cast<double>(state.iterations());
        const double msPerFrame = msPerStep * (1.0 / 60.0) / step;
        state.counters["sections"] = static_cast<double>(paper->paperSections.size());
        state.counters["ms/step"] = msPerStep;
        state.counters["physics ms/step"] = physicsMs / static_cast<double>(state.iterations());
        state.counters["ms/60Hz frame"] = msPerFrame;
        state.counters["under1ms"] = msPerFrame < 1.0 ? 1 : 0;
    }
    engine::InputState::Reset();
    engine::Physics::ResetSettings();
    engine::Time::Reset();
}
BENCHMARK(BM_FlightStep)->Arg(10)->Arg(50)->Arg(100)->Unit(benchmark::kMicrosecond);

}  // namespace
