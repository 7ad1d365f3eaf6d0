// One control point on its own: frames, mitres, twist, slot sharing, UVs, triangles and caps.
#include "LineMeshTestSupport.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <string>
#include <utility>

namespace linemeshtest {
namespace {

// --- Frames and mitres ---

struct MitreCase {
    // Goes into SCOPED_TRACE, so a failing check names the case it belongs to.
    const char* name;
    Vector3 previous, next;  // the middle point sits at the origin
    // Expected widening, 1 / sin of half the angle between the two segments: 1 for a straight run,
    // sqrt 2 for a right angle. The cap is 10 here.
    float stretch;
    std::vector<Vector3> ring;  // expected cross-section of the middle point (empty: not checked)
    Vector3 ringNormal;         // the ring lies in the plane through the origin with this normal
};

TEST(LineMeshControlPoint, MitreAtTheMiddleOfThreePoints) {
    // Component of a unit vector at 45 degrees, about 0.7071, used for the bisector normals and
    // for the point reached by the 45 degree bend.
    const float r = std::sqrt(0.5f);
    const MitreCase cases[] = {
        {"collinear",
         {0, 0, -1},
         {0, 0, 1},
         1.0f,
         {{-0.5f, -0.5f, 0}, {-0.5f, 0.5f, 0}, {0.5f, 0.5f, 0}, {0.5f, -0.5f, 0}},
         {0, 0, 1}},
        // Bend about world up: widened by sqrt 2 in the horizontal plane, 1 along the axis.
        {"right angle to the right",
         {0, 0, -1},
         {1, 0, 0},
         std::sqrt(2.0f),
         {{-0.5f, -0.5f, 0.5f}, {-0.5f, 0.5f, 0.5f}, {0.5f, 0.5f, -0.5f}, {0.5f, -0.5f, -0.5f}},
         {r, 0, r}},
        // Bend about x: widened in the vertical plane, x kept.
        {"right angle upwards",
         {0, 0, -1},
         {0, 1, 0},
         std::sqrt(2.0f),
         {{-0.5f, -0.5f, 0.5f}, {-0.5f, 0.5f, -0.5f}, {0.5f, 0.5f, -0.5f}, {0.5f, -0.5f, 0.5f}},
         {0, r, r}},
        {"45 degrees",
         {0, 0, -1},
         {r, 0, r},
         1.0f / std::sin(67.5f * engine::Mathf::Deg2Rad),
         {},
         {std::sin(22.5f * engine::Mathf::Deg2Rad), 0, std::cos(22.5f * engine::Mathf::Deg2Rad)}},
        // 170 degrees: 1 / sin 5 = 11.5, capped at 10.
        {"sharp bend capped",
         {0, 0, -1},
         {std::sin(170.0f * engine::Mathf::Deg2Rad), 0, std::cos(170.0f * engine::Mathf::Deg2Rad)},
         10.0f,
         {},
         {std::cos(5.0f * engine::Mathf::Deg2Rad), 0, std::sin(5.0f * engine::Mathf::Deg2Rad)}},
        // Zero-length segments: no directions on that side, no widening.
        {"coincident next",
         {0, 0, -1},
         {0, 0, 0},
         10.0f,
         {{-0.5f, -0.5f, 0}, {-0.5f, 0.5f, 0}, {0.5f, 0.5f, 0}, {0.5f, -0.5f, 0}},
         {0, 0, 1}},
    };
    for (const MitreCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<LineMeshPosition> chain = {MakePoint(c.previous), MakePoint(Vector3::zero),
                                               MakePoint(c.next)};
        RefreshChain(chain);
        const LineMeshPosition& mid = chain[1];
        // In the coincident case the stretch reads the cap of 10 although the ring keeps its plain
        // size, so the stretch alone does not tell whether a cross-section is widened.
        EXPECT_NEAR(mid.stretch, c.stretch, 1e-3f);
        ASSERT_EQ(mid.shape3D.size(), 4u);
        // The loop runs over the expected ring, so a case with an empty one skips this check and
        // relies on the plane and frame checks below.
        for (size_t i = 0; i < c.ring.size(); ++i)
            EXPECT_LT(MaxDiff(mid.shape3D[i], c.ring[i]), 1e-4f)
                << "ring point " << i << " " << mid.shape3D[i];
        // The middle point is the origin, so the dot product with the unit normal is the distance
        // of a ring point from the mitre plane.
        for (const Vector3& p : mid.shape3D)
            EXPECT_NEAR(Vector3::Dot(p, c.ringNormal.normalized()), 0.0f, 1e-4f);
        // The frame looks along the bisector of the incoming and outgoing directions: from +z to
        // +x that is (0.7071, 0, 0.7071), the same vector as the normal of the ring.
        EXPECT_LT(MaxDiff(mid.rotation * Vector3::forward, c.ringNormal.normalized()), 1e-4f);
    }
}

TEST(LineMeshControlPoint, CoincidentPreviousPointGivesNoDirectionAndNoWidening) {
    std::vector<LineMeshPosition> chain = {MakePoint({0, 0, 0}), MakePoint({0, 0, 0}), MakePoint({3, 0, 0})};
    RefreshChain(chain);
    const LineMeshPosition& mid = chain[1];
    // `lenght` is the distance to the previous point, zero for a coincident pair, so the distance
    // along the line does not grow either.
    EXPECT_FLOAT_EQ(mid.lenght, 0.0f);
    EXPECT_FLOAT_EQ(mid.distanceOnLine, 0.0f);
    // The frame turns onto the outgoing direction and the square keeps its size.
    EXPECT_LT(MaxDiff(mid.rotation * Vector3::forward, Vector3::right), 1e-4f);
    // Looking along +x, the square lies in the y-z plane: both coordinates are half a side from
    // the centre, and x stays 0 because nothing is tilted or stretched.
    for (const Vector3& p : mid.shape3D) {
        EXPECT_NEAR(std::fabs(p.y), 0.5f, 1e-4f);
        EXPECT_NEAR(std::fabs(p.z), 0.5f, 1e-4f);
        EXPECT_NEAR(p.x, 0.0f, 1e-4f);
    }
}

TEST(LineMeshControlPoint, DistancesAccumulateFromTheFirstPoint) {
    std::vector<LineMeshPosition> chain = {MakePoint({0, 0, 0}), MakePoint({0, 0, 3}), MakePoint({4, 0, 3})};
    RefreshChain(chain);
    EXPECT_FLOAT_EQ(chain[0].distanceOnLine, 0.0f);
    // A point stores the length of the segment that leads to it, and distanceOnLine sums them: 3
    // for the first segment plus 4 for the second gives 7.
    EXPECT_FLOAT_EQ(chain[1].lenght, 3.0f);
    EXPECT_FLOAT_EQ(chain[2].lenght, 4.0f);
    EXPECT_FLOAT_EQ(chain[2].distanceOnLine, 7.0f);
    EXPECT_TRUE(chain[0].first);
    EXPECT_FALSE(chain[1].first);
}

TEST(LineMeshControlPoint, ManualRotationIsKeptAndTheCrossSectionFollowsIt) {
    std::vector<LineMeshPosition> chain = {MakePoint({0, 0, 0}), MakePoint({0, 0, 1}), MakePoint({0, 0, 2})};
    const Quaternion roll = Quaternion::Euler(0, 0, 45);
    // With this flag a refresh leaves the rotation alone; otherwise it would derive the frame from
    // the neighbours and the 45 degree roll would be lost.
    chain[1].manualRotation = true;
    chain[1].rotation = roll;
    chain[1].scale = Vector2{2, 1};
    RefreshChain(chain);
    EXPECT_TRUE(chain[1].rotation == roll);
    for (size_t i = 0; i < 4; ++i) {
        const Vector2 s = Square()[i];
        // The order is scale in the plane, then rotate, then move to the point. Corner (-0.5,
        // -0.5) with scale (2, 1) becomes (-1, -0.5) before the roll, the value used again for the
        // moved point below.
        const Vector3 expected = Vector3{0, 0, 1} + roll * Vector3{2 * s.x, s.y, 0};
        EXPECT_LT(MaxDiff(chain[1].shape3D[i], expected), 1e-5f);
    }
    // Moving the point moves its cross-section; the rotation still stays.
    chain[1].position = Vector3{0, 1, 1};
    RefreshChain(chain);
    EXPECT_TRUE(chain[1].rotation == roll);
    EXPECT_LT(MaxDiff(chain[1].shape3D[0], Vector3{0, 1, 1} + roll * Vector3{-1, -0.5f, 0}), 1e-5f);
}

/// Roll of a frame about its own forward axis relative to the untwisted frame looking along +z.
float Roll(const Quaternion& rotation) {
    // The angle is measured about world +z, so it is a roll only for frames that look that way. It
    // lies between -180 and 180 degrees, which is why the twists tested stay well inside that
    // range.
    return Vector3::SignedAngle(Vector3::right, rotation * Vector3::right, Vector3::forward);
}

TEST(LineMeshControlPoint, TwistIsCarriedWholeByEachFrame) {
    struct Case {
        float twists[3];
    };
    // The sets tell a twist taken whole from one that adds up along the line: {0, 45, 90} must
    // read 90 at the last point, whereas a running sum would give 135. {10, -20, 60} does the same
    // with a change of sign.
    const Case cases[] = {{{0, 0, 0}}, {{30, 30, 30}}, {{0, 45, 90}}, {{10, -20, 60}}};
    for (const Case& c : cases) {
        std::vector<LineMeshPosition> chain = {MakePoint({0, 0, 0}), MakePoint({0, 0, 1}),
                                               MakePoint({0, 0, 2})};
        for (int i = 0; i < 3; ++i)
            chain[static_cast<size_t>(i)].twist = c.twists[i];
        RefreshChain(chain);
        for (int i = 0; i < 3; ++i)
            EXPECT_NEAR(Roll(chain[static_cast<size_t>(i)].rotation), c.twists[i], 1e-2f) << "point " << i;
    }
}

TEST(LineMeshControlPoint, FramesThatAreNotRebuiltDoNotTakeTheirTwistTwice) {
    // A lone point keeps its rotation; refreshing it again must not add its twist again.
    LineMeshPosition alone = MakePoint({0, 0, 0});
    alone.twist = 30;
    // Without neighbours there is no direction to rebuild the frame from, so the refresh starts
    // from the rotation it left last time. Adding the twist on each pass would give 90 degrees
    // after three.
    for (int i = 0; i < 3; ++i)
        alone.RefreshPosition(nullptr, nullptr, true);
    EXPECT_NEAR(Roll(alone.rotation), 30.0f, 1e-3f);
    alone.twist = -10;
    alone.RefreshPosition(nullptr, nullptr, true);
    // The twist is absolute: going from 30 to -10 must read -10, not the 20 that adding it to the
    // old roll would give.
    EXPECT_NEAR(Roll(alone.rotation), -10.0f, 1e-3f);
}

TEST(LineMeshControlPoint, ReversalFoldsTheFrameAndPinchesTheCrossSection) {
    const std::vector<Vector2> strip = Strip(0.4f, 0.02f);
    // The line runs out to z = 1 and back over itself, so at the tip the incoming and outgoing
    // directions are opposite and their sum is zero: there is no bisector to look along.
    std::vector<LineMeshPosition> chain = {MakePoint({0, 0, 0}, strip), MakePoint({0, 0, 1}, strip),
                                           MakePoint({0, 0, 0.5f}, strip), MakePoint({0, 0, 0}, strip)};
    RefreshChain(chain);
    const LineMeshPosition& tip = chain[1];
    for (const Vector3& p : tip.shape3D) {
        // Half the angle between the segments is zero at a full reversal, so a plain 1 / sin would
        // divide by zero; the result has to stay finite.
        EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z));
        // On the fold line: across the line at the tip, no extent along it or up.
        EXPECT_NEAR(std::fabs(p.x), 0.2f, 1e-4f);
        // The thickness of the strip collapses to nothing at the tip, while its width of 0.4
        // survives as 0.2 to either side.
        EXPECT_NEAR(p.y, 0.0f, 1e-4f);
        EXPECT_NEAR(p.z, 1.0f, 1e-4f);
    }
    // After the fold the frame runs back, upside down, with its x axis kept.
    const LineMeshPosition& after = chain[2];
    // The three axes together describe a half turn about x. A half turn about the up axis would
    // also look backwards, but it would swap left and right and cross the strip over.
    EXPECT_LT(MaxDiff(after.rotation * Vector3::forward, Vector3::back), 1e-4f);
    EXPECT_LT(MaxDiff(after.rotation * Vector3::right, Vector3::right), 1e-4f);
    EXPECT_LT(MaxDiff(after.rotation * Vector3::up, Vector3::down), 1e-4f);
}

