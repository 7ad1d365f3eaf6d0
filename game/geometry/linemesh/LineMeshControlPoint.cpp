// One control point of a line mesh: its frame, its placed cross-section and its faces.
//
// Frames are carried along the line: each point starts from its predecessor's rotation and turns
// by the smallest rotation onto the incoming direction, then onto the bisector of the incoming
// and outgoing directions, so no spin about the line is ever introduced; the twist is then added
// as the increment over the predecessor's twist. The cross-section lies in the bisector plane and
// is widened by 1 / sin(half the bend) across the bend axis (the mitre), capped by maxStretching.
//
// A reversal of direction (a 180-degree turn on the point) has no bisector and no bend axis. It is
// taken as a fold about the frame's x axis, as paper folds: the frame turns a quarter turn about x
// (so the next frame comes out folded over, upside down) and the cross-section is pinched onto the
// fold line (a mitre factor of 0 across x). The faces on both sides then close onto that line
// facing outwards; any cross-section with an extent across the fold would lie along the line and
// turn the faces on one side inside out, and the smallest turn the engine picks for a reversal
// would join the cross-sections on either side crosswise.
//
// Faces: face i joins shape edge i of this point to the same edge of the next point. Slots are
// shared with the neighbouring face of the ring (equal non-zero smooth groups), with the previous
// point's face (smooth connection) or with the next point's already generated face; otherwise a
// new vertex is appended. Removed triangles are zeroed, never deleted; a full regeneration of the
// renderer's buffers reclaims the space.
#include "game/geometry/linemesh/LineMeshControlPoint.h"

#include "engine/assets/Visitor.h"
#include "game/geometry/linemesh/LineMeshLanes.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

using engine::Mathf;
using engine::Quaternion;
using engine::Vector2;
using engine::Vector3;

namespace {

/// Below this length a direction counts as none.
constexpr float kDirectionEpsilon = 1e-5f;
/// Below this squared length a look offset or a bend axis counts as none.
constexpr float kSquaredEpsilon = 1e-10f;

/// `q` scaled to unit length (identity for a zero quaternion).
Quaternion Unit(const Quaternion& q) {
    const float n2 = q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w;
    if (!(n2 > 0.0f)) return Quaternion::identity;
    const float k = 1.0f / std::sqrt(n2);
    return {q.x * k, q.y * k, q.z * k, q.w * k};
}

/// The smallest turn of the frame that points its forward axis along d; no change for a zero d.
/// Worked in world space: the half-way quaternion from the frame's forward axis to d, applied
/// before the frame (the same turn as the local one, without inverting the frame).
Quaternion TurnTo(const Quaternion& rotation, const Vector3& d) {
    const float d2 = d.sqrMagnitude();
    if (d2 == 0.0f) return rotation;
    const Quaternion& q = rotation;
    const Vector3 f{2.0f * (q.x * q.z + q.w * q.y), 2.0f * (q.y * q.z - q.w * q.x),
                    1.0f - 2.0f * (q.x * q.x + q.y * q.y)};
    const Vector3 to = d * (1.0f / std::sqrt(d2));
    const float fLength = f.magnitude();
    const float dot = Vector3::Dot(f, to);
    if (!(fLength > 0.0f) || dot < -(1.0f - 1e-6f) * fLength) {
        // (Nearly) opposite: the half turn the engine picks in the frame's own axes.
        const Vector3 local = Quaternion::Inverse(rotation) * d;
        return (rotation * Quaternion::FromToRotation(Vector3::forward, local)).normalized();
    }
    const Vector3 c = Vector3::Cross(f, to);
    const Quaternion turn{c.x, c.y, c.z, fLength + dot};
    return Unit(turn * rotation);
}

template <typename T>
void Write(std::vector<T>& buffer, int index, const T& value) {
    if (index >= 0 && static_cast<size_t>(index) < buffer.size()) buffer[static_cast<size_t>(index)] = value;
}

bool SlotInside(int index, size_t count) {
    return index >= 0 && static_cast<size_t>(index) < count;
}

}  // namespace

void LineMeshPosition::FaceVerticesIDs::Reflect(engine::Visitor& v) {
    v.Field("completed", completed);
    v.Field("indexA", indexA);
    v.Field("indexB", indexB);
    v.Field("indexC", indexC);
    v.Field("indexD", indexD);
}

void LineMeshPosition::Reflect(engine::Visitor& v) {
    v.Field("manualRotation", manualRotation);
    v.Field("manualScale", manualScale);
    v.Field("manualTwist", manualTwist);
    v.Field("manualShape", manualShape);
    v.Field("manualSmoothing", manualSmoothing);
    v.Field("manualMaterial", manualMaterial);
    v.Field("position", position);
    v.Field("rotation", rotation);
    v.Field("maxStretching", maxStretching);
    v.Field("scale", scale);
    v.Field("shape2D", shape2D);
    v.Field("shape3D", shape3D);
    v.Field("twist", twist);
    v.Field("smoothGroup", smoothGroup);
    v.Field("loopSmoothing", loopSmoothing);
    v.Field("smoothConnections", smoothConnections);
    v.Field("materialIDs", materialIDs);
    v.Field("extremityUVsOffset", extremityUVsOffset);
    v.Field("lenght", lenght);
    v.Field("distanceOnLine", distanceOnLine);
    v.Field("created", created);
    v.Field("UVsOptions", UVsOptions);
    v.Field("extremityUVsTilling", extremityUVsTilling);
    v.Field("facesVerticesIDs", facesVerticesIDs);
    v.Field("trianglesIDs", trianglesIDs);
    v.Field("first", first);
    v.Field("isLast", isLast);
    v.Field("stretch", stretch);
    v.Field("appliedTwist", appliedTwist);
}

