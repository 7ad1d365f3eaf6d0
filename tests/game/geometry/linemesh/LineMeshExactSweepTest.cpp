// The swept mesh against an exact sweep worked in double precision, frame after frame of a wavy
// strip that moves every point: vertex positions and UVs where the sweep puts them, every face two
// triangles over its own four slots, the caps triangulating the end cross-sections and facing out
// of the ends, the triangle lists untouched by the moves, and normals within a stated angle of
// the exact angle-weighted average.
#include "LineMeshTestSupport.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <map>
#include <string>
#include <utility>

namespace linemeshtest {
namespace {

constexpr int kPoints = 100;

/// The benchmarked strip's path: a wave along +z, 0.5 apart, moved by `phase`.
Vector3 WaveAt(int i, float phase) {
    const float s = static_cast<float>(i);
    return Vector3{0.3f * std::sin(0.2f * s + phase), 0.2f * std::cos(0.15f * s + phase), 0.5f * s};
}

using D3 = std::array<double, 3>;

D3 ToD3(const Vector3& v) {
    return {v.x, v.y, v.z};
}
D3 Add(const D3& a, const D3& b) {
    return {a[0] + b[0], a[1] + b[1], a[2] + b[2]};
}
D3 Sub(const D3& a, const D3& b) {
    return {a[0] - b[0], a[1] - b[1], a[2] - b[2]};
}
D3 Mul(const D3& a, double s) {
    return {a[0] * s, a[1] * s, a[2] * s};
}
double Dot(const D3& a, const D3& b) {
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}
D3 Cross(const D3& a, const D3& b) {
    return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}
double Length(const D3& a) {
    return std::sqrt(Dot(a, a));
}
D3 Unit(const D3& a) {
    return Mul(a, 1.0 / Length(a));
}

/// A frame as its three axes; z runs along the line.
struct Frame {
    D3 x{1, 0, 0}, y{0, 1, 0}, z{0, 0, 1};
};

/// The smallest rotation that takes the frame's z onto the unit direction `to`, applied to all
/// three axes (Rodrigues' formula about the unit axis z × to, with the angle's own sine and
/// cosine so that the frame stays orthonormal down the line).
void TurnTo(Frame& f, const D3& to) {
    const D3 c = Cross(f.z, to);
    const double sine = Length(c);
    if (sine == 0) return;
    const D3 k = Mul(c, 1.0 / sine);
    const double angle = std::atan2(sine, Dot(f.z, to));
    const double cosine = std::cos(angle);
    auto turn = [&](const D3& w) {
        return Add(Add(Mul(w, cosine), Mul(Cross(k, w), std::sin(angle))),
                   Mul(k, Dot(k, w) * (1.0 - cosine)));
    };
    f = Frame{turn(f.x), turn(f.y), turn(f.z)};
}

/// The exact sweep of a line without reversals or coincident points: the first frame looks along
/// the first segment with y up, every other frame is its predecessor's turned onto the incoming
/// direction and then onto the bisector (the last one only onto the incoming direction), and each
/// inner cross-section is widened across the bend axis by 1 / sin(half the bend), capped at
/// `maxStretching`.
struct ExactSweep {
    std::vector<std::vector<D3>> rings;
    std::vector<double> distance;
    std::vector<Frame> frames;