// Measuring many bends and placing many cross-sections at once (the line's per-frame passes) gives
// exactly what working each point alone does: ends, a straight run, bends, a right angle, a
// reversal, coincident points, a capped mitre.
TEST(LineMeshControlPoint, BendsAndCrossSectionsWorkedTogetherMatchEachWorkedAlone) {
    std::vector<LineMeshPosition> chain;
    // Point 5 coincides with 4, the line doubles back at 6, and 8 to 11 make sharp bends. A new
    // shape added here shifts the indices 0, 5 and 10 used by the checks below.
    for (const Vector3& p : std::vector<Vector3>{{0, 0, 0},
                                                 {0, 0, 1},
                                                 {0, 0, 2},
                                                 {0.3f, 0.1f, 2.9f},
                                                 {1.3f, 0.1f, 2.9f},
                                                 {1.3f, 0.1f, 2.9f},
                                                 {1.3f, 1.1f, 2.9f},
                                                 {1.3f, 0.5f, 2.9f},
                                                 {1.4f, 0.5f, 2.0f},
                                                 {1.4f, 0.5f, 2.9f},
                                                 {1.41f, 0.5f, 2.0f},
                                                 {2, 3, 4}})
        chain.push_back(MakePoint(p));
    // A lower cap for this one point. Its bend would ask for a mitre of about 2.27, so the
    // expected 2 shows that the limit is read per point.
    chain[10].maxStretching = 2.0f;
    // Parallel arrays: entry i of each belongs to point i, and the missing neighbour at either end
    // is null. They point into `chain`, which must not be resized while they are in use.
    std::vector<const LineMeshPosition*> points, previous, next;
    for (size_t i = 0; i < chain.size(); ++i) {
        points.push_back(&chain[i]);
        previous.push_back(i > 0 ? &chain[i - 1] : nullptr);
        next.push_back(i + 1 < chain.size() ? &chain[i + 1] : nullptr);
    }
    std::vector<LineMeshPosition::Bend> together(chain.size());
    // Working memory shared by the batched calls; its contents are not looked at here.
    std::vector<float> scratch;
    LineMeshPosition::MeasureBends(chain.size(), points.data(), previous.data(), next.data(), together.data(),
                                   scratch);
    for (size_t i = 0; i < chain.size(); ++i) {
        SCOPED_TRACE("point " + std::to_string(i));
        const LineMeshPosition::Bend alone = chain[i].MeasureBend(previous[i], next[i]);
        const LineMeshPosition::Bend& b = together[i];
        for (const auto& [x, y] : std::vector<std::pair<Vector3, Vector3>>{{alone.dirPrev, b.dirPrev},
                                                                           {alone.dirNext, b.dirNext},
                                                                           {alone.bisector, b.bisector},
                                                                           {alone.bendCross, b.bendCross}}) {
            // Exact comparison on purpose: the batched pass has to be interchangeable with the
            // single one, so a tolerance would hide a difference in the order of the arithmetic.
            EXPECT_EQ(x.x, y.x);
            EXPECT_EQ(x.y, y.y);
            EXPECT_EQ(x.z, y.z);
        }
        EXPECT_EQ(alone.inverseBendCross2, b.inverseBendCross2);
        EXPECT_EQ(alone.lenght, b.lenght);
        EXPECT_EQ(alone.mitre, b.mitre);
        EXPECT_EQ(alone.settle.x, b.settle.x);
        EXPECT_EQ(alone.settle.y, b.settle.y);
        EXPECT_EQ(alone.settle.z, b.settle.z);
        EXPECT_EQ(alone.settle.w, b.settle.w);
    }
    EXPECT_EQ(together[10].mitre, 2.0f) << "the cap holds";
    EXPECT_EQ(together[5].lenght, 0.0f) << "coincident with the point before";
    EXPECT_EQ(together[0].dirPrev.sqrMagnitude(), 0.0f) << "no point before the first";

    // Placing the cross-sections together does too, on the frames the chain gives them.
    RefreshChain(chain);
    // Copied after the refresh, so both ways of placing start from the same positions and frames.
    // `targets` points into this copy, which therefore has to keep its size.
    std::vector<LineMeshPosition> placed = chain;
    std::vector<LineMeshPosition*> targets;
    for (LineMeshPosition& p : placed)
        targets.push_back(&p);
    // `previous` and `next` still point into `chain`, whose positions have not changed, so these
    // bends match the ones already held in `together` for the batched call.
    for (size_t i = 0; i < chain.size(); ++i)
        chain[i].PlaceCrossSection(chain[i].MeasureBend(previous[i], next[i]));
    LineMeshPosition::PlaceCrossSections(placed.size(), targets.data(), together.data(), scratch);
    int widened = 0;
    for (size_t i = 0; i < chain.size(); ++i) {
        ASSERT_EQ(chain[i].shape3D.size(), placed[i].shape3D.size());
        for (size_t k = 0; k < chain[i].shape3D.size(); ++k) {
            EXPECT_EQ(chain[i].shape3D[k].x, placed[i].shape3D[k].x) << "point " << i;
            EXPECT_EQ(chain[i].shape3D[k].y, placed[i].shape3D[k].y) << "point " << i;
            EXPECT_EQ(chain[i].shape3D[k].z, placed[i].shape3D[k].z) << "point " << i;
        }
        // Counts the points that have a real bend axis and a stretch above 1. Without this count
        // the comparison could pass on a chain in which no cross-section was widened.
        widened += together[i].inverseBendCross2 > 0.0f && chain[i].stretch > 1.0f ? 1 : 0;
    }
    EXPECT_GT(widened, 3) << "the chain has mitred bends";
}

