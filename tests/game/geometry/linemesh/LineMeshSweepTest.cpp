// A strip-like ribbon swept along 100 points with collinear runs, bends, U-turns, reversals on a
// point and coincident points: counts, normals, face orientation, caps and twist.
#include "LineMeshTestSupport.h"

#include <cmath>
#include <string>

namespace linemeshtest {
namespace {

constexpr int kPoints = 100;
constexpr float kStep = 0.5f;

/// The test path: every kind of joint the strip can produce, and a few it should not.
std::vector<Vector3> RibbonPath() {
    std::vector<Vector3> p;
    Vector3 at{0, 0, 0};
    auto go = [&](const Vector3& direction, int count) {
        for (int i = 0; i < count; ++i) {
            at += direction * kStep;
            p.push_back(at);
        }
    };
    p.push_back(at);
    go(Vector3::forward, 14);  // a collinear run
    // A U-turn to the right over twelve 15-degree bends.
    for (int i = 1; i <= 12; ++i) {
        const float a = 15.0f * static_cast<float>(i) * engine::Mathf::Deg2Rad;
        at += Vector3{std::sin(a), 0, std::cos(a)} * kStep;
        p.push_back(at);
    }
    p.push_back(at);  // a coincident point in a straight run
    go(Vector3::back, 6);
    go(Vector3::forward, 5);  // a reversal on a point
    p.push_back(at);          // coincident points on a right-angle corner
    go(Vector3::right, 6);
    go(Vector3::up, 6);    // climbing
    go(Vector3::down, 4);  // and reversing downwards
    go(Vector3::left, 4);
    // A U-turn made of two right angles.
    go(Vector3::forward, 2);
    go(Vector3::right, 2);
    go(Vector3::back, 3);
    // A gentle S in the vertical plane.
    for (int i = 1; i <= 8; ++i) {
        const float a = 10.0f * std::sin(static_cast<float>(i) * 0.8f) * engine::Mathf::Deg2Rad;
        at += Vector3{0, std::sin(a), -std::cos(a)} * kStep;
        p.push_back(at);
    }
    while (static_cast<int>(p.size()) < kPoints)
        go(Vector3::back, 1);  // the last collinear run
    return p;
}

/// Counts what is wrong with a swept mesh; every count should be zero.
struct SweepReport {
    int badNormals = 0;
    int flippedTriangles = 0;
    int foldedQuads = 0;
    int inwardCaps = 0;
    int inwardNormals = 0;
    int nonFinite = 0;
    std::string first;

    void Note(int& counter, const std::string& what) {
        if (first.empty()) first = what;
        ++counter;
    }
};

/// With hardEdges every face has vertices of its own, so their normals must face outwards too.
SweepReport Inspect(const LineMeshRenderer& line, bool hardEdges) {
    SweepReport report;
    const engine::Mesh& mesh = *line.mesh;
    const auto& v = mesh.vertices();
    for (const Vector3& p : v)
        if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z))
            report.Note(report.nonFinite, "vertex");
    for (int index : ReferencedVertices(mesh)) {
        const Vector3 n = mesh.normals()[static_cast<size_t>(index)];
        if (!std::isfinite(n.x) || !std::isfinite(n.y) || !std::isfinite(n.z) ||
            std::fabs(n.magnitude() - 1) > 1e-4f)
            report.Note(report.badNormals, "normal of vertex " + std::to_string(index));
    }

