// A long strip cutting its way through the ending tower: the sandbox scene as the program opens it
// with --level tower_run (two road sections, then the end section and its tower of 20 boxes), a
// strip of 100 sections, run headless. A finger holds the head in the upper part of the boxes
// through the input. Each iteration is one 60 Hz engine frame from the moment the strip reaches
// the tower: cuts, the halves of the boxes falling and tumbling, the strip losing a section per
// box, the counters, the streaming.
//
// The measured window is the first 40 s in the tower.
//
// Counters: "cpu ms mean" and "cpu ms p99" are the CPU time of this thread per frame (mean and
// 99th percentile), "cpu ms max" the worst frame; "boxes cut" the tower's boxes the strip cut;
// "falling pieces" the most non-kinematic bodies that were not the strip's at once; "sections" the
// strip's length when the tower was reached.

#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/ProcessState.h"
#include "engine/core/Random.h"
#include "engine/input/InputState.h"
#include "engine/input/InputSystem.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/Application.h"
#include "engine/platform/LaunchOptions.h"
#include "game/GameStartup.h"
#include "game/content/ending/EndingBox.h"
#include "game/flow/managers/MenuManager.h"
#include "game/paper/flight/FlightController.h"
#include "game/paper/strip/Paper.h"
#include "game/paper/strip/PaperSection.h"
#include "game/sandbox/SandboxLauncher.h"
#include "game/slicing/Sliceable.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <ctime>
#include <set>
#include <vector>

namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr float kTowerHeight = 6.0f;
constexpr int kTowerFrames = 60 * 40;

double ThreadCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) * 1e-6;
}

/// Holds while the head, a third of a second ahead, would be below `height`.
void Steer(float height, bool& held) {
    Paper* paper = Paper::main.get();
    engine::Rigidbody* head = paper && paper->flightController ? paper->flightController->rb() : nullptr;
    if (!head) return;
    const bool hold = head->position().y + 0.35f * head->velocity().y < height;
    if (hold != held) engine::InputState::FeedMouseButton(0, hold);
    held = hold;
}

void BM_TowerCutFrame(benchmark::State& state) {
    engine::ProcessState::Reset();
    engine::Debug::SetStderrLevel(engine::LogLevel::Error);
    engine::LaunchOptions options;
    options.headless = true;
    options.scene = "sandbox";
    options.level = "tower_run";
    engine::Application::Configure(options);
    {
        engine::InputSystem input;
        engine::Engine engine;
        engine.AddSystem(&input, engine::InputSystem::kOrder);
        engine::Random::InitState(17);
        SetupFirstScene(engine);
        SandboxLauncher* launcher = engine::FindObjectOfType<SandboxLauncher>();
        MenuManager* menu = MenuManager::instance.get();
        if (!launcher || !menu) {
            state.SkipWithError("the sandbox scene has no launcher or no menu manager");
            return;
        }
        launcher->sections = static_cast<int>(state.range(0));
        launcher->autopilotHigh = 0.0f;
        launcher->restartDelay = 1e6f;  // stay on the won level

        bool held = false;
        for (int i = 0; i < 60 * 60 && menu->currentMenu() != Menu::Ending; ++i) {
            Steer(kTowerHeight, held);
            engine.Tick(kFrame);
        }
        if (menu->currentMenu() != Menu::Ending) {
            state.SkipWithError("the strip did not reach the tower");
            return;
        }
        const double sectionsAtTower =
            Paper::main ? static_cast<double>(Paper::main->paperSections.size()) : 0;

        std::vector<double> frameMs;
        frameMs.reserve(kTowerFrames);
        std::set<int64_t> watched;  // by instance id: a new box may be allocated where a cut one was
        int boxesCut = 0;
        size_t mostFalling = 0;
        for (auto _ : state) {
            Steer(kTowerHeight, held);
            const double begin = ThreadCpuMs();
            engine.Tick(kFrame);
            frameMs.push_back(ThreadCpuMs() - begin);

            state.PauseTiming();
            for (EndingBox* box : engine::FindObjectsOfType<EndingBox>()) {
                Sliceable* s = box->sliceable.get();
                if (!s || !box->ending() || !watched.insert(box->GetInstanceID()).second) continue;
                s->onSliced.Add(s, [&boxesCut](const SliceResult& r) { boxesCut += r.sliced ? 1 : 0; });
            }
            size_t falling = 0;
            for (engine::Rigidbody* body : engine::FindObjectsOfType<engine::Rigidbody>())
                if (!body->isKinematic() && !body->GetComponent<PaperSection>()) ++falling;
            mostFalling = std::max(mostFalling, falling);
            state.ResumeTiming();
        }
        std::vector<double> sorted = frameMs;
        std::sort(sorted.begin(), sorted.end());
        double sum = 0;
        for (double ms : sorted)
            sum += ms;
        const size_t p99 =
            std::min(sorted.size() - 1, static_cast<size_t>(0.99 * static_cast<double>(sorted.size())));
        state.counters["cpu ms mean"] = sum / static_cast<double>(sorted.size());
        state.counters["cpu ms p99"] = sorted[p99];
        state.counters["cpu ms max"] = sorted.back();
        state.counters["boxes cut"] = boxesCut;
        state.counters["falling pieces"] = static_cast<double>(mostFalling);
        state.counters["sections"] = sectionsAtTower;
    }
    engine::InputState::Reset();
    engine::Application::Reset();
    engine::ProcessState::Reset();
}
BENCHMARK(BM_TowerCutFrame)->Arg(100)->Iterations(kTowerFrames)->Unit(benchmark::kMillisecond);

}  // namespace