/// A wavy chain of 40 points with a reversal, a coincident pair and a twisted stretch, framed the
/// way the renderer frames a line: bends side by side, then the chain with each carried frame's
/// bisector handed on; with `ahead`, the carry turns are worked out ahead as well.
std::vector<LineMeshPosition> FrameLikeTheRenderer(bool ahead, int& carriedAhead) {
    std::vector<LineMeshPosition> chain;
    // Points 0.5 apart along z with a gentle wave in x and y, so neighbouring frames differ a
    // little almost everywhere and there is a turn to carry.
    for (int i = 0; i < 40; ++i) {
        const float s = static_cast<float>(i);
        chain.push_back(MakePoint({0.3f * std::sin(0.4f * s), 0.2f * std::cos(0.3f * s), 0.5f * s}));
    }
    chain[12].position = chain[11].position;  // coincident
    chain[23].position = {0, 0, 11.5f};       // a reversal at 24
    chain[24].position = {0, 0, 12.0f};
    chain[25].position = {0, 0, 11.5f};
    // Points 30 to 35 get 7, 14, 21, 28, 35 and 42 degrees, so the twisted stretch has to be
    // entered, followed and left again.
    for (int i = 30; i < 36; ++i)
        chain[static_cast<size_t>(i)].twist = 7.0f * static_cast<float>(i - 29);
    std::vector<const LineMeshPosition*> points, previous, next;
    for (size_t i = 0; i < chain.size(); ++i) {
        points.push_back(&chain[i]);
        previous.push_back(i > 0 ? &chain[i - 1] : nullptr);
        next.push_back(i + 1 < chain.size() ? &chain[i + 1] : nullptr);
    }
    std::vector<LineMeshPosition::Bend> bends(chain.size());
    std::vector<float> scratch;
    LineMeshPosition::MeasureBends(chain.size(), points.data(), previous.data(), next.data(), bends.data(),
                                   scratch);
    // Has to follow MeasureBends, because it works on the bends that call has just filled in, and
    // precede the loop below, which uses the turns.
    if (ahead) LineMeshPosition::CarryTurns(chain.size(), bends.data(), scratch);
    carriedAhead = 0;
    bool carried = false;
    for (size_t i = 0; i < chain.size(); ++i) {
        // TurnFrame reports whether its frame may be carried on. If so, the next point starts from
        // the bisector of this bend; if not, it gets null. For the first point `carried` is false,
        // so bends[-1] is not touched.
        const Vector3* forward = carried ? &bends[i - 1].bisector : nullptr;
        // A turn worked out ahead counts when it is known and starts from the very direction
        // handed on. At places such as the reversal or the coincident pair the assumed start may
        // differ from the real one.
        carriedAhead += forward && bends[i].carryKnown && bends[i].carryFrom == *forward ? 1 : 0;
        // The points must be turned in order, because a point reads the frame of the one before
        // it.
        carried = chain[i].TurnFrame(previous[i], next[i], i == 0, bends[i], forward);
    }
    return chain;
}