int LineMeshPosition::MaterialOf(int face) const {
    if (face < 0 || static_cast<size_t>(face) >= materialIDs.size()) return 0;
    const int m = materialIDs[static_cast<size_t>(face)];
    return m > 0 ? m : 0;
}

int LineMeshPosition::SmoothGroupOf(int face) const {
    if (face < 0 || static_cast<size_t>(face) >= smoothGroup.size()) return 0;
    return smoothGroup[static_cast<size_t>(face)];
}

void LineMeshPosition::RefreshPosition(const LineMeshPosition* previousPoint,
                                       const LineMeshPosition* nextPoint, bool isFirst) {
    Bend bend = MeasureBend(previousPoint, nextPoint);
    TurnFrame(previousPoint, nextPoint, isFirst, bend);
    PlaceCrossSection(bend);
}

namespace {

/// Floats of a bend in lanes: dirPrev, dirNext, bisector, bendCross (three each), then
/// inverseBendCross2, lenght, mitre and settle (four).
constexpr size_t kBendFloats = 19;
/// Points whose bends are measured side by side.
constexpr size_t kBendLanes = 8;

/// A bend from the offsets to the previous and the next point (zero for a missing neighbour) and
/// the cap on the mitre, into out[0], out[step], ... in the order of kBendFloats. Straight-line
/// code with selects, shared by MeasureBend and MeasureBends so that both give the same bits.
/// Reciprocals are taken two or three at a time from one division: 1 / a = b c / (a b c).
inline void BendOf(float tpx, float tpy, float tpz, float tnx, float tny, float tnz, float maxStretching,
                   float* out, size_t step) {
    const float prevLength = std::sqrt(tpx * tpx + tpy * tpy + tpz * tpz);
    const float nextLength = std::sqrt(tnx * tnx + tny * tny + tnz * tnz);
    const bool hasPrev = prevLength > kDirectionEpsilon, hasNext = nextLength > kDirectionEpsilon;
    const float lp = hasPrev ? prevLength : 1.0f, ln = hasNext ? nextLength : 1.0f;
    const float r1 = 1.0f / (lp * ln);
    const float kp = ln * r1, kn = lp * r1;
    const float px = hasPrev ? tpx * kp : 0.0f, py = hasPrev ? tpy * kp : 0.0f,
                pz = hasPrev ? tpz * kp : 0.0f;
    const float nx = hasNext ? tnx * kn : 0.0f, ny = hasNext ? tny * kn : 0.0f,
                nz = hasNext ? tnz * kn : 0.0f;

    const float sx = px + nx, sy = py + ny, sz = pz + nz;
    const float sumLength = std::sqrt(sx * sx + sy * sy + sz * sz);
    const float cx = py * nz - pz * ny, cy = pz * nx - px * nz, cz = px * ny - py * nx;
    const float cross2 = cx * cx + cy * cy + cz * cz;
    // 1 / sin(half the angle between the two sides), from its cosine (a missing side counts as no
    // angle, the widest mitre).
    const float dot = (-px) * nx + (-py) * ny + (-pz) * nz;
    const float cosine = hasPrev && hasNext ? (dot < -1.0f ? -1.0f : (1.0f < dot ? 1.0f : dot)) : 1.0f;
    const float halfSine = std::sqrt(0.5f * (1.0f - cosine));
    const bool hasSum = sumLength > kDirectionEpsilon, hasBend = cross2 > kSquaredEpsilon;
    const bool bent = halfSine > 0.0f;
    const float ls = hasSum ? sumLength : 1.0f, lc = hasBend ? cross2 : 1.0f, lh = bent ? halfSine : 1.0f;
    const float r2 = 1.0f / (ls * lc * lh);
    const float kb = lc * lh * r2;
    const float bx = hasSum ? sx * kb : 0.0f, by = hasSum ? sy * kb : 0.0f, bz = hasSum ? sz * kb : 0.0f;
    const float mitre = bent ? ls * lc * r2 : Mathf::Infinity;
    const bool settles = hasPrev && hasSum;
    const float tx = py * bz - pz * by, ty = pz * bx - px * bz, tz = px * by - py * bx;

    out[0] = px, out[step] = py, out[2 * step] = pz;
    out[3 * step] = nx, out[4 * step] = ny, out[5 * step] = nz;
    out[6 * step] = bx, out[7 * step] = by, out[8 * step] = bz;
    out[9 * step] = hasBend ? cx : 0.0f, out[10 * step] = hasBend ? cy : 0.0f,
            out[11 * step] = hasBend ? cz : 0.0f;
    out[12 * step] = hasBend ? ls * lh * r2 : 0.0f;
    out[13 * step] = prevLength;
    out[14 * step] = mitre >= 1.0f ? (mitre < maxStretching ? mitre : maxStretching) : 1.0f;
    out[15 * step] = settles ? tx : 0.0f, out[16 * step] = settles ? ty : 0.0f,
             out[17 * step] = settles ? tz : 0.0f;
    out[18 * step] = settles ? 1.0f + (px * bx + py * by + pz * bz) : 1.0f;
}

/// The bend written by BendOf with the given step.
LineMeshPosition::Bend ReadBend(const float* in, size_t step) {
    LineMeshPosition::Bend bend;
    bend.dirPrev = Vector3{in[0], in[step], in[2 * step]};
    bend.dirNext = Vector3{in[3 * step], in[4 * step], in[5 * step]};
    bend.bisector = Vector3{in[6 * step], in[7 * step], in[8 * step]};
    bend.bendCross = Vector3{in[9 * step], in[10 * step], in[11 * step]};
    bend.inverseBendCross2 = in[12 * step];
    bend.lenght = in[13 * step];
    bend.mitre = in[14 * step];
    bend.settle = Quaternion{in[15 * step], in[16 * step], in[17 * step], in[18 * step]};
    return bend;
}

/// BendOf over blocks of kBendLanes points: in, per block, seven lanes (the offsets to the
/// previous and next points and the mitre cap); out, per block, the bends' lanes.
PC_LANE_LOOP void BendLanes(size_t blocks, const float* __restrict in, float* __restrict out) {
    constexpr size_t L = kBendLanes;
    for (size_t block = 0; block < blocks; ++block) {
        const float* i = in + block * 7 * L;
        float* o = out + block * kBendFloats * L;
        for (size_t j = 0; j < L; ++j)
            BendOf(i[j], i[L + j], i[2 * L + j], i[3 * L + j], i[4 * L + j], i[5 * L + j], i[6 * L + j],
                   o + j, L);
    }
}

}  // namespace

