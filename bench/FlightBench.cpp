// The strip in flight: one physics step (one engine frame of exactly one fixed step) of the shipped
// paper prefab with N sections, under a finger that holds and releases every second. The step runs
// the flight controller, every section's aerodynamics and hinge springs, and the physics world.
//
// Counters: "ms/step" is the mean wall time of one whole engine frame with one step in it;
// "physics ms/step" the part spent in the physics world (sync, substeps, write-back, events);
// "flight ms/step" the physics and flight work of that frame: the fixed step (every FixedUpdate:
// flight controller, aerodynamics, springs, offset fixers; then the physics world) plus input and
// Update (the controller's input reading, the strip's per-frame upkeep). The ribbon's mesh (late
// phase) and drawing are left out: they are measured by the line mesh and render benchmarks.
// "ms/60Hz frame" is what that work costs per 60 Hz frame on average: a 0.02 s step runs on 5
// frames out of 6, input and Update on every frame; "under1ms" is 1 when it is below 1 ms.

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
#include "game/flow/managers/Controller.h"
#include "game/paper/flight/FlightController.h"
#include "game/paper/strip/Paper.h"
#include "game/paper/strip/PaperSection.h"

#include <benchmark/benchmark.h>

#include <chrono>

namespace {

void BM_FlightStep(benchmark::State& state) {
    const int sections = static_cast<int>(state.range(0));
    engine::RegisterEngineTypes();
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
        double physicsMs = 0, fixedMs = 0, perFrameMs = 0;
        for (auto _ : state) {
            if (count++ % stepsPerToggle == 0) {
                held = !held;
                engine::InputState::FeedMouseButton(0, held);
            }
            const auto begin = std::chrono::steady_clock::now();
            engine.Tick(step);
            seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
            if (const engine::PhysicsWorld* world = engine::PhysicsWorld::Get())
                physicsMs += world->lastStepStats().totalMs;
            const engine::FrameTimings& t = engine.lastTimings();
            fixedMs += t.fixed;
            perFrameMs += t.input + t.update;
        }
        const double n = static_cast<double>(state.iterations());
        const double stepsPerFrame = (1.0 / 60.0) / step;
        const double msPerFrame = stepsPerFrame * fixedMs / n + perFrameMs / n;
        state.counters["sections"] = static_cast<double>(paper->paperSections.size());
        state.counters["ms/step"] = 1000.0 * seconds / n;
        state.counters["physics ms/step"] = physicsMs / n;
        state.counters["flight ms/step"] = (fixedMs + perFrameMs) / n;
        state.counters["ms/60Hz frame"] = msPerFrame;
        state.counters["under1ms"] = msPerFrame < 1.0 ? 1 : 0;
    }
    engine::InputState::Reset();
    engine::Physics::ResetSettings();
    engine::Time::Reset();
}
BENCHMARK(BM_FlightStep)->Arg(10)->Arg(50)->Arg(100)->Unit(benchmark::kMicrosecond);

}  // namespace