TEST(LineMeshControlPoint, CarryTurnsWorkedAheadGiveTheSameFrames) {
    int unused = 0, carriedAhead = 0;
    const std::vector<LineMeshPosition> oneByOne = FrameLikeTheRenderer(false, unused);
    const std::vector<LineMeshPosition> ahead = FrameLikeTheRenderer(true, carriedAhead);
    // Guards the comparison below: if few of the 40 frames used the prepared turns, equal results
    // would say little about them.
    EXPECT_GT(carriedAhead, 30) << "most frames take the turn worked out ahead";
    for (size_t i = 0; i < oneByOne.size(); ++i) {
        SCOPED_TRACE("point " + std::to_string(i));
        // Compared bit for bit, as preparing the turns is meant to change when the work is done
        // and not its outcome.
        EXPECT_EQ(oneByOne[i].rotation.x, ahead[i].rotation.x);
        EXPECT_EQ(oneByOne[i].rotation.y, ahead[i].rotation.y);
        EXPECT_EQ(oneByOne[i].rotation.z, ahead[i].rotation.z);
        EXPECT_EQ(oneByOne[i].rotation.w, ahead[i].rotation.w);
        EXPECT_EQ(oneByOne[i].stretch, ahead[i].stretch);
    }
}

// --- Faces and shared vertex slots ---

struct SharingCase {
    const char* name;
    // One entry per face. Neighbouring faces with the same non-zero group share the slot between
    // them; 0 or an empty list means hard edges.
    std::vector<int> smoothGroup;
    bool loopSmoothing;
    int newVertices;
};