LineMeshPosition::Bend LineMeshPosition::MeasureBend(const LineMeshPosition* previousPoint,
                                                     const LineMeshPosition* nextPoint) const {
    const Vector3 toPrev = previousPoint ? position - previousPoint->position : Vector3::zero;
    const Vector3 toNext = nextPoint ? nextPoint->position - position : Vector3::zero;
    float lanes[kBendFloats];
    BendOf(toPrev.x, toPrev.y, toPrev.z, toNext.x, toNext.y, toNext.z, maxStretching, lanes, 1);
    return ReadBend(lanes, 1);
}

void LineMeshPosition::MeasureBends(size_t count, const LineMeshPosition* const* points,
                                    const LineMeshPosition* const* previous,
                                    const LineMeshPosition* const* next, Bend* bends,
                                    std::vector<float>& scratch) {
    constexpr size_t L = kBendLanes;
    const size_t blocks = (count + L - 1) / L;
    if (scratch.size() < blocks * (7 + kBendFloats) * L) scratch.resize(blocks * (7 + kBendFloats) * L);
    float* const in = scratch.data();
    float* const out = in + blocks * 7 * L;
    std::fill(in, in + blocks * 7 * L, 0.0f);
    for (size_t k = 0; k < count; ++k) {
        const LineMeshPosition& p = *points[k];
        const Vector3 toPrev = previous[k] ? p.position - previous[k]->position : Vector3::zero;
        const Vector3 toNext = next[k] ? next[k]->position - p.position : Vector3::zero;
        float* i = in + (k / L) * 7 * L + k % L;
        i[0] = toPrev.x, i[L] = toPrev.y, i[2 * L] = toPrev.z;
        i[3 * L] = toNext.x, i[4 * L] = toNext.y, i[5 * L] = toNext.z;
        i[6 * L] = p.maxStretching;
    }
    BendLanes(blocks, in, out);
    for (size_t k = 0; k < count; ++k)
        bends[k] = ReadBend(out + (k / L) * kBendFloats * L + k % L, L);
}

