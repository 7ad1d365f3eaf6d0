#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tweens.h"

#include <benchmark/benchmark.h>

#include <vector>

using namespace engine;

namespace {

constexpr float kFrame = 1.0f / 60.0f;

// One frame with no tween at all: the engine's own cost, to read the others against.
void BM_TweenBaselineEmptyTick(benchmark::State& state) {
    Engine engine;
    Tweens::Init(engine);
    engine.Tick(kFrame);
    for (auto _ : state)
        engine.Tick(kFrame);
}
BENCHMARK(BM_TweenBaselineEmptyTick);

// One frame advancing 1 000 running float tweens (looping back and forth, so none ends).
void BM_TweenTickThousandFloatTweens(benchmark::State& state) {
    Engine engine;
    Tweens::SetTweensCapacity(1000, 0);
    std::vector<float> values(1000, 0.0f);
    for (float& v : values)
        Tweens::To([&v] { return v; }, [&v](float x) { v = x; }, 1.0f, 1.0f)
            .SetEase(Ease::InOutSine)
            .SetLoops(-1, LoopType::Yoyo);
    engine.Tick(kFrame);
    for (auto _ : state)
        engine.Tick(kFrame);
    benchmark::DoNotOptimize(values.data());
    state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_TweenTickThousandFloatTweens);

// One frame advancing 1 000 TweenMove tweens, each on its own root object.
void BM_TweenTickThousandMoveTweens(benchmark::State& state) {
    Engine engine;
    Tweens::SetTweensCapacity(1000, 0);
    for (int i = 0; i < 1000; ++i) {
        Transform* t = GameObject::Create("mover")->transform();
        TweenMove(t, Vector3{static_cast<float>(i), 5.0f, -2.0f}, 2.0f).SetLoops(-1, LoopType::Yoyo);
    }
    engine.Tick(kFrame);
    for (auto _ : state)
        engine.Tick(kFrame);
    state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_TweenTickThousandMoveTweens);

// Making 1 000 float tweens with a completion callback and running them to their end in one
// frame: the cost of a tween's whole life once the pool is warm.
void BM_TweenMakeAndFinishThousandTweens(benchmark::State& state) {
    Engine engine;
    Tweens::SetTweensCapacity(1000, 0);
    std::vector<float> values(1000, 0.0f);
    int done = 0;
    for (auto _ : state) {
        for (float& v : values)
            Tweens::To([&v] { return v; }, [&v](float x) { v = x; }, 1.0f, 0.01f).OnComplete([&done] {
                ++done;
            });
        engine.Tick(kFrame);
    }
    benchmark::DoNotOptimize(done);
    state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_TweenMakeAndFinishThousandTweens);

// One frame of 100 running sequences of four tweens and four callbacks each.
void BM_TweenTickHundredSequences(benchmark::State& state) {
    Engine engine;
    Tweens::SetTweensCapacity(400, 100);
    std::vector<float> values(400, 0.0f);
    int calls = 0;
    for (int s = 0; s < 100; ++s) {
        Sequence seq = Tweens::Sequence();
        for (int k = 0; k < 4; ++k) {
            float& v = values[static_cast<size_t>(s * 4 + k)];
            seq.Append(Tweens::To([&v] { return v; }, [&v](float x) { v = x; }, 1.0f, 0.5f))
                .AppendCallback([&calls] { ++calls; });
        }
        seq.SetLoops(-1);
    }
    engine.Tick(kFrame);
    for (auto _ : state)
        engine.Tick(kFrame);
    benchmark::DoNotOptimize(calls);
    state.SetItemsProcessed(state.iterations() * 100);
}
BENCHMARK(BM_TweenTickHundredSequences);

}  // namespace
