#include "engine/platform/FrameStats.h"

#include <algorithm>
#include <cmath>

namespace engine {

FrameStats::FrameStats(size_t maxSamples) : maxSamples_(std::max<size_t>(1, maxSamples)) {}

void FrameStats::Add(const FrameTimings& t) {
    const double values[kPhaseCount] = {t.input, t.fixed,  t.update,
                                        t.late,  t.render, t.input + t.fixed + t.update + t.late + t.render};
    ++frames_;
    fixedSteps_ += t.fixedSteps;
    for (int i = 0; i < kPhaseCount; ++i)
        sums_[i] += values[i];
    if (samples_[0].size() < maxSamples_) {
        for (int i = 0; i < kPhaseCount; ++i)
            samples_[i].push_back(static_cast<float>(values[i]));
        return;
    }
    // Reservoir sampling: frame n replaces a kept frame with probability maxSamples / n, which
    // keeps every frame equally likely to be in the sample. A generator of its own leaves the
    // game's random sequence alone.
    sampler_ ^= sampler_ << 13;
    sampler_ ^= sampler_ >> 7;
    sampler_ ^= sampler_ << 17;
    const uint64_t slot = sampler_ % static_cast<uint64_t>(frames_);
    if (slot < maxSamples_)
        for (int i = 0; i < kPhaseCount; ++i)
            samples_[i][slot] = static_cast<float>(values[i]);
}

FrameStats::Summary FrameStats::Summarise(Phase phase) const {
    const std::vector<float>& s = samples_[static_cast<int>(phase)];
    Summary out;
    if (s.empty()) return out;
    out.mean = sums_[static_cast<int>(phase)] / static_cast<double>(frames_);
    // Nearest rank: the smallest value with at least 99% of the samples at or below it.
    std::vector<float> sorted = s;
    const size_t rank = static_cast<size_t>(std::ceil(0.99 * static_cast<double>(sorted.size())));
    const size_t index = std::max<size_t>(rank, 1) - 1;
    std::nth_element(sorted.begin(), sorted.begin() + static_cast<std::ptrdiff_t>(index), sorted.end());
    out.p99 = sorted[index];
    return out;
}

const char* FrameStats::PhaseName(Phase phase) {
    switch (phase) {
        case Phase::Input:
            return "input";
        case Phase::Fixed:
            return "fixed";
        case Phase::Update:
            return "update";
        case Phase::Late:
            return "late";
        case Phase::Render:
            return "render";
        case Phase::Total:
            return "total";
    }
    return "total";
}

}  // namespace engine
