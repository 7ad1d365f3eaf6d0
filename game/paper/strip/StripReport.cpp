/*
 * Measures the main strip at the end of each frame and writes the results as named counters to the
 * run report. The frame pass walks the sections, compares the two anchors of each hinge in world
 * space, then adds distance, flight state and the physics world's totals. Largest gaps, sums and
 * bad-pose counts build up in members over the run, while the section count, length and state
 * describe the current frame. Without a main strip nothing is written.
 */
#include "game/paper/strip/StripReport.h"

#include "engine/core/Engine.h"
#include "engine/core/Transform.h"
#include "engine/physics/HingeJoint.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/RunReport.h"
#include "game/paper/flight/FlightController.h"
#include "game/paper/strip/Paper.h"
#include "game/paper/strip/PaperSection.h"

#include <cmath>
#include <memory>
#include <string_view>

namespace {

bool Finite(const engine::Vector3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// Anchors are local to the body, so they are scaled, turned and then moved. With scale z 2, no
// rotation and the body at z 10, an anchor at z 0.5 lands at z 11.
engine::Vector3 AnchorOnBody(const engine::Rigidbody& body, const engine::Vector3& anchor) {
    return body.position() + body.rotation() * engine::Vector3::Scale(body.transform()->lossyScale(), anchor);
}

}  // namespace

void StripReport::Install(engine::Engine& engine) {
    // A second call keeps the system already in this slot, and with it the totals gathered so far.
    if (engine.system(kOrder)) return;
    engine.AdoptSystem(kOrder, std::make_unique<StripReport>());
}

void StripReport::ReportDistanceAndState(const Paper& paper) {
    const PaperSection* head = paper.paperSections.empty() ? nullptr : paper.paperSections.front().get();
    const engine::Vector3 at = paper.position();
    // A strip with a new instance id starts measuring afresh, but only from a finite position;
    // until then no distance is written for it.
    if (paper.GetInstanceID() != stripId_ && Finite(at)) {
        stripId_ = paper.GetInstanceID();
        start_ = at;
    }
    // Straight line from the start, not the path flown: from the origin to (3, 0, 4) gives 5, and
    // a return to the start gives 0.
    if (Finite(at) && paper.GetInstanceID() == stripId_)
        engine::RunReport::SetCounter("strip.distance", engine::Vector3::Distance(start_, at));
    std::string_view state = "EMPTY";
    // Checked before the flight state, so a broken pose is reported even while the controller
    // still holds a normal state.
    if (paper.FirstNonFiniteSection() >= 0) {
        state = "NOT_FINITE";
    } else if (head) {
        const FlightController* flight = paper.flightController.get();
        const auto& names = PcEnumNames(static_cast<const FlightState*>(nullptr)).names;
        // The state's value serves as index into the names, so they must run from 0 in the same
        // order. Without a controller the index is one past the end, which selects NO_FLIGHT.
        const auto index = flight ? static_cast<size_t>(flight->flightState) : names.size();
        state = index < names.size() ? names[index] : std::string_view("NO_FLIGHT");
    }
    engine::RunReport::SetString("strip.state", state);
}

void StripReport::OnFrameEnd() {
    Paper* paper = Paper::main.get();
    if (!paper) return;
    int sections = 0;
    double frameShare = 0.0;  // this frame's largest gap, share of its section
    for (const engine::Ref<PaperSection>& ref : paper->paperSections) {
        PaperSection* section = ref.get();
        if (!section) continue;
        ++sections;
        const engine::Vector3 p = section->transform()->position();
        if (!Finite(p)) {
            // Counts per section and frame: one bad section over 10 frames adds 10.
            ++nonFinite_;
            continue;
        }
        engine::HingeJoint* joint = section->joint.get();
        if (!joint) continue;
        engine::Rigidbody* other = joint->connectedBody();
        if (!other) continue;
        // On the simulated poses: the transforms may show an interpolated pose between steps.
        engine::Rigidbody* own = section->rb.get();
        if (!own) continue;
        const engine::Vector3 mine = AnchorOnBody(*own, joint->anchor());
        const engine::Vector3 theirs = AnchorOnBody(*other, joint->connectedAnchor());
        const double gap = engine::Vector3::Distance(mine, theirs);
        // A single NaN or infinity would spoil the running sum for the rest of the run.
        if (!std::isfinite(gap)) continue;
        maxGap_ = std::max(maxGap_, gap);
        // The share makes long and short sections comparable: a gap of 0.05 on a length of 0.4 is
        // 0.125. Zero-length sections still count in the absolute gap.
        if (section->lenght() > 0.0f) frameShare = std::max(frameShare, gap / section->lenght());
        gapSum_ += gap;
        ++gapSamples_;
    }
    maxGapShare_ = std::max(maxGapShare_, frameShare);
    // Adds at most one per frame, however many joints are over a tenth.
    if (frameShare > 0.1) ++framesOverTenth_;
    engine::RunReport::SetCounter("strip.sections", sections);
    engine::RunReport::SetCounter("strip.maxJointGapShare", maxGapShare_);
    engine::RunReport::SetCounter("strip.framesGapOverTenth", static_cast<double>(framesOverTenth_));
    engine::RunReport::SetCounter("strip.logicalLength", paper->GetLenght());
    engine::RunReport::SetCounter("strip.maxJointGap", maxGap_);
    engine::RunReport::SetCounter("strip.meanJointGap", meanJointGap());
    engine::RunReport::SetCounter("strip.nonFinitePoses", static_cast<double>(nonFinite_));
    ReportDistanceAndState(*paper);
    if (const engine::PhysicsWorld* world = engine::PhysicsWorld::Get()) {
        const double steps = static_cast<double>(world->stepCount());
        const double bodies = static_cast<double>(world->totalBodiesBuilt());
        const double joints = static_cast<double>(world->totalJointsBuilt());
        engine::RunReport::SetCounter("physics.steps", steps);
        engine::RunReport::SetCounter("physics.bodyBuilds", bodies);
        engine::RunReport::SetCounter("physics.jointBuilds", joints);
        const double bodyRebuilds = static_cast<double>(world->totalBodiesRebuilt());
        const double jointRebuilds = static_cast<double>(world->totalJointsRebuilt());
        engine::RunReport::SetCounter("physics.bodyRebuilds", bodyRebuilds);
        engine::RunReport::SetCounter("physics.jointRebuilds", jointRebuilds);
        engine::RunReport::SetCounter("physics.shapeRescales",
                                      static_cast<double>(world->totalShapesRescaled()));
        engine::RunReport::SetCounter("physics.chainsProjected",
                                      static_cast<double>(world->totalChainsProjected()));
        // Averaged over all steps so far, so 30 rebuilds in 600 steps give 0.05; before the first
        // step the rate is 0.
        engine::RunReport::SetCounter("physics.bodyRebuildsPerStep", steps > 0 ? bodyRebuilds / steps : 0.0);
        engine::RunReport::SetCounter("physics.jointRebuildsPerStep",
                                      steps > 0 ? jointRebuilds / steps : 0.0);
    }
}