TEST(LineMeshControlPoint, RingSharingFollowsSmoothGroups) {
    // Four faces have two corners on each of two rings, so hard edges take 4 * 2 * 2 = 16
    // vertices. One closed group needs 4 per ring, 8 in all; with the seam left open it is 5 per
    // ring, 10 in all. Groups {1, 1, 2, 2} need 3 + 3 per ring, and {1, 1, 0, 0} need 3 + 2 + 2.
    const SharingCase cases[] = {
        {"all hard", {0, 0, 0, 0}, true, 16},
        {"no groups given", {}, true, 16},
        {"one group with loop smoothing", {1, 1, 1, 1}, true, 8},
        {"one group without loop smoothing", {1, 1, 1, 1}, false, 10},
        {"two groups", {1, 1, 2, 2}, true, 12},
        {"group then hard", {1, 1, 0, 0}, true, 14},
    };
    for (const SharingCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<LineMeshPosition> chain = {MakePoint({0, 0, 0}), MakePoint({0, 0, 1})};
        chain[0].smoothGroup = c.smoothGroup;
        chain[0].loopSmoothing = c.loopSmoothing;
        RefreshChain(chain);
        // The first eight slots stand for the two caps of four corners each, so the side faces are
        // appended from slot 8 on, and the same number is taken off again when counting.
        std::vector<Vector3> vertices(8);
        std::vector<Vector2> uvs(8);
        chain[0].GenerateMeshData(nullptr, &chain[1], vertices, uvs);
        EXPECT_EQ(static_cast<int>(vertices.size()) - 8, c.newVertices);
        EXPECT_EQ(uvs.size(), vertices.size());
        EXPECT_TRUE(chain[0].created);
        EXPECT_TRUE(chain[0].isGenerated(vertices));
        // Each side of the face row has as many distinct slots as the groups allow.
        std::set<int> rowStart, rowEnd;
        // Sets drop the repeated slots, so their sizes are the numbers of distinct vertices on the
        // near row (A, B) and the far row (C, D).
        for (const auto& f : chain[0].facesVerticesIDs) {
            rowStart.insert({f.indexA, f.indexB});
            rowEnd.insert({f.indexC, f.indexD});
        }
        EXPECT_EQ(rowStart.size(), rowEnd.size());
        // The distinct slots used by the faces must account for all the vertices added, so none is
        // appended and left unused.
        EXPECT_EQ(static_cast<int>(rowStart.size() + rowEnd.size()), c.newVertices);
    }
}

TEST(LineMeshControlPoint, SmoothConnectionsReuseTheNeighboursRings) {
    std::vector<LineMeshPosition> chain = {MakePoint({0, 0, 0}), MakePoint({0, 0, 1}), MakePoint({0, 0, 2})};
    RefreshChain(chain);
    std::vector<Vector3> vertices(8);
    std::vector<Vector2> uvs(8);
    chain[0].GenerateMeshData(nullptr, &chain[1], vertices, uvs);
    const size_t afterFirst = vertices.size();

    // Joined to the previous point: A and B are its C and D, only the far ring is new.
    chain[1].smoothConnections.assign(4, true);
    chain[1].GenerateMeshData(&chain[0], &chain[2], vertices, uvs);
    // The far ring has hard edges, four faces with two corners each. Without the join the near
    // ring would add another eight.
    EXPECT_EQ(vertices.size() - afterFirst, 8u);
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(chain[1].facesVerticesIDs[i].indexA, chain[0].facesVerticesIDs[i].indexC);
        EXPECT_EQ(chain[1].facesVerticesIDs[i].indexB, chain[0].facesVerticesIDs[i].indexD);
    }

    // Rebuilding the first point now joins the generated next point: C and D are its A and B.
    chain[0].GenerateMeshData(nullptr, &chain[1], vertices, uvs);
    // The flags that decide this are those of the second point, and it must have been generated
    // already: the first point then takes over its near slots and makes none of its own on that
    // side.
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(chain[0].facesVerticesIDs[i].indexC, chain[1].facesVerticesIDs[i].indexA);
        EXPECT_EQ(chain[0].facesVerticesIDs[i].indexD, chain[1].facesVerticesIDs[i].indexB);
    }

    // Without the flags nothing is shared.
    chain[1].smoothConnections.assign(4, false);
    const size_t before = vertices.size();
    chain[1].GenerateMeshData(&chain[0], &chain[2], vertices, uvs);
    // With the flags off, both rings are built afresh, 8 + 8, even though both neighbours have
    // faces.
    EXPECT_EQ(vertices.size() - before, 16u);
}

TEST(LineMeshControlPoint, IsGeneratedNeedsCompleteFacesInsideTheBuffer) {
    std::vector<LineMeshPosition> chain = {MakePoint({0, 0, 0}), MakePoint({0, 0, 1})};
    RefreshChain(chain);
    std::vector<Vector3> vertices(8);
    std::vector<Vector2> uvs(8);
    EXPECT_FALSE(chain[0].isGenerated(vertices)) << "no faces yet";
    chain[0].GenerateMeshData(nullptr, &chain[1], vertices, uvs);
    EXPECT_TRUE(chain[0].isGenerated(vertices));
    // One vertex less leaves the highest slot in use pointing past the end. The check therefore
    // depends on the buffer it is given, not just on the faces.
    std::vector<Vector3> shorter(vertices.begin(), vertices.end() - 1);
    EXPECT_FALSE(chain[0].isGenerated(shorter)) << "a slot beyond the buffer";
    chain[1].GenerateMeshData(&chain[0], nullptr, vertices, uvs);
    EXPECT_TRUE(chain[1].isLast);
    // The last point still gets one entry per face, but no next ring exists to fill them in, so
    // the size of the list does not show whether a point is generated.
    EXPECT_EQ(chain[1].facesVerticesIDs.size(), 4u);
    EXPECT_FALSE(chain[1].isGenerated(vertices)) << "the last point's faces stay empty";
}

TEST(LineMeshControlPoint, VerticesJoinThisCrossSectionToTheNext) {
    std::vector<LineMeshPosition> chain = {MakePoint({0, 0, 0}), MakePoint({0, 0, 2})};
    RefreshChain(chain);
    std::vector<Vector3> vertices(8);
    std::vector<Vector2> uvs(8);
    chain[0].GenerateMeshData(nullptr, &chain[1], vertices, uvs);
    // The positions are written through the slots that GenerateMeshData assigned, so this call has
    // to come second.
    chain[0].RefreshVertices(&chain[1], vertices);
    for (size_t i = 0; i < 4; ++i) {
        const auto& f = chain[0].facesVerticesIDs[i];
        // The last face closes the ring: face 3 runs from corner 3 back to corner 0. A and B are
        // corners i and j of this ring, C and D the same corners of the next.
        const size_t j = (i + 1) % 4;
        EXPECT_LT(MaxDiff(vertices[static_cast<size_t>(f.indexA)], chain[0].shape3D[i]), 1e-6f);
        EXPECT_LT(MaxDiff(vertices[static_cast<size_t>(f.indexB)], chain[0].shape3D[j]), 1e-6f);
        EXPECT_LT(MaxDiff(vertices[static_cast<size_t>(f.indexC)], chain[1].shape3D[i]), 1e-6f);
        EXPECT_LT(MaxDiff(vertices[static_cast<size_t>(f.indexD)], chain[1].shape3D[j]), 1e-6f);
    }
}