    // Each face must face away from its segment's axis; segments of zero length have no axis.
    for (int i = 0; i + 1 < line.count(); ++i) {
        const LineMeshPosition& a = *line.positions[static_cast<size_t>(i)];
        const LineMeshPosition& b = *line.positions[static_cast<size_t>(i + 1)];
        const Vector3 axis = b.position - a.position;
        if (axis.magnitude() < 1e-3f) continue;
        for (const auto& f : a.facesVerticesIDs) {
            const Vector3 A = v[static_cast<size_t>(f.indexA)], B = v[static_cast<size_t>(f.indexB)];
            const Vector3 C = v[static_cast<size_t>(f.indexC)], D = v[static_cast<size_t>(f.indexD)];
            const Vector3 n1 = TriangleNormal(B, A, C);
            const Vector3 n2 = TriangleNormal(C, D, B);
            const Vector3 centroid = (A + B + C + D) * 0.25f;
            const float t =
                engine::Mathf::Clamp01(Vector3::Dot(centroid - a.position, axis) / axis.sqrMagnitude());
            const Vector3 outward = centroid - (a.position + axis * t);
            for (const Vector3& n : {n1, n2})
                if (n.sqrMagnitude() > 0 && Vector3::Dot(n, outward) <= 0)
                    report.Note(report.flippedTriangles, "face of point " + std::to_string(i));
            if (n1.sqrMagnitude() > 0 && n2.sqrMagnitude() > 0 && Vector3::Dot(n1, n2) <= 0)
                report.Note(report.foldedQuads, "quad of point " + std::to_string(i));
            if (!hardEdges) continue;
            for (int index : {f.indexA, f.indexB, f.indexC, f.indexD})
                if (Vector3::Dot(mesh.normals()[static_cast<size_t>(index)], outward) <= 0)
                    report.Note(report.inwardNormals,
                                "vertex normal on a face of point " + std::to_string(i));
        }
    }

    // The caps face out of the ends.
    const std::vector<int>& t = mesh.GetTriangles(0);
    const Vector3 back = -(line.firstPosition()->rotation * Vector3::forward);
    const Vector3 ahead = line.lastPosition()->rotation * Vector3::forward;
    for (int slot = 0; slot < 4; ++slot) {
        const size_t at = static_cast<size_t>(slot) * 3;
        const Vector3 n = TriangleNormal(v[static_cast<size_t>(t[at])], v[static_cast<size_t>(t[at + 1])],
                                         v[static_cast<size_t>(t[at + 2])]);
        if (Vector3::Dot(n, slot < 2 ? back : ahead) < 0.99f)
            report.Note(report.inwardCaps, "cap slot " + std::to_string(slot));
    }
    return report;
}

void ExpectSound(const LineMeshRenderer& line, bool hardEdges = true) {
    const SweepReport r = Inspect(line, hardEdges);
    EXPECT_EQ(r.nonFinite, 0) << r.first;
    EXPECT_EQ(r.badNormals, 0) << r.first;
    EXPECT_EQ(r.flippedTriangles, 0) << r.first;
    EXPECT_EQ(r.foldedQuads, 0) << r.first;
    EXPECT_EQ(r.inwardCaps, 0) << r.first;
    EXPECT_EQ(r.inwardNormals, 0) << r.first;
}

class LineMeshSweep : public LineMeshTest {};

TEST_F(LineMeshSweep, TheTestPathHoldsTheJointsItIsMeantTo) {
    const std::vector<Vector3> p = RibbonPath();
    ASSERT_EQ(static_cast<int>(p.size()), kPoints);
    int coincident = 0, reversals = 0, collinear = 0;
    for (size_t i = 1; i + 1 < p.size(); ++i) {
        const Vector3 in = p[i] - p[i - 1], out = p[i + 1] - p[i];
        if (in.magnitude() < 1e-5f) ++coincident;
        if (in.magnitude() > 1e-5f && out.magnitude() > 1e-5f) {
            const float angle = Vector3::Angle(in, out);
            if (angle > 179.9f) ++reversals;
            if (angle < 0.01f) ++collinear;
        }
    }
    EXPECT_EQ(coincident, 2);
    EXPECT_EQ(reversals, 2);
    EXPECT_GT(collinear, 30);
}

TEST_F(LineMeshSweep, RibbonBuiltThroughTheQueueIsSound) {
    LineMeshRenderer* line = MakeLine(RibbonPath(), Strip());
    ASSERT_EQ(line->count(), kPoints);
    const engine::Mesh& mesh = *line->mesh;
    EXPECT_EQ(mesh.vertexCount(), 8 + 16 * (kPoints - 1));
    EXPECT_EQ(mesh.GetTriangles(0).size(), static_cast<size_t>(12 + 24 * (kPoints - 1)));
    EXPECT_EQ(DegenerateTriangles(mesh), 0);
    EXPECT_EQ(mesh.Validate(), "");
    ExpectSound(*line);
}