namespace {

/// Floats of a carry turn in lanes: the previous forward axis, dirPrev and settle in; the unit turn
/// (x, y, z, w) and the dot of the forward axis with dirPrev out.
constexpr size_t kCarryIn = 10;
constexpr size_t kCarryOut = 5;

/// The turn of a frame with forward axis f onto the incoming direction d (the half-way
/// quaternion), then by the bend's settle turn s onto the bisector, scaled to unit length (identity
/// for a zero product), into out[0], out[step], ...; then f . d. Straight-line code with selects,
/// shared by CarryFrame and CarryTurns so that both give the same bits.
inline void CarryTurnOf(float fx, float fy, float fz, float dx, float dy, float dz, float sx, float sy,
                        float sz, float sw, float* out, size_t step) {
    const float dot = fx * dx + fy * dy + fz * dz;
    const float bx = fy * dz - fz * dy, by = fz * dx - fx * dz, bz = fx * dy - fy * dx, bw = 1.0f + dot;
    // settle * b, as Quaternion's product.
    const float tx = sw * bx + sx * bw + sy * bz - sz * by;
    const float ty = sw * by + sy * bw + sz * bx - sx * bz;
    const float tz = sw * bz + sz * bw + sx * by - sy * bx;
    const float tw = sw * bw - sx * bx - sy * by - sz * bz;
    const float n2 = tx * tx + ty * ty + tz * tz + tw * tw;
    const bool some = n2 > 0.0f;
    const float k = 1.0f / std::sqrt(some ? n2 : 1.0f);
    out[0] = some ? tx * k : 0.0f;
    out[step] = some ? ty * k : 0.0f;
    out[2 * step] = some ? tz * k : 0.0f;
    out[3 * step] = some ? tw * k : 1.0f;
    out[4 * step] = dot;
}

/// CarryTurnOf over blocks of kBendLanes bends.
PC_LANE_LOOP void CarryLanes(size_t blocks, const float* __restrict in, float* __restrict out) {
    constexpr size_t L = kBendLanes;
    for (size_t block = 0; block < blocks; ++block) {
        const float* i = in + block * kCarryIn * L;
        float* o = out + block * kCarryOut * L;
        for (size_t j = 0; j < L; ++j)
            CarryTurnOf(i[j], i[L + j], i[2 * L + j], i[3 * L + j], i[4 * L + j], i[5 * L + j], i[6 * L + j],
                        i[7 * L + j], i[8 * L + j], i[9 * L + j], o + j, L);
    }
}

/// The frame that follows `previous` onto an inner point's bisector: the smallest turn of its
/// forward axis onto the incoming direction, then the bend's settle turn onto the bisector. The
/// forward axis is `previousForward` when the caller knows it (the previous frame was carried
/// onto its own bisector just before), so that the combined turn does not wait for the previous
/// frame; the turn is normalised on its own and the product brought back to unit length by one
/// Newton step, which leaves only the product and one scaling waiting on it. False (nothing written) where
/// the two turns have to be taken one by one: a frame that is not of unit length, a missing direction, or an
/// incoming direction (nearly) opposite the frame's forward axis.
bool CarryFrame(const Quaternion& previous, const Vector3* previousForward,
                const LineMeshPosition::Bend& bend, Quaternion& rotation) {
    if (bend.dirPrev.sqrMagnitude() == 0.0f || bend.bisector.sqrMagnitude() == 0.0f) return false;
    const Quaternion& q = previous;
    const float n2 = q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w;
    if (!(std::fabs(n2 - 1.0f) < 1e-4f)) return false;
    const Vector3 f = previousForward
                          ? *previousForward
                          : Vector3{2.0f * (q.x * q.z + q.w * q.y), 2.0f * (q.y * q.z - q.w * q.x),
                                    1.0f - 2.0f * (q.x * q.x + q.y * q.y)};
    // The turn was worked out ahead for this forward axis, or is worked out here the same way.
    const bool known =
        bend.carryKnown && f.x == bend.carryFrom.x && f.y == bend.carryFrom.y && f.z == bend.carryFrom.z;
    float worked[kCarryOut];
    if (!known)
        CarryTurnOf(f.x, f.y, f.z, bend.dirPrev.x, bend.dirPrev.y, bend.dirPrev.z, bend.settle.x,
                    bend.settle.y, bend.settle.z, bend.settle.w, worked, 1);
    const float dot = known ? bend.carryDot : worked[4];
    if (!(dot > -(1.0f - 1e-6f))) return false;
    const Quaternion turn = known ? bend.carry : Quaternion{worked[0], worked[1], worked[2], worked[3]};
    // The turn is of unit length, so the product is as long as the previous frame: its Newton
    // step is taken from the previous frame's length, side by side with the product.
    const Quaternion r = turn * q;
    const float k = 1.5f - 0.5f * n2;
    rotation = Quaternion{r.x * k, r.y * k, r.z * k, r.w * k};
    return true;
}

}  // namespace

void LineMeshPosition::CarryTurns(size_t count, Bend* bends, std::vector<float>& scratch) {
    constexpr size_t L = kBendLanes;
    if (count < 2) return;
    // Bend k + 1 follows bend k: lane k holds the pair.
    const size_t pairs = count - 1;
    const size_t blocks = (pairs + L - 1) / L;
    if (scratch.size() < blocks * (kCarryIn + kCarryOut) * L)
        scratch.resize(blocks * (kCarryIn + kCarryOut) * L);
    float* const in = scratch.data();
    float* const out = in + blocks * kCarryIn * L;
    std::fill(in + (blocks - 1) * kCarryIn * L, in + blocks * kCarryIn * L, 0.0f);
    for (size_t k = 0; k < pairs; ++k) {
        const Vector3& f = bends[k].bisector;
        const Bend& b = bends[k + 1];
        float* i = in + (k / L) * kCarryIn * L + k % L;
        i[0] = f.x, i[L] = f.y, i[2 * L] = f.z;
        i[3 * L] = b.dirPrev.x, i[4 * L] = b.dirPrev.y, i[5 * L] = b.dirPrev.z;
        i[6 * L] = b.settle.x, i[7 * L] = b.settle.y, i[8 * L] = b.settle.z, i[9 * L] = b.settle.w;
    }
    CarryLanes(blocks, in, out);
    for (size_t k = 0; k < pairs; ++k) {
        const float* o = out + (k / L) * kCarryOut * L + k % L;
        Bend& b = bends[k + 1];
        b.carryKnown = true;
        b.carryFrom = bends[k].bisector;
        b.carry = Quaternion{o[0], o[L], o[2 * L], o[3 * L]};
        b.carryDot = o[4 * L];
    }
}