// --- UVs ---

struct UVCase {
    const char* name;
    std::vector<Vector2> shape;
    // One material per face. An empty list puts all the faces on the same material, as the uneven
    // rectangle shows.
    std::vector<int> materials;
    // Indexed by material, not by face; a material beyond the end of the list keeps its plain
    // coordinates.
    std::vector<UVsOption> options;
    std::vector<Vector2> uStartEnd;  // per face
    Vector2 v;                       // near and far v
};

TEST(LineMeshControlPoint, UVsRunAcrossEachMaterialAndAlongTheLine) {
    // Within a run of one material, u goes from 0 to 1 by edge length. The 2 x 1 rectangle has a
    // perimeter of 6, so its faces end at 1/6, 3/6, 4/6 and 1. In the tiled case u = 0.5 becomes
    // (0.5 + 0.25) * 2 = 1.5, and v = 3 becomes (3 + 1) * 0.5 = 2.
    const UVCase cases[] = {
        {"one material",
         Square(),
         {0, 0, 0, 0},
         {},
         {{0, 0.25f}, {0.25f, 0.5f}, {0.5f, 0.75f}, {0.75f, 1}},
         {3, 5}},
        {"two runs", Square(), {0, 0, 1, 1}, {}, {{0, 0.5f}, {0.5f, 1}, {0, 0.5f}, {0.5f, 1}}, {3, 5}},
        // The run holding face 0 starts at face 3.
        {"run across the seam",
         Square(),
         {1, 0, 0, 1},
         {},
         {{0.5f, 1}, {0, 0.5f}, {0.5f, 1}, {0, 0.5f}},
         {3, 5}},
        // A 2 x 1 rectangle: u in proportion to edge length.
        {"uneven edges",
         {{-1, -0.5f}, {-1, 0.5f}, {1, 0.5f}, {1, -0.5f}},
         {},
         {},
         {{0, 1.0f / 6}, {1.0f / 6, 0.5f}, {0.5f, 4.0f / 6}, {4.0f / 6, 1}},
         {3, 5}},
        // u' = (u + 0.25) * 2, v' = (v + 1) * 0.5 on material 0 only.
        {"tiling and offset",
         Square(),
         {0, 0, 1, 1},
         {UVsOption({2, 0.5f}, {0.25f, 1})},
         {{0.5f, 1.5f}, {1.5f, 2.5f}, {0, 0.5f}, {0.5f, 1}},
         {2, 3}},
    };
    for (const UVCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The points sit at 0, 3 and 5 along the line, so the faces of the middle one run from v =
        // 3 to v = 5: v is plain distance, not a fraction of the whole length.
        std::vector<LineMeshPosition> chain = {MakePoint({0, 0, 0}, c.shape), MakePoint({0, 0, 3}, c.shape),
                                               MakePoint({0, 0, 5}, c.shape)};
        chain[1].materialIDs = c.materials;
        chain[1].UVsOptions = c.options;
        RefreshChain(chain);
        std::vector<Vector3> vertices(8);
        std::vector<Vector2> uvs(8);
        // The slots have to exist before RefreshUVsCoords can write to them; it fills in
        // coordinates and adds no vertices.
        chain[1].GenerateMeshData(&chain[0], &chain[2], vertices, uvs);
        chain[1].RefreshUVsCoords(&chain[2], uvs);
        const bool tiled = !c.options.empty();
        for (size_t i = 0; i < 4; ++i) {
            const auto& f = chain[1].facesVerticesIDs[i];
            // Only material 0 has an entry in the tiled case, so its faces use the values of the
            // case, while those of material 1 must keep 3 and 5.
            const bool optioned = tiled && chain[1].MaterialOf(static_cast<int>(i)) == 0;
            const Vector2 v = optioned ? c.v : Vector2{3, 5};
            EXPECT_NEAR(uvs[static_cast<size_t>(f.indexA)].x, c.uStartEnd[i].x, 1e-5f) << "face " << i;
            EXPECT_NEAR(uvs[static_cast<size_t>(f.indexB)].x, c.uStartEnd[i].y, 1e-5f) << "face " << i;
            EXPECT_NEAR(uvs[static_cast<size_t>(f.indexC)].x, c.uStartEnd[i].x, 1e-5f) << "face " << i;
            EXPECT_NEAR(uvs[static_cast<size_t>(f.indexA)].y, v.x, 1e-5f) << "face " << i;
            EXPECT_NEAR(uvs[static_cast<size_t>(f.indexD)].y, v.y, 1e-5f) << "face " << i;
        }
    }
}

TEST(LineMeshControlPoint, CollapsedCrossSectionStillGetsFiniteUVs) {
    std::vector<LineMeshPosition> chain = {MakePoint({0, 0, 0}), MakePoint({0, 0, 1})};
    // A zero scale gives edges of zero length, so the total that u is divided by is zero as well.
    chain[0].scale = Vector2{0, 0};
    RefreshChain(chain);
    std::vector<Vector3> vertices(8);
    std::vector<Vector2> uvs(8);
    chain[0].GenerateMeshData(nullptr, &chain[1], vertices, uvs);
    chain[0].RefreshUVsCoords(&chain[1], uvs);
    for (const Vector2& uv : uvs)
        EXPECT_TRUE(std::isfinite(uv.x) && std::isfinite(uv.y));
    // The end of the last face must still reach u = 1, although there is no length to measure it
    // by.
    EXPECT_NEAR(uvs[static_cast<size_t>(chain[0].facesVerticesIDs[3].indexB)].x, 1.0f, 1e-6f);
}

