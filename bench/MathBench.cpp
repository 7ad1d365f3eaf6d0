/*
 * Times single math operations: rotating vectors, converting and building rotations, matrix work,
 * curve lookup, damping and colour conversion. Each benchmark keeps its own local state and needs
 * no Engine. Inputs change from pass to pass, and each result goes to DoNotOptimize, so the
 * compiler can neither precompute the work nor drop it.
 */
#include "engine/math/AnimationCurve.h"
#include "engine/math/Color.h"
#include "engine/math/Mathf.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

using engine::AnimationCurve;
using engine::Color;
using engine::Mathf;
using engine::Matrix4x4;
using engine::Quaternion;
using engine::Vector3;

// A strip's worth of points, rotated as the paper bends (1 000 per iteration).
void BM_QuaternionRotateVectors(benchmark::State& state) {
    std::vector<Vector3> points(1000);
    for (size_t i = 0; i < points.size(); ++i)
        points[i] = {i * 0.01f, 0.5f, -i * 0.02f};
    const Quaternion q = Quaternion::Euler(12, 34, 56);
    // Points are rotated in place, so each pass starts from the result of the one before. A
    // rotation keeps lengths, so the values stay bounded apart from rounding.
    for (auto _ : state) {
        for (Vector3& p : points)
            p = q * p;
        benchmark::DoNotOptimize(points.data());
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(points.size()));
}
BENCHMARK(BM_QuaternionRotateVectors);

void BM_EulerRoundTrip(benchmark::State& state) {
    float angle = 0.0f;
    for (auto _ : state) {
        // The angle is not wrapped, so later passes feed in more than a full turn: 370 after 1 000
        // passes.
        angle += 0.37f;
        const Vector3 e = Quaternion::Euler(angle, angle * 2.0f, -angle).eulerAngles();
        benchmark::DoNotOptimize(e);
    }
}
BENCHMARK(BM_EulerRoundTrip);

void BM_LookRotation(benchmark::State& state) {
    Vector3 dir{0.3f, 0.2f, 1.0f};
    for (auto _ : state) {
        // The direction swings towards +x and is passed without being normalised. Its y and z stay
        // fixed, so it can never become the zero vector.
        dir.x += 0.001f;
        benchmark::DoNotOptimize(Quaternion::LookRotation(dir));
    }
}
BENCHMARK(BM_LookRotation);

// World matrix of a transform chain: TRS then product then inverse, as a camera update does.
void BM_MatrixTRSMultiplyInverse(benchmark::State& state) {
    // The parent's scale is uneven (1, 2, 1), so the inverse has to undo scaling as well as
    // rotation and translation.
    const Matrix4x4 parent = Matrix4x4::TRS({1, 2, 3}, Quaternion::Euler(10, 20, 30), {1, 2, 1});
    float x = 0.0f;
    for (auto _ : state) {
        x += 0.01f;
        const Matrix4x4 world = parent * Matrix4x4::TRS({x, 0, 0}, Quaternion::Euler(0, x, 0), Vector3::one);
        benchmark::DoNotOptimize(world.inverse());
    }
}
BENCHMARK(BM_MatrixTRSMultiplyInverse);

void BM_AnimationCurveEvaluate(benchmark::State& state) {
    AnimationCurve curve;
    // Eight keys at times 0 to 7 with the values 0, 1, 2, 0, 1, 2, 0, 1, so the curve both rises
    // and falls.
    for (int i = 0; i < 8; ++i)
        curve.AddKey(static_cast<float>(i), static_cast<float>(i % 3));
    float t = 0.0f;
    for (auto _ : state) {
        t += 0.013f;
        // Keeps t within the keys. At 0.013 a pass, one sweep over all seven segments takes about
        // 539 passes.
        if (t > 7.0f) t = 0.0f;
        benchmark::DoNotOptimize(curve.Evaluate(t));
    }
}
BENCHMARK(BM_AnimationCurveEvaluate);

void BM_SmoothDampVector3(benchmark::State& state) {
    Vector3 current = Vector3::zero;
    Vector3 velocity = Vector3::zero;
    for (auto _ : state) {
        current = Vector3::SmoothDamp(current, {10, 5, 2}, velocity, 0.3f, 1.0f / 60.0f);
        // Restarts the approach just short of the target x of 10, so that passes keep measuring
        // movement and not a settled value. Only the position goes back; the velocity carries
        // over.
        if (current.x > 9.99f) current = Vector3::zero;
        benchmark::DoNotOptimize(current);
    }
}
BENCHMARK(BM_SmoothDampVector3);

void BM_HSVToRGB(benchmark::State& state) {
    float h = 0.0f;
    for (auto _ : state) {
        // The hue is not wrapped either: it passes 1 after about 73 passes and keeps growing.
        h += 0.0137f;
        benchmark::DoNotOptimize(Color::HSVToRGB(h, 0.8f, 0.9f));
    }
}
BENCHMARK(BM_HSVToRGB);

}  // namespace