bool LineMeshPosition::TurnFrame(const LineMeshPosition* previousPoint, const LineMeshPosition* nextPoint,
                                 bool isFirst, Bend& bend, const Vector3* previousForward) {
    first = isFirst;
    lenght = previousPoint ? bend.lenght : 0.0f;
    distanceOnLine = first ? 0.0f : (previousPoint ? previousPoint->distanceOnLine : 0.0f) + lenght;
    if (manualRotation) return false;

    // Whether the frame was rebuilt from scratch (from the next point or the previous frame);
    // otherwise it still holds the twist applied last time.
    bool rebuilt = false;
    bool carried = false;
    auto lookAtNext = [&]() {
        const Vector3 offset = nextPoint->position - position;
        if (offset.sqrMagnitude() >= kSquaredEpsilon) {
            rotation = Quaternion::LookRotation(offset, Vector3::up);
            rebuilt = true;
        }
    };

    if (!previousPoint && nextPoint) {
        lookAtNext();
    } else if (previousPoint && !nextPoint) {
        rotation = TurnTo(previousPoint->rotation, bend.dirPrev);
        rebuilt = true;
    } else if (previousPoint && nextPoint) {
        const bool reversal = bend.bisector.sqrMagnitude() == 0.0f && bend.dirPrev.sqrMagnitude() > 0.0f &&
                              bend.dirNext.sqrMagnitude() > 0.0f;
        if (!first && !reversal && CarryFrame(previousPoint->rotation, previousForward, bend, rotation)) {
            rebuilt = carried = true;
        } else {
            if (first) {
                lookAtNext();
            } else {
                rotation = previousPoint->rotation;
                rebuilt = true;
            }
            rotation = TurnTo(rotation, bend.dirPrev);
            if (reversal) {
                // A fold about the frame's x axis (see the note at the top).
                bend.bendCross = rotation * Vector3::right;
                bend.inverseBendCross2 = 1.0f;
                bend.bisector = rotation * Vector3::down;
            }
            rotation = TurnTo(rotation, bend.bisector);
        }
        stretch = reversal ? 0.0f : bend.mitre;
    }

    // Twist: the increment over the previous point's twist, so the frame carries the whole.
    const float t0 = (first || !previousPoint) ? 0.0f : previousPoint->twist;
    const float increment = twist - t0;
    const float alreadyIn = rebuilt ? 0.0f : appliedTwist;
    const float turn = increment - alreadyIn;
    if (turn != 0.0f) rotation = Unit(rotation * Quaternion::AngleAxis(turn, Vector3::forward));
    appliedTwist = increment;
    return carried;
}

namespace {

/// Floats of a frame placement in lanes: the rotation (x, y, z, w), the mitre factor, the bend's
/// unnormalised axis and 1 / its squared length in; the frame's x and y axes, widened, out.
constexpr size_t kPlaceIn = 9;
constexpr size_t kPlaceOut = 6;

/// The frame's x and y axes (the rotation of a point of the frame's plane, written out), widened
/// across the bend axis b: widening scales what lies across it, d -> s d + (1 - s) b (b . d),
/// which is linear, so it is applied to the two axes rather than to every point. Into out[0],
/// out[step], ... (x axis, then y axis). Straight-line code with selects, shared by
/// PlaceCrossSection and PlaceCrossSections so that both give the same bits.
inline void AxesOf(float qx, float qy, float qz, float qw, float stretch, float cx, float cy, float cz,
                   float inverseCross2, float* out, size_t step) {
    const float x2 = qx * 2.0f, y2 = qy * 2.0f, z2 = qz * 2.0f;
    const float xx = qx * x2, yy = qy * y2, zz = qz * z2;
    const float xy = qx * y2, xz = qx * z2, yz = qy * z2;
    const float wx = qw * x2, wy = qw * y2, wz = qw * z2;
    const float ax = 1.0f - (yy + zz), ay = xy + wz, az = xz - wy;
    const float bx = xy - wz, by = 1.0f - (xx + zz), bz = yz + wx;
    // (|s| < infinity: a finite factor.)
    const bool widen = inverseCross2 > 0.0f && std::fabs(stretch) < Mathf::Infinity;
    const float k = (1.0f - stretch) * inverseCross2;
    const float ka = k * (cx * ax + cy * ay + cz * az), kb = k * (cx * bx + cy * by + cz * bz);
    out[0] = widen ? ax * stretch + cx * ka : ax;
    out[step] = widen ? ay * stretch + cy * ka : ay;
    out[2 * step] = widen ? az * stretch + cz * ka : az;
    out[3 * step] = widen ? bx * stretch + cx * kb : bx;
    out[4 * step] = widen ? by * stretch + cy * kb : by;
    out[5 * step] = widen ? bz * stretch + cz * kb : bz;
}

/// AxesOf over blocks of kBendLanes points.
PC_LANE_LOOP void AxesLanes(size_t blocks, const float* __restrict in, float* __restrict out) {
    constexpr size_t L = kBendLanes;
    for (size_t block = 0; block < blocks; ++block) {
        const float* i = in + block * kPlaceIn * L;
        float* o = out + block * kPlaceOut * L;
        for (size_t j = 0; j < L; ++j)
            AxesOf(i[j], i[L + j], i[2 * L + j], i[3 * L + j], i[4 * L + j], i[5 * L + j], i[6 * L + j],
                   i[7 * L + j], i[8 * L + j], o + j, L);
    }
}

}  // namespace