// --- Triangles ---

TEST(LineMeshControlPoint, TrianglesGoToTheirSubMeshAndCanBeMadeDegenerate) {
    std::vector<LineMeshPosition> chain = {MakePoint({0, 0, 0}), MakePoint({0, 0, 1})};
    // Material 1 is left out on purpose: the lists must grow from one to three, and the one in the
    // middle stays empty.
    chain[0].materialIDs = {0, 0, 2, 2};
    RefreshChain(chain);
    std::vector<Vector3> vertices(8);
    std::vector<Vector2> uvs(8);
    // Twelve entries are reserved for the two caps of a square: two triangles of three indices for
    // each cap.
    std::vector<SubTriangles> lists(1, SubTriangles(std::vector<int>(12, 0)));
    chain[0].GenerateMeshData(nullptr, &chain[1], vertices, uvs);
    chain[0].GenerateTriangles(lists);
    ASSERT_EQ(lists.size(), 3u);
    // The reserved twelve plus two faces of six indices each. The other two faces go to list 2,
    // which has no reservation.
    EXPECT_EQ(lists[0].triangles.size(), 12u + 12u);
    EXPECT_TRUE(lists[1].triangles.empty());
    EXPECT_EQ(lists[2].triangles.size(), 12u);
    // Face 0 in order B, A, C, C, D, B after the 12 reserved entries.
    const auto& f = chain[0].facesVerticesIDs[0];
    const std::vector<int> firstFace(lists[0].triangles.begin() + 12, lists[0].triangles.begin() + 18);
    EXPECT_EQ(firstFace, (std::vector<int>{f.indexB, f.indexA, f.indexC, f.indexC, f.indexD, f.indexB}));
    // What is recorded is the position in the list, not a triangle number. The first side face
    // starts right behind the reservation, at 12.
    EXPECT_EQ(chain[0].trianglesIDs[0].triangles.front(), 12);

    // Removing zeroes exactly the recorded entries; the reservation keeps its values.
    lists[0].triangles[0] = 7;
    // Zeroed entries make triangles of no area, and the lists keep their length, so the positions
    // recorded by other points stay valid. The 7 written above would be lost if the reservation
    // were cleared too.
    chain[0].RemoveTriangles(lists);
    EXPECT_EQ(lists[0].triangles[0], 7);
    EXPECT_TRUE(
        std::all_of(lists[0].triangles.begin() + 12, lists[0].triangles.end(), [](int i) { return i == 0; }));
    EXPECT_TRUE(
        std::all_of(lists[2].triangles.begin(), lists[2].triangles.end(), [](int i) { return i == 0; }));
}

TEST(LineMeshControlPoint, LastPointHasNoTriangles) {
    std::vector<LineMeshPosition> chain = {MakePoint({0, 0, 0}), MakePoint({0, 0, 1})};
    RefreshChain(chain);
    std::vector<Vector3> vertices(8);
    std::vector<Vector2> uvs(8);
    std::vector<SubTriangles> lists(1);
    chain[1].GenerateMeshData(&chain[0], nullptr, vertices, uvs);
    chain[1].GenerateTriangles(lists);
    EXPECT_TRUE(lists[0].triangles.empty());
    EXPECT_TRUE(chain[1].trianglesIDs.empty());
    // Without a next point there is nothing to span, so even the vertex buffer stays at its eight
    // reserved slots.
    EXPECT_EQ(vertices.size(), 8u);
}

// --- Caps ---

/// Area of a 2D polygon (positive when clockwise in y up).
float ClockwiseArea(const std::vector<Vector2>& p) {
    // Shoelace formula: the sum is twice the area and negative for clockwise points. For the unit
    // square the four terms of -0.5 give -2, and the factor of -0.5 turns that into 1.
    float sum = 0;
    for (size_t i = 0; i < p.size(); ++i) {
        const Vector2& a = p[i];
        // The index wraps so that the edge from the last point back to the first is counted too.
        const Vector2& b = p[(i + 1) % p.size()];
        sum += a.x * b.y - b.x * a.y;
    }
    return -0.5f * sum;
}

struct CapCase {
    const char* name;
    std::vector<Vector2> shape;
};

