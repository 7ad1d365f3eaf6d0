#pragma once

#include "support/engine/TestScene.h"

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/render/Mesh.h"
#include "game/geometry/linemesh/LineMeshControlPoint.h"
#include "game/geometry/linemesh/LineMeshRenderer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace linemeshtest {

using engine::Quaternion;
using engine::Vector2;
using engine::Vector3;

/// The default unit square, clockwise in x right, y up.
inline std::vector<Vector2> Square() {
    return {{-0.5f, -0.5f}, {-0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, -0.5f}};
}

/// A strip's cross-section: w wide, h thick, clockwise as the strip's drawer builds it.
inline std::vector<Vector2> Strip(float w = 0.4f, float h = 0.02f) {
    return {{-w / 2, -h / 2}, {-w / 2, h / 2}, {w / 2, h / 2}, {w / 2, -h / 2}};
}

inline float MaxDiff(const Vector3& a, const Vector3& b) {
    return std::fmax(std::fabs(a.x - b.x), std::fmax(std::fabs(a.y - b.y), std::fabs(a.z - b.z)));
}

/// A free-standing control point with the renderer's defaults for a square cross-section.
inline LineMeshPosition MakePoint(const Vector3& position, const std::vector<Vector2>& shape = Square()) {
    LineMeshPosition p;
    p.position = position;
    p.shape2D = shape;
    p.maxStretching = 10.0f;
    p.smoothConnections.assign(shape.size(), false);
    return p;
}

/// Refreshes a chain of free-standing points in order, as the renderer does for an open line.
inline void RefreshChain(std::vector<LineMeshPosition>& chain) {
    for (size_t i = 0; i < chain.size(); ++i)
        chain[i].RefreshPosition(i > 0 ? &chain[i - 1] : nullptr,
                                 i + 1 < chain.size() ? &chain[i + 1] : nullptr, i == 0);
}

/// Vertex indices used by at least one triangle that is not degenerate in its indices.
inline std::set<int> ReferencedVertices(const engine::Mesh& mesh) {
    std::set<int> used;
    for (int s = 0; s < mesh.subMeshCount(); ++s) {
        const std::vector<int>& t = mesh.GetTriangles(s);
        for (size_t i = 0; i + 2 < t.size(); i += 3) {
            if (t[i] == t[i + 1] && t[i + 1] == t[i + 2]) continue;
            used.insert(t[i]);
            used.insert(t[i + 1]);
            used.insert(t[i + 2]);
        }
    }
    return used;
}

/// Triangles whose three indices are equal (removed or unused reservations).
inline int DegenerateTriangles(const engine::Mesh& mesh) {
    int count = 0;
    for (int s = 0; s < mesh.subMeshCount(); ++s) {
        const std::vector<int>& t = mesh.GetTriangles(s);
        for (size_t i = 0; i + 2 < t.size(); i += 3)
            if (t[i] == t[i + 1] && t[i + 1] == t[i + 2]) ++count;
    }
    return count;
}

/// Outward normal of triangle (a, b, c) in the engine's winding, or zero for a sliver lower than 1e-5.
inline Vector3 TriangleNormal(const Vector3& a, const Vector3& b, const Vector3& c) {
    const Vector3 cross = Vector3::Cross(b - a, c - a);
    const float longest =
        std::fmax(Vector3::Distance(a, b), std::fmax(Vector3::Distance(b, c), Vector3::Distance(c, a)));
    if (!(longest > 0.0f) || cross.magnitude() <= 1e-5f * longest) return Vector3::zero;
    return cross.normalized();
}

/// A fresh engine per test; the renderer lives on its own object. Tick() runs frames of 0.02 s.
class LineMeshTest : public testsupport::SceneTest {
protected:
    LineMeshTest() : SceneTest({}, 0.02f) {}

    LineMeshRenderer* MakeRenderer(const std::string& name = "Line") {
        return engine::GameObject::Create(name)->AddComponent<LineMeshRenderer>();
    }

    /// A renderer with points at these positions, built through the queue and one update.
    LineMeshRenderer* MakeLine(const std::vector<Vector3>& points,
                               const std::vector<Vector2>& shape = Square()) {
        LineMeshRenderer* line = MakeRenderer();
        line->shape = shape;
        line->ClearLine();
        for (size_t i = 0; i < points.size(); ++i) {
            line->Add();
            line->SetPosition(static_cast<int>(i), points[i]);
        }
        Tick();
        return line;
    }

    /// Points every `step` along +z.
    static std::vector<Vector3> Straight(int count, float step = 1.0f) {
        std::vector<Vector3> out;
        for (int i = 0; i < count; ++i)
            out.push_back(Vector3{0, 0, step * static_cast<float>(i)});
        return out;
    }
};

}  // namespace linemeshtest