void LineMeshPosition::PlaceCrossSection(const Bend& bend) {
    float axes[kPlaceOut];
    AxesOf(rotation.x, rotation.y, rotation.z, rotation.w, stretch, bend.bendCross.x, bend.bendCross.y,
           bend.bendCross.z, bend.inverseBendCross2, axes, 1);
    PlaceRing(Vector3{axes[0], axes[1], axes[2]}, Vector3{axes[3], axes[4], axes[5]});
}

void LineMeshPosition::PlaceRing(const Vector3& axisX, const Vector3& axisY) {
    const size_t n = shape2D.size();
    shape3D.resize(n);
    for (size_t i = 0; i < n; ++i) {
        const float sx = scale.x * shape2D[i].x, sy = scale.y * shape2D[i].y;
        shape3D[i] =
            Vector3{position.x + axisX.x * sx + axisY.x * sy, position.y + axisX.y * sx + axisY.y * sy,
                    position.z + axisX.z * sx + axisY.z * sy};
    }
}

void LineMeshPosition::PlaceCrossSections(size_t count, LineMeshPosition* const* points, const Bend* bends,
                                          std::vector<float>& scratch) {
    constexpr size_t L = kBendLanes;
    const size_t blocks = (count + L - 1) / L;
    if (scratch.size() < blocks * (kPlaceIn + kPlaceOut) * L)
        scratch.resize(blocks * (kPlaceIn + kPlaceOut) * L);
    float* const in = scratch.data();
    float* const out = in + blocks * kPlaceIn * L;
    std::fill(in, in + blocks * kPlaceIn * L, 0.0f);
    for (size_t k = 0; k < count; ++k) {
        const LineMeshPosition& p = *points[k];
        const Bend& b = bends[k];
        float* i = in + (k / L) * kPlaceIn * L + k % L;
        i[0] = p.rotation.x, i[L] = p.rotation.y, i[2 * L] = p.rotation.z, i[3 * L] = p.rotation.w;
        i[4 * L] = p.stretch;
        i[5 * L] = b.bendCross.x, i[6 * L] = b.bendCross.y, i[7 * L] = b.bendCross.z;
        i[8 * L] = b.inverseBendCross2;
    }
    AxesLanes(blocks, in, out);
    for (size_t k = 0; k < count; ++k) {
        const float* o = out + (k / L) * kPlaceOut * L + k % L;
        points[k]->PlaceRing(Vector3{o[0], o[L], o[2 * L]}, Vector3{o[3 * L], o[4 * L], o[5 * L]});
    }
}

void LineMeshPosition::GenerateMeshData(const LineMeshPosition* previousPosition,
                                        const LineMeshPosition* nextPosition, std::vector<Vector3>& vertices,
                                        std::vector<Vector2>& UVs) {
    const int n = static_cast<int>(shape3D.size());
    facesVerticesIDs.assign(static_cast<size_t>(n), FaceVerticesIDs{});
    isLast = nextPosition == nullptr;
    if (!nextPosition) return;

    auto newSlot = [&]() {
        vertices.push_back(Vector3::zero);
        UVs.push_back(Vector2::zero);
        created = true;
        return static_cast<int>(vertices.size()) - 1;
    };
    const size_t vertexCount = vertices.size();
    const bool nextGenerated = nextPosition->isGenerated(vertices);

    for (int i = 0; i < n; ++i) {
        const size_t at = static_cast<size_t>(i);
        FaceVerticesIDs face;
        const FaceVerticesIDs* prevFace = i >= 1 ? &facesVerticesIDs[at - 1] : nullptr;
        const FaceVerticesIDs* nextFace = (i == n - 1 && i >= 1) ? &facesVerticesIDs[0] : nullptr;
        const int group = SmoothGroupOf(i);

        const bool ringBefore = prevFace && group != 0 && group == SmoothGroupOf(i - 1);
        const bool ringAfter = nextFace && group != 0 && group == SmoothGroupOf(0) && loopSmoothing;

        const FaceVerticesIDs* prevPointFace = nullptr;
        if (previousPosition && at < smoothConnections.size() && smoothConnections[at] &&
            at < previousPosition->facesVerticesIDs.size()) {
            const FaceVerticesIDs& f = previousPosition->facesVerticesIDs[at];
            if (f.completed && SlotInside(f.indexC, vertexCount) && SlotInside(f.indexD, vertexCount))
                prevPointFace = &f;
        }
        const FaceVerticesIDs* nextPointFace = nullptr;
        if (nextGenerated && nextPosition->smoothConnections.size() == static_cast<size_t>(n) &&
            nextPosition->smoothConnections[at] && at < nextPosition->facesVerticesIDs.size())
            nextPointFace = &nextPosition->facesVerticesIDs[at];

        face.indexA = ringBefore ? prevFace->indexB : prevPointFace ? prevPointFace->indexC : newSlot();
        face.indexB = ringAfter ? nextFace->indexA : prevPointFace ? prevPointFace->indexD : newSlot();
        face.indexC = ringBefore ? prevFace->indexD : nextPointFace ? nextPointFace->indexA : newSlot();
        face.indexD = ringAfter ? nextFace->indexC : nextPointFace ? nextPointFace->indexB : newSlot();
        face.completed = true;
        facesVerticesIDs[at] = face;
    }
}

