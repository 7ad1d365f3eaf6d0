// The line mesh's normals, rebuilt from its buffers at every upload.
//
// Each vertex index gets the normalised sum, over its triangles, of the unit face normal times the
// triangle's angle at that corner: shared slots look smooth and split ones hard, and a face counts
// the same however it is split. Slivers (a height under 1e-5 of the longest side) are left out:
// faces across a zero-length segment are noise-thin, and their orientation would otherwise leak
// into the neighbours. A vertex touched only by slivers takes its face's outward direction (or its
// cap's).
//
// The triangle lists change only with the line's structure, so what they imply is worked out once
// and kept until they change: the hard faces (two triangles (B, A, C) and (C, D, B) over four
// slots that no other triangle uses) and the other triangles. A hard face's four normals come
// straight from its two triangles, with no sums to gather; the other triangles add into per-vertex
// sums. Both run as vector code over blocks of eight faces or triangles laid out as structures of
// arrays, gathered from the vertex list and written back to the normals.
#include "engine/math/Mathf.h"
#include "game/geometry/linemesh/LineMeshLanes.h"
#include "game/geometry/linemesh/LineMeshRenderer.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#if defined(__SSE2__)
#include <xmmintrin.h>
#endif

using engine::Vector2;
using engine::Vector3;

namespace {

/// A triangle lower than this (world units) counts as a sliver for the normals.
constexpr float kSliverHeight = 1e-5f;
/// Faces or triangles worked side by side: the width of a block.
constexpr size_t kLanes = 8;
/// Floats per block: a hard face's four corners, or a triangle's three, x, y and z lanes each;
/// a block of hard-face normals also has a lane that flags a face with a zero normal.
constexpr size_t kFaceBlock = 12 * kLanes;
constexpr size_t kFaceNormalsBlock = 13 * kLanes;
constexpr size_t kTriangleBlock = 9 * kLanes;
/// Hard faces worked per pass (whole blocks and whole rows of four).
constexpr size_t kChunkFaces = 4 * kLanes;

Vector3 UnitOrZero(const Vector3& v) {
    const float length = v.magnitude();
    return length > 0.0f ? v * (1.0f / length) : Vector3::zero;
}

/// The arctangent of t in [0, 1], within 1e-5 rad (a minimax polynomial).
inline float AtanUnit(float t) {
    const float t2 = t * t;
    return ((((0.0208351f * t2 - 0.085133f) * t2 + 0.180141f) * t2 - 0.3302995f) * t2 + 0.999866f) * t;
}

/// atan2(y, x) for y > 0 (an angle in (0, pi)) given 1 / max(|x|, y) as `inverseLargest`, within
/// 1e-5 rad; written with selects rather than branches. Corner angles only weigh the face
/// normals, so this accuracy leaves the normals within a hundredth of a degree of the exact
/// weighting.
inline float CornerAngle(float y, float x, float inverseLargest) {
    const float ax = std::fabs(x);
    const float lo = ax < y ? ax : y;
    float a = AtanUnit(lo * inverseLargest);
    a = y > ax ? 1.5707963f - a : a;
    return x < 0.0f ? 3.14159265f - a : a;
}

/// One triangle's unit normal and its angles at corners a, b and c, all zero for a sliver.
struct Weighed {
    float x, y, z;
    float angleA, angleB, angleC;
};

/// Weighs triangle (a, b, c). Every corner's sine is the same double area over its two sides, so
/// its angle is atan2(double area, dot of the sides), and one division gives the reciprocals of
/// the area and of the two larger sides. Straight-line code with selects, so that loops over it
/// run as vector code.
inline Weighed Weigh(float ax, float ay, float az, float bx, float by, float bz, float cx, float cy,
                     float cz) {
    const float abx = bx - ax, aby = by - ay, abz = bz - az;
    const float bcx = cx - bx, bcy = cy - by, bcz = cz - bz;
    const float cax = ax - cx, cay = ay - cy, caz = az - cz;
    const float lab2 = abx * abx + aby * aby + abz * abz;
    const float lbc2 = bcx * bcx + bcy * bcy + bcz * bcz;
    const float lca2 = cax * cax + cay * cay + caz * caz;
    const float longest2 = std::max(lab2, std::max(lbc2, lca2));
    // Cross(ab, -ca) = Cross(ab, ac).
    const float acx = -cax, acy = -cay, acz = -caz;
    const float nx = aby * acz - abz * acy, ny = abz * acx - abx * acz, nz = abx * acy - aby * acx;
    const float doubleArea2 = nx * nx + ny * ny + nz * nz;
    // (Also false for a point-like triangle, all sides zero, and for non-finite corners.)
    const bool keep = doubleArea2 > kSliverHeight * kSliverHeight * longest2;
    const float doubleArea = std::sqrt(doubleArea2);
    const float dotA = -(abx * cax + aby * cay + abz * caz);
    const float dotB = -(bcx * abx + bcy * aby + bcz * abz);
    const float largestA = std::max(std::fabs(dotA), doubleArea);
    const float largestB = std::max(std::fabs(dotB), doubleArea);
    const float r = 1.0f / (keep ? doubleArea * largestA * largestB : 1.0f);
    const float unit = keep ? largestA * largestB * r : 0.0f;
    const float angleA = CornerAngle(doubleArea, dotA, doubleArea * largestB * r);
    const float angleB = CornerAngle(doubleArea, dotB, doubleArea * largestA * r);
    const float angleC = std::max(0.0f, engine::Mathf::PI - angleA - angleB);
    return {nx * unit,           ny * unit, nz * unit, keep ? angleA : 0.0f, keep ? angleB : 0.0f,
            keep ? angleC : 0.0f};
}

/// Normals of `blocks` blocks of hard faces: in, per block, the x, y and z lanes of corners A, B,
/// C and D; out, in the same layout, their normals, then a lane that is 1 for a face with a zero
/// normal (slivers) and 0 for the others. Triangle (B, A, C) alone gives A its unit normal,
/// (C, D, B) alone gives D its unit normal, and B and C sum both, each weighted by its angle
/// there. The two triangles share the diagonal e = C - B; with p = A - B and q = D - C their
/// normals are p x e and e x q, and the four angles that count are atan2(double area, dot) with
/// the dots p.e and |e|^2 - p.e (triangle one at B and C) and -q.e and |e|^2 + q.e (triangle two
/// at C and B). One division per triangle gives the reciprocals its angles and normal need, and
/// one more normalises B and C together.
PC_FUSED_LANE_LOOP void HardFaceNormals(size_t blocks, const float* __restrict in, float* __restrict out) {
    const float sliver2 = kSliverHeight * kSliverHeight;
    for (size_t block = 0; block < blocks; ++block) {
        const float* i = in + block * kFaceBlock;
        float* o = out + block * kFaceNormalsBlock;
        for (size_t j = 0; j < kLanes; ++j) {
            const float ax = i[j], ay = i[kLanes + j], az = i[2 * kLanes + j];
            const float bx = i[3 * kLanes + j], by = i[4 * kLanes + j], bz = i[5 * kLanes + j];
            const float cx = i[6 * kLanes + j], cy = i[7 * kLanes + j], cz = i[8 * kLanes + j];
            const float dx = i[9 * kLanes + j], dy = i[10 * kLanes + j], dz = i[11 * kLanes + j];
            const float px = ax - bx, py = ay - by, pz = az - bz;
            const float ex = cx - bx, ey = cy - by, ez = cz - bz;
            const float qx = dx - cx, qy = dy - cy, qz = dz - cz;
            const float pp = px * px + py * py + pz * pz;
            const float qq = qx * qx + qy * qy + qz * qz;
            const float ee = ex * ex + ey * ey + ez * ez;
            const float pe = px * ex + py * ey + pz * ez;
            const float qe = qx * ex + qy * ey + qz * ez;
            const float n1x = py * ez - pz * ey, n1y = pz * ex - px * ez, n1z = px * ey - py * ex;
            const float n2x = ey * qz - ez * qy, n2y = ez * qx - ex * qz, n2z = ex * qy - ey * qx;
            const float area1 = n1x * n1x + n1y * n1y + n1z * n1z;
            const float area2 = n2x * n2x + n2y * n2y + n2z * n2z;
            // The longest sides: AB, BC and CA = |e - p| of one, CD, BC and DB = |e + q| of two.
            const float longest1 = std::max(std::max(pp, ee), ee - 2.0f * pe + pp);
            const float longest2 = std::max(std::max(qq, ee), ee + 2.0f * qe + qq);
            const bool keep1 = area1 > sliver2 * longest1;
            const bool keep2 = area2 > sliver2 * longest2;
            const float d1 = std::sqrt(area1), d2 = std::sqrt(area2);

            const float x1b = pe, x1c = ee - pe, x2c = -qe, x2b = ee + qe;
            const float l1b = std::max(std::fabs(x1b), d1), l1c = std::max(std::fabs(x1c), d1);
            const float l2b = std::max(std::fabs(x2b), d2), l2c = std::max(std::fabs(x2c), d2);
            const float r1 = 1.0f / (keep1 ? d1 * l1b * l1c : 1.0f);
            const float r2 = 1.0f / (keep2 ? d2 * l2b * l2c : 1.0f);
            const float unit1 = keep1 ? l1b * l1c * r1 : 0.0f;
            const float unit2 = keep2 ? l2b * l2c * r2 : 0.0f;
            const float u1x = n1x * unit1, u1y = n1y * unit1, u1z = n1z * unit1;
            const float u2x = n2x * unit2, u2y = n2y * unit2, u2z = n2z * unit2;
            const float w1b = keep1 ? CornerAngle(d1, x1b, d1 * l1c * r1) : 0.0f;
            const float w1c = keep1 ? CornerAngle(d1, x1c, d1 * l1b * r1) : 0.0f;
            const float w2b = keep2 ? CornerAngle(d2, x2b, d2 * l2c * r2) : 0.0f;
            const float w2c = keep2 ? CornerAngle(d2, x2c, d2 * l2b * r2) : 0.0f;

            const float sbx = u1x * w1b + u2x * w2b, sby = u1y * w1b + u2y * w2b, sbz = u1z * w1b + u2z * w2b;
            const float scx = u1x * w1c + u2x * w2c, scy = u1y * w1c + u2y * w2c, scz = u1z * w1c + u2z * w2c;
            const float lb2 = sbx * sbx + sby * sby + sbz * sbz;
            const float lc2 = scx * scx + scy * scy + scz * scz;
            const bool someB = lb2 > 0.0f, someC = lc2 > 0.0f;
            const float lb = std::sqrt(someB ? lb2 : 1.0f), lc = std::sqrt(someC ? lc2 : 1.0f);
            const float r = 1.0f / (lb * lc);
            const float ib = someB ? lc * r : 0.0f, ic = someC ? lb * r : 0.0f;

            o[j] = u1x, o[kLanes + j] = u1y, o[2 * kLanes + j] = u1z;
            o[3 * kLanes + j] = sbx * ib, o[4 * kLanes + j] = sby * ib, o[5 * kLanes + j] = sbz * ib;
            o[6 * kLanes + j] = scx * ic, o[7 * kLanes + j] = scy * ic, o[8 * kLanes + j] = scz * ic;
            o[9 * kLanes + j] = u2x, o[10 * kLanes + j] = u2y, o[11 * kLanes + j] = u2z;
            o[12 * kLanes + j] = keep1 && keep2 && someB && someC ? 0.0f : 1.0f;
        }
    }
}

/// Weighted corner normals of `blocks` blocks of triangles: in, per block, the x, y and z lanes
/// of corners a, b and c; out, in the same layout, the weighted normal each corner receives.
PC_FUSED_LANE_LOOP void TriangleWeights(size_t blocks, const float* __restrict in, float* __restrict out) {
    for (size_t block = 0; block < blocks; ++block) {
        const float* p = in + block * kTriangleBlock;
        float* o = out + block * kTriangleBlock;
        for (size_t j = 0; j < kLanes; ++j) {
            const Weighed t =
                Weigh(p[j], p[kLanes + j], p[2 * kLanes + j], p[3 * kLanes + j], p[4 * kLanes + j],
                      p[5 * kLanes + j], p[6 * kLanes + j], p[7 * kLanes + j], p[8 * kLanes + j]);
            const float angles[3] = {t.angleA, t.angleB, t.angleC};
            for (size_t c = 0; c < 3; ++c) {
                o[(3 * c) * kLanes + j] = t.x * angles[c];
                o[(3 * c + 1) * kLanes + j] = t.y * angles[c];
                o[(3 * c + 2) * kLanes + j] = t.z * angles[c];
            }
        }
    }
}

/// Scales `count` sums, given as x, y and z lanes, to unit length in place (zero stays zero).
PC_FUSED_LANE_LOOP void NormaliseLanes(size_t count, float* __restrict x, float* __restrict y,
                                       float* __restrict z) {
    for (size_t i = 0; i < count; ++i) {
        const float length2 = x[i] * x[i] + y[i] * y[i] + z[i] * z[i];
        const bool some = length2 > 0.0f;
        const float inverse = 1.0f / std::sqrt(some ? length2 : 1.0f);
        x[i] = some ? x[i] * inverse : 0.0f;
        y[i] = some ? y[i] * inverse : 0.0f;
        z[i] = some ? z[i] * inverse : 0.0f;
    }
}

/// Copies a position into lane `lane` of the x, y and z lanes starting at `at`.
inline void Gather(const Vector3& p, float* at, size_t lane) {
    at[lane] = p.x;
    at[kLanes + lane] = p.y;
    at[2 * kLanes + lane] = p.z;
}

}  // namespace

