#include "tests/engine/physics/scene/StripScenario.h"

#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>

using namespace engine;

namespace {

double NowMs() {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// The strip of 100 sections through its ten seconds (hang, pull, whip), one 60 Hz frame at a time,
// with the world's own tuning. The time per iteration is the whole run; the counters give the cost
// of one frame (everything the engine does for the strip: its physics steps and the scenario's
// FixedUpdate) per phase and overall, the physics step alone, and the joint gaps the run kept.
void BM_StripHundredSectionsTenSeconds(benchmark::State& state) {
    double frameMs[3] = {0, 0, 0};
    int frames[3] = {0, 0, 0};
    double stepMs = 0, worstStepMs = 0;
    int steps = 0;
    strip_scenario::PhaseGaps gaps[3];
    bool finite = true;
    for (auto _ : state) {
        state.PauseTiming();
        Physics::ResetSettings();
        auto engine = std::make_unique<Engine>();
        Time::fixedDeltaTime = 0.02f;
        auto strip = std::make_unique<strip_scenario::StripScenario>();
        strip->Build();
        PhysicsWorld* world = PhysicsWorld::Get();
        state.ResumeTiming();
        while (!strip->done()) {
            const int phase = strip_scenario::StripScenario::PhaseAt(Time::fixedTime);
            const double start = NowMs();
            engine->Tick(1.0f / 60.0f);
            frameMs[phase] += NowMs() - start;
            ++frames[phase];
            if (engine->lastTimings().fixedSteps > 0) {
                const double ms = world->lastStepStats().totalMs;
                stepMs += ms;
                worstStepMs = std::max(worstStepMs, ms);
                ++steps;
            }
        }
        state.PauseTiming();
        for (int i = 0; i < 3; ++i) {
            gaps[i].worstMean = std::max(gaps[i].worstMean, strip->phase(i).worstMean);
            gaps[i].worstMax = std::max(gaps[i].worstMax, strip->phase(i).worstMax);
        }
        finite = finite && strip->finite();
        strip.reset();
        engine.reset();
        state.ResumeTiming();
    }
    const char* names[3] = {"hang", "pull", "whip"};
    double allMs = 0;
    int allFrames = 0;
    double worstMean = 0, worstMax = 0;
    for (int i = 0; i < 3; ++i) {
        allMs += frameMs[i];
        allFrames += frames[i];
        worstMean = std::max(worstMean, gaps[i].worstMean);
        worstMax = std::max(worstMax, gaps[i].worstMax);
        state.counters[std::string("frame_ms_") + names[i]] = frames[i] ? frameMs[i] / frames[i] : 0.0;
        std::printf("strip %s: %.4f ms per 60 Hz frame, worst mean joint gap %.3f mm, largest %.3f mm\n",
                    names[i], frames[i] ? frameMs[i] / frames[i] : 0.0, gaps[i].worstMean * 1000,
                    gaps[i].worstMax * 1000);
    }
    std::printf(
        "strip overall: %.4f ms per frame, %.4f ms per physics step (worst %.3f), gaps %.3f / %.3f mm, %s\n",
        allFrames ? allMs / allFrames : 0.0, steps ? stepMs / steps : 0.0, worstStepMs, worstMean * 1000,
        worstMax * 1000, finite ? "finite" : "NOT FINITE");
    state.counters["frame_ms"] = allFrames ? allMs / allFrames : 0.0;
    state.counters["step_ms"] = steps ? stepMs / steps : 0.0;
    state.counters["gap_mean_mm"] = worstMean * 1000;
    state.counters["gap_max_mm"] = worstMax * 1000;
}
BENCHMARK(BM_StripHundredSectionsTenSeconds)->Unit(benchmark::kMillisecond)->Iterations(3);

// One physics step of the strip hanging at rest (the cheapest case: no contacts, no driving).
void BM_StripHangingStep(benchmark::State& state) {
    Physics::ResetSettings();
    Engine engine;
    Time::fixedDeltaTime = 0.02f;
    strip_scenario::StripSettings settings;
    settings.sections = static_cast<int>(state.range(0));
    settings.driven = false;
    strip_scenario::StripScenario strip(settings);
    strip.Build();
    for (int i = 0; i < 50; ++i)
        engine.Tick(0.02f);
    for (auto _ : state)
        engine.Tick(0.02f);
    state.counters["sections"] = static_cast<double>(settings.sections);
}
BENCHMARK(BM_StripHangingStep)->Arg(10)->Arg(100)->Unit(benchmark::kMicrosecond);

}  // namespace