bool LineMeshPosition::isGenerated(const std::vector<Vector3>& vertices) const {
    if (facesVerticesIDs.empty()) return false;
    const size_t count = vertices.size();
    for (const FaceVerticesIDs& f : facesVerticesIDs) {
        if (!f.completed) return false;
        if (!SlotInside(f.indexA, count) || !SlotInside(f.indexB, count) || !SlotInside(f.indexC, count) ||
            !SlotInside(f.indexD, count))
            return false;
    }
    return true;
}

void LineMeshPosition::RefreshVertices(const LineMeshPosition* nextPosition,
                                       std::vector<Vector3>& vertices) const {
    if (facesVerticesIDs.empty() || !nextPosition) return;
    const size_t n = shape3D.size();
    const std::vector<Vector3>& nextRing = nextPosition->shape3D;
    for (size_t i = 0; i < n && i < facesVerticesIDs.size(); ++i) {
        const FaceVerticesIDs& f = facesVerticesIDs[i];
        if (!f.completed) continue;
        const size_t j = i + 1 < n ? i + 1 : 0;
        Write(vertices, f.indexA, shape3D[i]);
        Write(vertices, f.indexB, shape3D[j]);
        if (i < nextRing.size()) Write(vertices, f.indexC, nextRing[i]);
        if (j < nextRing.size()) Write(vertices, f.indexD, nextRing[j]);
    }
}

void LineMeshPosition::RefreshUVsCoords(const LineMeshPosition* nextPosition,
                                        std::vector<Vector2>& uvs) const {
    if (facesVerticesIDs.empty()) return;
    const int n = static_cast<int>(shape3D.size());
    if (n == 0) return;
    // Indices here stay within [-1, 2n), so one step folds them onto the ring.
    auto wrap = [n](int i) { return i < 0 ? i + n : (i >= n ? i - n : i); };

    // Edge lengths of the cross-section: on the stack for the usual small shapes.
    constexpr int kInline = 16;
    float inlineEdges[kInline];
    std::vector<float> heapEdges;
    if (n > kInline) heapEdges.resize(static_cast<size_t>(n));
    float* const edge = n > kInline ? heapEdges.data() : inlineEdges;
    for (int k = 0; k < n; ++k)
        edge[k] =
            Vector3::Distance(shape3D[static_cast<size_t>(k)], shape3D[static_cast<size_t>(wrap(k + 1))]);

    const float vNear = distanceOnLine;
    const float vFar = distanceOnLine + (nextPosition ? nextPosition->lenght : 0.0f);

    // The first face of the run that holds face 0.
    int s = 0;
    int steps = 0;
    while (steps < n && MaterialOf(s) == MaterialOf(wrap(s - 1))) {
        s = wrap(s - 1);
        ++steps;
    }
    if (steps >= n) s = 0;

    int previousMaterial = 0;
    float runLength = 0.0f;
    float inverseRun = 0.0f;
    float runSum = 0.0f;
    int runCount = 0;
    int runIndex = 0;
    for (int j = 0; j < n; ++j) {
        const int f = wrap(s + j);
        const int m = MaterialOf(f);
        if (j == 0 || m != previousMaterial) {
            runLength = 0.0f;
            runCount = 0;
            for (int k = f, c = 0; c < n && MaterialOf(k) == m; k = wrap(k + 1), ++c) {
                runLength += edge[k];
                ++runCount;
            }
            runSum = 0.0f;
            runIndex = 0;
            inverseRun = runLength > 0.0f ? 1.0f / runLength : 0.0f;
        }
        float uStart, uEnd;
        if (runLength > 0.0f) {
            uStart = runSum * inverseRun;
            uEnd = (runSum + edge[f]) * inverseRun;
        } else {
            // A collapsed cross-section: spread u evenly rather than divide by zero.
            uStart = static_cast<float>(runIndex) / static_cast<float>(runCount);
            uEnd = static_cast<float>(runIndex + 1) / static_cast<float>(runCount);
        }
        runSum += edge[f];
        ++runIndex;
        previousMaterial = m;

        float vA = vNear, vC = vFar;
        if (static_cast<size_t>(m) < UVsOptions.size()) {
            const UVsOption& o = UVsOptions[static_cast<size_t>(m)];
            uStart = (uStart + o.offset.x) * o.tilling.x;
            uEnd = (uEnd + o.offset.x) * o.tilling.x;
            vA = (vA + o.offset.y) * o.tilling.y;
            vC = (vC + o.offset.y) * o.tilling.y;
        }
        if (!nextPosition || static_cast<size_t>(f) >= facesVerticesIDs.size()) continue;
        const FaceVerticesIDs& face = facesVerticesIDs[static_cast<size_t>(f)];
        if (!face.completed) continue;
        Write(uvs, face.indexA, Vector2{uStart, vA});
        Write(uvs, face.indexB, Vector2{uEnd, vA});
        Write(uvs, face.indexC, Vector2{uStart, vC});
        Write(uvs, face.indexD, Vector2{uEnd, vC});
    }
}

