#pragma once

#include "engine/core/EngineSystem.h"
#include "engine/core/SystemOrder.h"
#include "engine/math/Vector3.h"

#include <cstdint>

namespace engine {
class Engine;
}
class Paper;

/// Watches the player's strip for the run report: its sections and logical length at the
/// end, the largest and the mean joint gap over the run (the distance between the two
/// anchors of each section's hinge, measured after every frame), and how many section poses
/// were not finite; how far the head is from where the strip was first seen ("strip.distance",
/// world units) and what the strip is doing ("strip.state": the head's flight state, "EMPTY"
/// without sections, "NOT_FINITE" while any section is not). Numbers go to the report's counters
/// under "strip.*" (gaps measured on the bodies' simulated poses; the physics world's body and joint
/// builds under "physics.*"), the state to its strings.
class StripReport : public engine::EngineSystem {
public:
    /// Place among the engine's systems.
    static constexpr engine::SystemOrder kOrder = engine::SystemOrder::StripReport;

    /// Joins `engine`'s frame, owned by the engine (one watcher per engine; again does nothing).
    static void Install(engine::Engine& engine);

    void OnFrameEnd() override;

    double maxJointGap() const { return maxGap_; }
    double meanJointGap() const { return gapSamples_ ? gapSum_ / static_cast<double>(gapSamples_) : 0.0; }
    int64_t nonFinitePoses() const { return nonFinite_; }
    /// The largest joint gap as a share of its section's length, and the frames whose largest gap
    /// was over a tenth of a section.
    double maxJointGapShare() const { return maxGapShare_; }
    int64_t framesGapOverTenth() const { return framesOverTenth_; }

private:
    void ReportDistanceAndState(const Paper& paper);

    double maxGap_ = 0.0;
    double gapSum_ = 0.0;
    int64_t gapSamples_ = 0;
    int64_t nonFinite_ = 0;
    /// The strip whose start is `start_` (a new strip starts its distance again).
    int64_t stripId_ = 0;
    engine::Vector3 start_;
    double maxGapShare_ = 0.0;
    int64_t framesOverTenth_ = 0;
};
