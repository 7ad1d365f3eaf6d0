#pragma once

#include "engine/core/Engine.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

/// The CPU time of the frames of a run, by phase, summarised for the run report. Means are
/// exact; percentiles come from every frame up to `maxSamples` frames and from an even random
/// sample of the frames after that, so a run of any length uses bounded memory.
class FrameStats {
public:
    /// Keeps at most `maxSamples` frames for the percentiles (at least 1).
    explicit FrameStats(size_t maxSamples = kDefaultMaxSamples);

    /// The parts of a frame timed by Engine::Tick, and their sum.
    enum class Phase { Input, Fixed, Update, Late, Render, Total };

    /// Mean and 99th percentile (nearest rank) of one phase, milliseconds.
    struct Summary {
        double mean = 0.0;
        double p99 = 0.0;
    };

    /// Records one frame.
    void Add(const FrameTimings& timings);
    /// Frames recorded.
    int64_t frames() const { return frames_; }
    /// Physics steps over all recorded frames.
    int64_t fixedSteps() const { return fixedSteps_; }
    /// Summary of one phase; zeros before the first frame.
    Summary Summarise(Phase phase) const;
    /// Name of a phase as written in the report ("input", "fixed", …, "total").
    static const char* PhaseName(Phase phase);

    static constexpr int kPhaseCount = 6;
    /// Frames kept for percentiles by default (about an hour at 60 frames per second).
    static constexpr size_t kDefaultMaxSamples = 1u << 18;

private:
    size_t maxSamples_;
    std::vector<float> samples_[kPhaseCount];
    double sums_[kPhaseCount] = {};
    int64_t frames_ = 0;
    int64_t fixedSteps_ = 0;
    uint64_t sampler_ = 0x9E3779B97F4A7C15ull;
};

}  // namespace engine