    ExactSweep(const std::vector<Vector3>& points, const std::vector<Vector2>& shape, double maxStretching) {
        const size_t count = points.size();
        Frame f;
        double along = 0;
        for (size_t i = 0; i < count; ++i) {
            const D3 p = ToD3(points[i]);
            const bool hasPrev = i > 0, hasNext = i + 1 < count;
            const D3 in = hasPrev ? Unit(Sub(p, ToD3(points[i - 1]))) : D3{0, 0, 0};
            const D3 out = hasNext ? Unit(Sub(ToD3(points[i + 1]), p)) : D3{0, 0, 0};
            if (hasPrev) along += Length(Sub(p, ToD3(points[i - 1])));
            if (!hasPrev) {
                f.z = out;
                f.x = Unit(Cross(D3{0, 1, 0}, f.z));
                f.y = Cross(f.z, f.x);
            } else {
                TurnTo(f, in);
                if (hasNext) TurnTo(f, Unit(Add(in, out)));
            }
            double stretch = 1;
            D3 axis{0, 0, 0};
            if (hasPrev && hasNext) {
                axis = Unit(Cross(in, out));
                stretch = std::min(1.0 / std::sqrt(0.5 * (1.0 - Dot(Mul(in, -1), out))), maxStretching);
            }
            std::vector<D3> ring;
            for (const Vector2& s : shape) {
                D3 q = Add(p, Add(Mul(f.x, s.x), Mul(f.y, s.y)));
                if (hasPrev && hasNext) {
                    const D3 onAxis = Add(p, Mul(axis, Dot(axis, Sub(q, p))));
                    q = Add(onAxis, Mul(Sub(q, onAxis), stretch));
                }
                ring.push_back(q);
            }
            rings.push_back(ring);
            distance.push_back(along);
            frames.push_back(f);
        }
    }
};

/// Normals as the exact angle-weighted average, in double precision: per vertex index, the sum
/// over its triangles (slivers lower than 1e-5 of their longest side left out) of the unit face
/// normal times the corner's angle (acos of the normalised sides), normalised.
std::vector<Vector3> ExactAngleWeightedNormals(const engine::Mesh& mesh) {
    const std::vector<Vector3>& v = mesh.vertices();
    std::vector<D3> sum(v.size(), D3{0, 0, 0});
    for (int s = 0; s < mesh.subMeshCount(); ++s) {
        const std::vector<int>& t = mesh.GetTriangles(s);
        for (size_t i = 0; i + 2 < t.size(); i += 3) {
            const int idx[3] = {t[i], t[i + 1], t[i + 2]};
            if (idx[0] == idx[1] || idx[1] == idx[2] || idx[0] == idx[2]) continue;
            D3 p[3];
            for (int k = 0; k < 3; ++k)
                p[k] = ToD3(v[static_cast<size_t>(idx[k])]);
            const D3 n = Cross(Sub(p[1], p[0]), Sub(p[2], p[0]));
            const double longest =
                std::max({Length(Sub(p[1], p[0])), Length(Sub(p[2], p[0])), Length(Sub(p[2], p[1]))});
            if (!(longest > 0) || Length(n) <= 1e-5 * longest) continue;
            for (int k = 0; k < 3; ++k) {
                const D3 e1 = Sub(p[(k + 1) % 3], p[k]), e2 = Sub(p[(k + 2) % 3], p[k]);
                const double angle =
                    std::acos(std::clamp(Dot(e1, e2) / (Length(e1) * Length(e2)), -1.0, 1.0));
                sum[static_cast<size_t>(idx[k])] = Add(sum[static_cast<size_t>(idx[k])], Mul(Unit(n), angle));
            }
        }
    }
    std::vector<Vector3> out(v.size());
    for (size_t i = 0; i < v.size(); ++i) {
        const double l = Length(sum[i]);
        if (l > 0)
            out[i] = Vector3{static_cast<float>(sum[i][0] / l), static_cast<float>(sum[i][1] / l),
                             static_cast<float>(sum[i][2] / l)};
    }
    return out;
}

/// Angle between two directions in degrees, from the cross and dot products in double precision
/// (accurate for tiny angles, unlike an arccosine in single precision).
double AngleDegrees(const Vector3& a, const Vector3& b) {
    const D3 da = ToD3(a), db = ToD3(b);
    return std::atan2(Length(Cross(da, db)), Dot(da, db)) * 180.0 / 3.141592653589793;
}

double Distance(const Vector3& a, const D3& b) {
    return Length(Sub(ToD3(a), b));
}

/// The worst deviations from the exact sweep seen over all frames.
struct Worst {
    double position = 0;  // world units
    double u = 0;
    double v = 0;       // world units along the line
    double normal = 0;  // degrees
    int normalsCompared = 0;
};

class LineMeshExactSweep : public LineMeshTest {
protected:
    /// Checks one frame's mesh against the exact sweep of the line's current points and folds the
    /// deviations into `worst`. `smooth` lines share one vertex per point and shape point.
    void Compare(const LineMeshRenderer& line, bool smooth, Worst& worst) {
        const engine::Mesh& mesh = *line.mesh;
        const std::vector<Vector2>& shape = line.shape;
        const size_t n = shape.size();
        std::vector<Vector3> points;
        for (const auto& p : line.positions)
            points.push_back(p->position);
        const ExactSweep exact(points, shape, line.maxStretching);
        const auto& v = mesh.vertices();
        const auto& uv = mesh.uv();
        ASSERT_EQ(v.size(), uv.size());
        ASSERT_EQ(mesh.normals().size(), v.size());

        // Faces: each of its four slots holds the sweep's point, and a slot is never reused for a
        // different point of the sweep.
        std::map<int, std::pair<size_t, size_t>> owner;
        const std::vector<int>& triangles = mesh.GetTriangles(0);
        for (size_t i = 0; i + 1 < points.size(); ++i) {
            const LineMeshPosition& point = *line.positions[i];
            ASSERT_EQ(point.facesVerticesIDs.size(), n);
            ASSERT_EQ(point.trianglesIDs.size(), 1u);
            ASSERT_EQ(point.trianglesIDs[0].triangles.size(), 6 * n);
            for (size_t k = 0; k < n; ++k) {
                const LineMeshPosition::FaceVerticesIDs& f = point.facesVerticesIDs[k];
                ASSERT_TRUE(f.completed);
                const size_t next = (k + 1) % n;
                const std::pair<size_t, size_t> corners[4] = {{i, k}, {i, next}, {i + 1, k}, {i + 1, next}};
                const int slots[4] = {f.indexA, f.indexB, f.indexC, f.indexD};
                for (int c = 0; c < 4; ++c) {
                    ASSERT_GE(slots[c], static_cast<int>(2 * n)) << "face slots come after the caps";
                    ASSERT_LT(slots[c], static_cast<int>(v.size()));
                    const auto [it, added] = owner.emplace(slots[c], corners[c]);
                    EXPECT_EQ(it->second, corners[c]) << "slot " << slots[c] << " holds two sweep points";
                    const size_t at = static_cast<size_t>(slots[c]);
                    worst.position = std::max(
                        worst.position, Distance(v[at], exact.rings[corners[c].first][corners[c].second]));
                    // v runs along the line; u across the ring, by edge length.
                    double u = 0, around = 0;
                    const std::vector<D3>& ring = exact.rings[corners[c].first];
                    for (size_t e = 0; e < n; ++e) {
                        const double edge = Length(Sub(ring[(e + 1) % n], ring[e]));
                        if (e < k) u += edge;
                        around += edge;
                    }
                    if (c == 1 || c == 3) u += Length(Sub(ring[next], ring[k]));
                    // Where a smooth ring closes, one slot is both the end of the last face and
                    // the start of the first: u = 1 and u = 0 meet there.
                    double du = uv[at].x - u / around;
                    if (smooth) du -= std::round(du);
                    worst.u = std::max(worst.u, std::fabs(du));
                    worst.v = std::max(worst.v, std::fabs(uv[at].y - exact.distance[corners[c].first]));
                }
                // Two triangles, (B, A, C) and (C, D, B), in the slots the point recorded.
                const int expected[6] = {f.indexB, f.indexA, f.indexC, f.indexC, f.indexD, f.indexB};
                for (size_t e = 0; e < 6; ++e) {
                    const size_t at = static_cast<size_t>(point.trianglesIDs[0].triangles[6 * k + e]);
                    ASSERT_LT(at, triangles.size());
                    EXPECT_EQ(triangles[at], expected[e]) << "point " << i << " face " << k;
                }
            }
        }
        const size_t distinct = smooth ? n * points.size() : 4 * n * (points.size() - 1);
        EXPECT_EQ(owner.size(), distinct);
        EXPECT_EQ(v.size(), 2 * n + distinct);
        EXPECT_EQ(triangles.size(), 3 * (2 * (n - 2) + 2 * n * (points.size() - 1)));

        // Caps: the end cross-sections in slots 0..n-1 and n..2n-1, n - 2 triangles each at the
        // front of the list, together as large as the cross-section and facing out of the ends.
        double shapeArea = 0;
        for (size_t k = 0; k < n; ++k)
            shapeArea += 0.5 * (shape[(k + 1) % n].x * shape[k].y - shape[k].x * shape[(k + 1) % n].y);
        for (const bool end : {false, true}) {
            const size_t base = end ? n : 0;
            const std::vector<D3>& ring = exact.rings[end ? points.size() - 1 : 0];
            for (size_t k = 0; k < n; ++k)
                worst.position = std::max(worst.position, Distance(v[base + k], ring[k]));
            const D3 outward = Mul(exact.frames[end ? points.size() - 1 : 0].z, end ? 1.0 : -1.0);
            double area = 0;
            for (size_t t = end ? n - 2 : 0; t < (end ? 2 * (n - 2) : n - 2); ++t) {
                D3 corner[3];
                for (size_t c = 0; c < 3; ++c) {
                    const int index = triangles[3 * t + c];
                    ASSERT_GE(index, static_cast<int>(base));
                    ASSERT_LT(index, static_cast<int>(base + n));
                    corner[c] = ToD3(v[static_cast<size_t>(index)]);
                }
                const D3 normal = Cross(Sub(corner[1], corner[0]), Sub(corner[2], corner[0]));
                EXPECT_GT(Dot(normal, outward), 0.999 * Length(normal)) << (end ? "end" : "start") << " cap";
                area += 0.5 * Length(normal);
            }
            EXPECT_NEAR(area, shapeArea, 1e-4 * shapeArea) << (end ? "end" : "start") << " cap";
        }

        const std::vector<Vector3> exactNormals = ExactAngleWeightedNormals(mesh);
        for (size_t k = 0; k < v.size(); ++k) {
            ASSERT_GT(exactNormals[k].sqrMagnitude(), 0.0f) << "every vertex touches a face";
            worst.normal = std::max(worst.normal, AngleDegrees(mesh.normals()[k], exactNormals[k]));
            ++worst.normalsCompared;
        }
    }
};

// Positions within 2e-5 (the strip is 50 long), u within 1e-5, v within a millionth of the line's
// length and normals within 0.01 degrees of the exact sweep, after the first build and after each
// of 20 frames that move every point; the moves rewrite the mesh in place, so the triangle lists
// stay as they were built.
TEST_F(LineMeshExactSweep, EveryFrameMatchesTheExactSweep) {
    for (const bool smooth : {false, true}) {
        SCOPED_TRACE(smooth ? "smooth" : "hard");
        LineMeshRenderer* line = MakeRenderer();
        line->shape = Strip();
        if (smooth) {
            line->breakAll = false;
            line->smoothGroup = {1, 1, 1, 1};
            line->loopSmoothing = true;
        }
        line->ClearLine();
        for (int i = 0; i < kPoints; ++i) {
            line->Add();
            line->SetPosition(i, WaveAt(i, 0));
        }
        Tick();
        Worst worst;
        Compare(*line, smooth, worst);
        const std::vector<int> built = line->mesh->GetTriangles(0);
        for (int frame = 1; frame <= 20; ++frame) {
            SCOPED_TRACE("frame " + std::to_string(frame));
            for (int i = 0; i < kPoints; ++i)
                line->SetPosition(i, WaveAt(i, 0.15f * static_cast<float>(frame)));
            Tick();
            EXPECT_EQ(line->mesh->GetTriangles(0), built);
            Compare(*line, smooth, worst);
            if (HasFatalFailure()) return;
        }
        std::printf(
            "%s edges: positions within %.3g, u within %.3g, v within %.3g, normals within %.5f degrees of "
            "the "
            "exact sweep (%d normals compared)\n",
            smooth ? "smooth" : "hard", worst.position, worst.u, worst.v, worst.normal,
            worst.normalsCompared);
        EXPECT_LT(worst.position, 2e-5);
        EXPECT_LT(worst.u, 1e-5);
        EXPECT_LT(worst.v, 1e-6 * line->lenght()) << "float sums along the line";
        EXPECT_LT(worst.normal, 0.01) << "degrees";
    }
}

}  // namespace
}  // namespace linemeshtest