void LineMeshRenderer::CollectNormalTriangles() {
    const size_t count = verticesMain.size();
    // The valid triangles, in list order, and how many of them use each vertex.
    std::vector<int> valid;
    std::vector<int> uses(count, 0);
    for (const SubTriangles& list : subTrianglesMain) {
        const std::vector<int>& t = list.triangles;
        for (size_t i = 0; i + 2 < t.size(); i += 3) {
            const int ia = t[i], ib = t[i + 1], ic = t[i + 2];
            if (ia == ib || ib == ic || ia == ic) continue;
            if (ia < 0 || ib < 0 || ic < 0 || static_cast<size_t>(ia) >= count ||
                static_cast<size_t>(ib) >= count || static_cast<size_t>(ic) >= count)
                continue;
            valid.insert(valid.end(), {ia, ib, ic});
            ++uses[static_cast<size_t>(ia)], ++uses[static_cast<size_t>(ib)], ++uses[static_cast<size_t>(ic)];
        }
    }

    normalFaces_.clear();
    normalCorners_.clear();
    normalShared_.clear();
    normalUntouched_.clear();
    std::vector<int> slot(count, -1);
    auto use = [](const std::vector<int>& u, int index) { return u[static_cast<size_t>(index)]; };
    const size_t triangles = valid.size() / 3;
    for (size_t k = 0; k < triangles;) {
        const int* t = &valid[3 * k];
        if (k + 1 < triangles) {
            // (B, A, C) then (C, D, B) over four slots of their own.
            const int* u = t + 3;
            const int B = t[0], A = t[1], C = t[2], D = u[1];
            if (u[0] == C && u[2] == B && A != D && D != B && D != C && use(uses, A) == 1 &&
                use(uses, B) == 2 && use(uses, C) == 2 && use(uses, D) == 1) {
                normalFaces_.insert(normalFaces_.end(), {A, B, C, D});
                k += 2;
                continue;
            }
        }
        for (int c = 0; c < 3; ++c) {
            int& compact = slot[static_cast<size_t>(t[c])];
            if (compact < 0) {
                compact = static_cast<int>(normalShared_.size());
                normalShared_.push_back(t[c]);
            }
            normalCorners_.push_back(compact);
        }
        k += 1;
    }
    for (size_t i = 0; i < count; ++i)
        if (uses[i] == 0) normalUntouched_.push_back(static_cast<int>(i));
    // Faces made one after the other take their slots one after the other: per four faces, the
    // first of their sixteen slots when they are consecutive.
    normalFaceRows_.clear();
    for (size_t k = 0; k + 16 <= normalFaces_.size(); k += 16) {
        int from = normalFaces_[k];
        for (size_t i = 1; i < 16 && from >= 0; ++i)
            if (normalFaces_[k + i] != from + static_cast<int>(i)) from = -1;
        normalFaceRows_.push_back(from);
    }
    normalVertexCount_ = count;
    normalTrianglesKnown_ = true;
}