TEST_F(LineMeshSweep, RibbonFromAFullRefreshIsTheSameMesh) {
    LineMeshRenderer* queued = MakeLine(RibbonPath(), Strip());
    LineMeshRenderer* refreshed = MakeLine(RibbonPath(), Strip());
    refreshed->Refresh();
    ASSERT_EQ(refreshed->mesh->vertexCount(), queued->mesh->vertexCount());
    EXPECT_EQ(refreshed->mesh->GetTriangles(0), queued->mesh->GetTriangles(0));
    float worst = 0;
    for (size_t i = 0; i < queued->mesh->vertices().size(); ++i)
        worst = std::fmax(worst, MaxDiff(queued->mesh->vertices()[i], refreshed->mesh->vertices()[i]));
    EXPECT_LT(worst, 1e-4f);
    ExpectSound(*refreshed);
}

TEST_F(LineMeshSweep, MovingEveryPointEachFrameKeepsTheBuffersAndTheShape) {
    LineMeshRenderer* line = MakeLine(RibbonPath(), Strip());
    const int vertices = line->mesh->vertexCount();
    const std::vector<Vector3> path = RibbonPath();
    for (int frame = 1; frame <= 5; ++frame) {
        // The whole strip flies on and turns (its joints keep their shape, so reversals stay exact).
        const Quaternion turn =
            Quaternion::Euler(5.0f * static_cast<float>(frame), 20.0f * static_cast<float>(frame), 0);
        const Vector3 flight{0.3f * static_cast<float>(frame), 0.1f, 2.0f * static_cast<float>(frame)};
        for (int i = 0; i < kPoints; ++i)
            line->SetPosition(i, turn * path[static_cast<size_t>(i)] + flight);
        Tick();
        SCOPED_TRACE("frame " + std::to_string(frame));
        EXPECT_EQ(line->mesh->vertexCount(), vertices);
        EXPECT_EQ(DegenerateTriangles(*line->mesh), 0);
        ExpectSound(*line);
    }
}

TEST_F(LineMeshSweep, SmoothRibbonIsSoundToo) {
    LineMeshRenderer* line = MakeRenderer();
    line->shape = Strip();
    line->breakAll = false;
    line->smoothGroup = {1, 2, 1, 2};  // the two faces smooth with nothing but along the line
    line->ClearLine();
    const std::vector<Vector3> path = RibbonPath();
    for (int i = 0; i < kPoints; ++i) {
        line->Add();
        line->SetPosition(i, path[static_cast<size_t>(i)]);
    }
    Tick();
    EXPECT_EQ(line->mesh->vertexCount(), 8 + 16 + 8 * (kPoints - 2));
    ExpectSound(*line, false);
}

TEST_F(LineMeshSweep, TwistTurnsTheRibbonSmoothlyAlongItsLength) {
    LineMeshRenderer* line = MakeLine(Straight(21, kStep), Strip());
    line->twist = engine::AnimationCurve::Linear(0, 0, 1, 1);
    line->twistRange = 180;
    line->Refresh();
    float previous = -1;
    for (int i = 0; i <= 20; ++i) {
        const LineMeshPosition& p = *line->positions[static_cast<size_t>(i)];
        // The ribbon's width direction (shape point 3 minus point 0) turns about the line.
        const Vector3 across = (p.shape3D[3] - p.shape3D[0]).normalized();
        const float angle = Vector3::Angle(Vector3::right, across);
        EXPECT_NEAR(angle, 9.0f * static_cast<float>(i), 1e-2f) << "point " << i;
        EXPECT_GT(angle, previous);
        previous = angle;
    }
    ExpectSound(*line);
    // Sampling without the twist gives the plain frame of the straight line.
    Vector3 position;
    Quaternion rotation;
    line->GetPositionAndDirection(3.3f, position, rotation, true);
    EXPECT_LT(Quaternion::Angle(rotation, Quaternion::identity), 0.1f);
    line->GetPositionAndDirection(3.3f, position, rotation, false);
    EXPECT_NEAR(Quaternion::Angle(rotation, Quaternion::identity), 180.0f * 3.3f / 10.0f, 0.1f);
}

}  // namespace
}  // namespace linemeshtest