TEST(LineMeshControlPoint, CapsTriangulateClockwiseShapesIntoTheirSlots) {
    // All the shapes are listed clockwise, which the triangulation needs. The L, with an area of
    // 3, has a corner where a careless cut would leave the outline.
    const CapCase cases[] = {
        {"square", Square()},
        {"triangle", {{-0.5f, -0.5f}, {0, 0.5f}, {0.5f, -0.5f}}},
        {"hexagon", {{-1, 0}, {-0.5f, 0.8f}, {0.5f, 0.8f}, {1, 0}, {0.5f, -0.8f}, {-0.5f, -0.8f}}},
        // An L: one reflex corner.
        {"L shape", {{0, 0}, {0, 2}, {1, 2}, {1, 1}, {2, 1}, {2, 0}}},
    };
    for (const CapCase& c : cases) {
        SCOPED_TRACE(c.name);
        const int k = static_cast<int>(c.shape.size());
        std::vector<LineMeshPosition> chain = {MakePoint({0, 0, 0}, c.shape), MakePoint({0, 0, 1}, c.shape)};
        RefreshChain(chain);
        std::vector<Vector3> vertices(static_cast<size_t>(2 * k));
        // Filled with 9 so that the zeros expected below must have been written by the call. The
        // real cap coordinates come from RefreshExtremityUVs.
        std::vector<Vector2> uvs(static_cast<size_t>(2 * k), Vector2{9, 9});
        std::vector<SubTriangles> lists(1,
                                        SubTriangles(std::vector<int>(static_cast<size_t>(6 * k - 12), 0)));
        // Both caps share the buffers: the start takes vertices 0 to k - 1 and the first k - 2
        // triangle slots, the end takes the next k and k - 2. The list thus holds 2 * (k - 2) * 3
        // = 6k - 12 entries.
        chain[0].GenerateExtremityMeshData(vertices, uvs, lists, 0, k, false);
        chain[1].GenerateExtremityMeshData(vertices, uvs, lists, 0, k, true);

        const std::vector<int>& t = lists[0].triangles;
        for (int end = 0; end < 2; ++end) {
            const LineMeshPosition& p = chain[static_cast<size_t>(end)];
            // A cap looks away from the line: against the forward axis at the start and along it
            // at the end.
            const Vector3 facing = (p.rotation * Vector3::forward) * (end ? 1.0f : -1.0f);
            float area = 0;
            for (int slot = end * (k - 2); slot < (end + 1) * (k - 2); ++slot) {
                const size_t at = static_cast<size_t>(slot) * 3;
                for (int q = 0; q < 3; ++q) {
                    // The indices must stay within the vertices of their own cap; for a square the
                    // end cap may use 4 to 7.
                    EXPECT_GE(t[at + q], end * k);
                    EXPECT_LT(t[at + q], (end + 1) * k);
                }
                const Vector3& a = vertices[static_cast<size_t>(t[at])];
                const Vector3& b = vertices[static_cast<size_t>(t[at + 1])];
                const Vector3& cc = vertices[static_cast<size_t>(t[at + 2])];
                const Vector3 cross = Vector3::Cross(b - a, cc - a);
                // The sign of the cross product shows the winding, so a triangle the wrong way
                // round or without area fails here.
                EXPECT_GT(Vector3::Dot(cross, facing), 0.0f) << "slot " << slot << " faces outwards";
                area += 0.5f * cross.magnitude();
            }
            // Triangles that overlap or leave the outline would make the sum too large, and a gap
            // would make it too small.
            EXPECT_NEAR(area, ClockwiseArea(c.shape), 1e-4f)
                << (end ? "end" : "start") << " cap covers the shape";
            for (int i = 0; i < k; ++i) {
                EXPECT_LT(
                    MaxDiff(vertices[static_cast<size_t>(end * k + i)], p.shape3D[static_cast<size_t>(i)]),
                    1e-6f);
                EXPECT_EQ(uvs[static_cast<size_t>(end * k + i)], Vector2::zero);
            }
        }
    }
}

TEST(LineMeshControlPoint, CounterClockwiseShapeFindsNoEarAndLeavesTheSlots) {
    std::vector<Vector2> ccw = Square();
    std::reverse(ccw.begin(), ccw.end());
    LineMeshPosition p = MakePoint({0, 0, 0}, ccw);
    p.RefreshPosition(nullptr, nullptr, true);
    std::vector<Vector3> vertices(8);
    std::vector<Vector2> uvs(8);
    // Filled with 5, a value that neither a triangulation nor a clearing pass would leave in all
    // twelve places.
    std::vector<SubTriangles> lists(1, SubTriangles(std::vector<int>(12, 5)));
    p.GenerateExtremityMeshData(vertices, uvs, lists, 0, 4, false);
    // Turned the other way, no corner qualifies for cutting, and the call must end without writing
    // anything.
    EXPECT_EQ(lists[0].triangles, std::vector<int>(12, 5));
}

TEST(LineMeshControlPoint, CapUVsSpanTheShapeBoundsMirroredAtTheEnd) {
    LineMeshPosition p = MakePoint({0, 0, 0}, {{-1, -0.5f}, {-1, 0.5f}, {1, 0.5f}, {1, -0.5f}});
    p.extremityUVsOffset = Vector2{0.5f, 0.25f};
    // A tiling of 0 taken literally would squeeze v to a single value over the whole cap.
    p.extremityUVsTilling = Vector2{2, 0};  // a zero component counts as 1
    std::vector<Vector2> uvs(8);
    p.RefreshExtremityUVs(uvs, false);
    p.RefreshExtremityUVs(uvs, true);
    // A corner is first placed between 0 and 1 within the bounds, then tiled and offset: (1, 0.5)
    // is (1, 1), giving 1 * 2 + 0.5 = 2.5 and 1 * 1 + 0.25 = 1.25. At the end both axes are
    // mirrored first, so the same corner gives (0.5, 0.25).
    const Vector2 start[] = {{0.5f, 0.25f}, {0.5f, 1.25f}, {2.5f, 1.25f}, {2.5f, 0.25f}};
    const Vector2 end[] = {{2.5f, 1.25f}, {2.5f, 0.25f}, {0.5f, 0.25f}, {0.5f, 1.25f}};
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(uvs[i], start[i]) << i;
        // The coordinates of the end cap follow those of the start, so they begin at the number of
        // corners, here 4.
        EXPECT_EQ(uvs[4 + i], end[i]) << i;
    }
}

TEST(LineMeshControlPoint, ReplaceTriangleWritesOneSlotEitherWayRound) {
    std::vector<int> t(6, 0);
    // Slot numbers count triangles, so slot 1 covers entries 3 to 5.
    LineMeshPosition::ReplaceTriangle(t, 1, 1, 2, 3, false);
    EXPECT_EQ(t, (std::vector<int>{0, 0, 0, 1, 2, 3}));
    // The last argument reverses the winding by writing the corners backwards, so 1, 2, 3 is
    // stored as 3, 2, 1.
    LineMeshPosition::ReplaceTriangle(t, 0, 1, 2, 3, true);
    EXPECT_EQ(t, (std::vector<int>{3, 2, 1, 1, 2, 3}));
    // Slot 2 would begin at entry 6 of a list of six, and slot -1 before its start; neither may
    // write or make the list grow.
    LineMeshPosition::ReplaceTriangle(t, 2, 7, 7, 7, false);
    LineMeshPosition::ReplaceTriangle(t, -1, 7, 7, 7, false);
    EXPECT_EQ(t, (std::vector<int>{3, 2, 1, 1, 2, 3})) << "slots outside the list are left alone";
}

}  // namespace
}  // namespace linemeshtest