void LineMeshRenderer::ComputeNormals(std::vector<Vector3>& normals) {
    const size_t count = verticesMain.size();
    if (!normalTrianglesKnown_ || normalVertexCount_ != count) CollectNormalTriangles();
    normals.resize(count);
    Vector3* const n = normals.data();
    const Vector3* const v = verticesMain.data();

    const size_t faces = normalFaces_.size() / 4;
    const size_t triangles = normalCorners_.size() / 3;
    const size_t shared = normalShared_.size();
    const size_t faceBlocks = (faces + kLanes - 1) / kLanes;
    const size_t triangleBlocks = (triangles + kLanes - 1) / kLanes;
    // Scratch: the hard faces' corners and normals, the other triangles' corners and weighted
    // corner normals, and the sums of the vertices those triangles share (x, y, z lanes).
    const size_t chunkBlocks = std::min(faceBlocks, kChunkFaces / kLanes);
    const size_t faceFloats = chunkBlocks * kFaceBlock;
    const size_t faceNormalFloats = chunkBlocks * kFaceNormalsBlock;
    const size_t triangleFloats = triangleBlocks * kTriangleBlock;
    const size_t needed = faceFloats + faceNormalFloats + 2 * triangleFloats + 3 * shared;
    if (normalLanes_.size() < needed) normalLanes_.resize(needed);
    float* const faceIn = normalLanes_.data();
    float* const faceOut = faceIn + faceFloats;
    float* const triangleIn = faceOut + faceNormalFloats;
    float* const triangleOut = triangleIn + triangleFloats;
    float* const sx = triangleOut + triangleFloats;
    float* const sy = sx + shared;
    float* const sz = sy + shared;
    bool bare = !normalUntouched_.empty();

    // 1. Hard faces, straight into the normals, a few blocks at a time so that their lanes stay
    // in the nearest cache between the gather, the normals and the write-back. Unused lanes of the
    // last block are zero, which weighs as a sliver.
    if (faces > 0) {
        const int* f = normalFaces_.data();
        const int* rows = normalFaceRows_.data();
        const size_t wholeRows = normalFaceRows_.size();
        float zeros = 0.0f;
        for (size_t begin = 0; begin < faces; begin += kChunkFaces) {
            const size_t end = std::min(faces, begin + kChunkFaces);
            const size_t blocks = (end - begin + kLanes - 1) / kLanes;
            if ((end - begin) % kLanes != 0)
                std::fill(faceIn + (blocks - 1) * kFaceBlock, faceIn + blocks * kFaceBlock, 0.0f);
            // (Chunks hold whole rows of four faces.)
            for (size_t row = begin / 4; row * 4 < end; ++row) {
                const size_t first = 4 * row - begin;
#if defined(__SSE2__)
                // Four faces on consecutive slots are twelve registers of positions in a row, and
                // three 4 x 4 transposes turn them into their twelve lanes.
                if (row < wholeRows && rows[row] >= 0) {
                    float* block = faceIn + (first / kLanes) * kFaceBlock + first % kLanes;
                    const float* q = &v[rows[row]].x;
                    for (size_t g = 0; g < 3; ++g) {
                        __m128 a = _mm_loadu_ps(q + 4 * g), b = _mm_loadu_ps(q + 12 + 4 * g);
                        __m128 c = _mm_loadu_ps(q + 24 + 4 * g), d = _mm_loadu_ps(q + 36 + 4 * g);
                        _MM_TRANSPOSE4_PS(a, b, c, d);
                        _mm_storeu_ps(block + (4 * g) * kLanes, a);
                        _mm_storeu_ps(block + (4 * g + 1) * kLanes, b);
                        _mm_storeu_ps(block + (4 * g + 2) * kLanes, c);
                        _mm_storeu_ps(block + (4 * g + 3) * kLanes, d);
                    }
                    continue;
                }
#endif
                for (size_t k = first; k < first + 4 && begin + k < end; ++k) {
                    float* block = faceIn + (k / kLanes) * kFaceBlock;
                    for (size_t c = 0; c < 4; ++c)
                        Gather(v[f[4 * (begin + k) + c]], block + 3 * c * kLanes, k % kLanes);
                }
            }
            HardFaceNormals(blocks, faceIn, faceOut);
            for (size_t row = begin / 4; row * 4 < end; ++row) {
                const size_t first = 4 * row - begin;
#if defined(__SSE2__)
                // And back: three transposes give the four faces' normals in a row.
                if (row < wholeRows && rows[row] >= 0) {
                    const float* block = faceOut + (first / kLanes) * kFaceNormalsBlock + first % kLanes;
                    float* q = &n[rows[row]].x;
                    for (size_t g = 0; g < 3; ++g) {
                        __m128 a = _mm_loadu_ps(block + (4 * g) * kLanes);
                        __m128 b = _mm_loadu_ps(block + (4 * g + 1) * kLanes);
                        __m128 c = _mm_loadu_ps(block + (4 * g + 2) * kLanes);
                        __m128 d = _mm_loadu_ps(block + (4 * g + 3) * kLanes);
                        _MM_TRANSPOSE4_PS(a, b, c, d);
                        _mm_storeu_ps(q + 4 * g, a);
                        _mm_storeu_ps(q + 12 + 4 * g, b);
                        _mm_storeu_ps(q + 24 + 4 * g, c);
                        _mm_storeu_ps(q + 36 + 4 * g, d);
                    }
                    zeros += block[12 * kLanes] + block[12 * kLanes + 1] + block[12 * kLanes + 2] +
                             block[12 * kLanes + 3];
                    continue;
                }
#endif
                for (size_t k = first; k < first + 4 && begin + k < end; ++k) {
                    const float* block = faceOut + (k / kLanes) * kFaceNormalsBlock;
                    const size_t lane = k % kLanes;
                    for (size_t c = 0; c < 4; ++c) {
                        const float* at = block + 3 * c * kLanes + lane;
                        n[f[4 * (begin + k) + c]] = Vector3{at[0], at[kLanes], at[2 * kLanes]};
                    }
                    zeros += block[12 * kLanes + lane];
                }
            }
        }
        bare = bare || zeros > 0.0f;
    }

    // 2. The other triangles, summed per vertex.
    if (triangles > 0) {
        std::fill(triangleIn + (triangleBlocks - 1) * kTriangleBlock, triangleIn + triangleFloats, 0.0f);
        const int* corners = normalCorners_.data();
        const int* vertexOf = normalShared_.data();
        for (size_t k = 0; k < triangles; ++k) {
            float* block = triangleIn + (k / kLanes) * kTriangleBlock;
            const size_t lane = k % kLanes;
            for (size_t c = 0; c < 3; ++c)
                Gather(v[vertexOf[corners[3 * k + c]]], block + 3 * c * kLanes, lane);
        }
        TriangleWeights(triangleBlocks, triangleIn, triangleOut);
        std::fill(sx, sx + 3 * shared, 0.0f);
        for (size_t k = 0; k < triangles; ++k) {
            const float* block = triangleOut + (k / kLanes) * kTriangleBlock;
            const size_t lane = k % kLanes;
            for (size_t c = 0; c < 3; ++c) {
                const int i = corners[3 * k + c];
                const float* at = block + 3 * c * kLanes + lane;
                sx[i] += at[0];
                sy[i] += at[kLanes];
                sz[i] += at[2 * kLanes];
            }
        }
        NormaliseLanes(shared, sx, sy, sz);
        for (size_t i = 0; i < shared; ++i) {
            n[vertexOf[i]] = Vector3{sx[i], sy[i], sz[i]};
            bare = bare || (sx[i] == 0.0f && sy[i] == 0.0f && sz[i] == 0.0f);
        }
    }

    // 3. Vertices no triangle uses.
    for (const int i : normalUntouched_)
        n[i] = Vector3::zero;

    // Every vertex got a normal from its triangles: nothing to fill in.
    if (!bare) return;

    auto fill = [&](int index, const Vector3& direction) {
        if (index < 0 || static_cast<size_t>(index) >= count) return;
        if (normals[static_cast<size_t>(index)].sqrMagnitude() == 0.0f)
            normals[static_cast<size_t>(index)] = direction;
    };
    // Vertices that only touch slivers: the outward direction of their face's shape edge in the
    // point's frame (from the 2D shape, which a pinched or collapsed cross-section keeps).
    for (const auto& point : positions) {
        const size_t n = point->shape2D.size();
        for (size_t i = 0; i < point->facesVerticesIDs.size() && i < n; ++i) {
            const LineMeshPosition::FaceVerticesIDs& f = point->facesVerticesIDs[i];
            if (!f.completed) continue;
            bool untouched = false;
            for (const int index : {f.indexA, f.indexB, f.indexC, f.indexD})
                untouched = untouched || (index >= 0 && static_cast<size_t>(index) < count &&
                                          normals[static_cast<size_t>(index)].sqrMagnitude() == 0.0f);
            if (!untouched) continue;
            const Vector2 edge = point->shape2D[(i + 1) % n] - point->shape2D[i];
            // Clockwise shapes have their outside on the left of each edge, (-y, x), scaled as
            // normals scale (by the other axis).
            Vector3 outward = UnitOrZero(Vector3{-edge.y * point->scale.y, edge.x * point->scale.x, 0.0f});
            if (outward.sqrMagnitude() == 0.0f) outward = UnitOrZero(Vector3{-edge.y, edge.x, 0.0f});
            outward =
                outward.sqrMagnitude() > 0.0f ? point->rotation * outward : point->rotation * Vector3::up;
            for (const int index : {f.indexA, f.indexB, f.indexC, f.indexD})
                fill(index, outward);
        }
    }
    if (!positions.empty()) {
        const int n = static_cast<int>(shape.size());
        const Vector3 back = -(positions.front()->rotation * Vector3::forward);
        const Vector3 ahead = positions.back()->rotation * Vector3::forward;
        for (int i = 0; i < n; ++i) {
            fill(i, back);
            fill(n + i, ahead);
        }
    }
}
