#pragma once

#include "engine/render/MeshFilter.h"
#include "game/geometry/linemesh/LineMeshRenderer.h"
#include "game/paper/strip/PaperTestSupport.h"
#include "game/paper/visuals/PaperDrawer.h"

#include <vector>

namespace visualstest {

using engine::Vector2;
using engine::Vector3;

/// The strip fixture, for tests of the real visuals.
class PaperVisualsTest : public papertest::PaperTest {
protected:
    static PaperDrawer* DrawerOf(const Paper& paper) {
        return dynamic_cast<PaperDrawer*>(paper.paperDrawer.get());
    }

    /// The chain from `first` along nextSection.
    static std::vector<PaperSection*> Chain(PaperSection* first) {
        std::vector<PaperSection*> out;
        for (PaperSection* s = first; s && out.size() < 1000; s = s->nextSection.get())
            out.push_back(s);
        return out;
    }

    /// The drawer's points sit on the chain: point i on section i's front end, the last one on the
    /// tail's back end, all in the drawer's local space; every point carries `shape`.
    static void ExpectDrawsChain(const PaperDrawer& drawer, const std::vector<PaperSection*>& chain,
                                 const std::vector<Vector2>& shape) {
        const LineMeshRenderer* line = drawer.lineMeshRenderer.get();
        ASSERT_NE(line, nullptr);
        ASSERT_FALSE(chain.empty());
        ASSERT_EQ(line->count(), static_cast<int>(chain.size()) + 1);
        const engine::Transform* self = drawer.transform();
        for (size_t i = 0; i <= chain.size(); ++i) {
            SCOPED_TRACE(engine::Fmt("point {}", i));
            const Vector3 want = i < chain.size() ? FrontEnd(*chain[i]) : BackEnd(*chain.back());
            EXPECT_VEC_NEAR(line->positions[i]->position, self->InverseTransformPoint(want), 1e-4f);
            const std::vector<Vector2>& got = line->positions[i]->shape2D;
            ASSERT_EQ(got.size(), shape.size());
            for (size_t k = 0; k < shape.size(); ++k) {
                EXPECT_NEAR(got[k].x, shape[k].x, 1e-6f);
                EXPECT_NEAR(got[k].y, shape[k].y, 1e-6f);
            }
        }
    }

    /// The shipped strip's cross-section, 0.5 wide and 0.02 thick.
    static std::vector<Vector2> StripShape() {
        return {{-0.25f, -0.01f}, {-0.25f, 0.01f}, {0.25f, 0.01f}, {0.25f, -0.01f}};
    }
};

}  // namespace visualstest