void LineMeshPosition::RefreshFaces(const LineMeshPosition* nextPosition, std::vector<Vector3>& vertices,
                                    std::vector<Vector2>& uvs) const {
    // The usual case in one pass: a small cross-section with one material all round (so u runs
    // once around from face 0) and every face complete with its slots inside both buffers.
    constexpr size_t kInline = 16;
    const size_t n = shape3D.size();
    bool usual = nextPosition && n > 0 && n <= kInline && facesVerticesIDs.size() >= n &&
                 nextPosition->shape3D.size() >= n;
    const int material = MaterialOf(0);
    const bool oneMaterial = materialIDs.empty();
    // Slots taken as unsigned numbers: a negative one is larger than any count.
    const size_t count = std::min(vertices.size(), uvs.size());
    for (size_t f = 0; f < n && usual; ++f) {
        const FaceVerticesIDs& face = facesVerticesIDs[f];
        const unsigned highest =
            std::max(std::max(static_cast<unsigned>(face.indexA), static_cast<unsigned>(face.indexB)),
                     std::max(static_cast<unsigned>(face.indexC), static_cast<unsigned>(face.indexD)));
        usual =
            face.completed && highest < count && (oneMaterial || MaterialOf(static_cast<int>(f)) == material);
    }
    if (!usual) {
        RefreshVertices(nextPosition, vertices);
        RefreshUVsCoords(nextPosition, uvs);
        return;
    }

    const Vector3* const ring = shape3D.data();
    const Vector3* const nextRing = nextPosition->shape3D.data();
    float edge[kInline];
    float around = 0.0f;
    for (size_t k = 0; k < n; ++k) {
        edge[k] = Vector3::Distance(ring[k], ring[k + 1 < n ? k + 1 : 0]);
        around += edge[k];
    }
    const float inverse = around > 0.0f ? 1.0f / around : 0.0f;
    float tillingU = 1.0f, offsetU = 0.0f;
    float vA = distanceOnLine, vC = distanceOnLine + nextPosition->lenght;
    if (static_cast<size_t>(material) < UVsOptions.size()) {
        const UVsOption& o = UVsOptions[static_cast<size_t>(material)];
        tillingU = o.tilling.x;
        offsetU = o.offset.x;
        vA = (vA + o.offset.y) * o.tilling.y;
        vC = (vC + o.offset.y) * o.tilling.y;
    }
    Vector3* const vertex = vertices.data();
    Vector2* const uv = uvs.data();
    float sum = 0.0f;
    for (size_t f = 0; f < n; ++f) {
        const size_t g = f + 1 < n ? f + 1 : 0;
        const FaceVerticesIDs& face = facesVerticesIDs[f];
        vertex[face.indexA] = ring[f];
        vertex[face.indexB] = ring[g];
        vertex[face.indexC] = nextRing[f];
        vertex[face.indexD] = nextRing[g];
        float uStart, uEnd;
        if (around > 0.0f) {
            uStart = sum * inverse;
            uEnd = (sum + edge[f]) * inverse;
        } else {
            // A collapsed cross-section: spread u evenly rather than divide by zero.
            uStart = static_cast<float>(f) / static_cast<float>(n);
            uEnd = static_cast<float>(f + 1) / static_cast<float>(n);
        }
        sum += edge[f];
        uStart = (uStart + offsetU) * tillingU;
        uEnd = (uEnd + offsetU) * tillingU;
        uv[face.indexA] = Vector2{uStart, vA};
        uv[face.indexB] = Vector2{uEnd, vA};
        uv[face.indexC] = Vector2{uStart, vC};
        uv[face.indexD] = Vector2{uEnd, vC};
    }
}

void LineMeshPosition::GenerateTriangles(std::vector<SubTriangles>& subTriangles) {
    trianglesIDs.clear();
    if (isLast || facesVerticesIDs.empty()) return;
    for (size_t i = 0; i < facesVerticesIDs.size(); ++i) {
        const FaceVerticesIDs& f = facesVerticesIDs[i];
        if (!f.completed) break;
        const size_t m = static_cast<size_t>(MaterialOf(static_cast<int>(i)));
        while (trianglesIDs.size() <= m)
            trianglesIDs.emplace_back();
        while (subTriangles.size() <= m)
            subTriangles.emplace_back();
        std::vector<int>& list = subTriangles[m].triangles;
        std::vector<int>& record = trianglesIDs[m].triangles;
        for (int index : {f.indexB, f.indexA, f.indexC, f.indexC, f.indexD, f.indexB}) {
            record.push_back(static_cast<int>(list.size()));
            list.push_back(index);
        }
    }
}

void LineMeshPosition::RemoveTriangles(std::vector<SubTriangles>& subTriangles) const {
    for (size_t m = 0; m < trianglesIDs.size() && m < subTriangles.size(); ++m) {
        std::vector<int>& list = subTriangles[m].triangles;
        for (int at : trianglesIDs[m].triangles)
            Write(list, at, 0);
    }
}
