// The shipped obstacle prefabs and sections: they load clean, their parts are wired, their
// blades face the right way, the water is wide enough, and spikes stay on their section while a
// path lays it.

#include "ObstacleTestSupport.h"

#include "engine/core/Debug.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "game/content/obstacles/DeadlyWater.h"
#include "game/content/obstacles/Guillotine.h"
#include "game/content/obstacles/ObstacleBlade.h"
#include "game/content/obstacles/Spike.h"
#include "game/content/obstacles/SpikeWall.h"
#include "game/paths/Section.h"

#include <string>
#include <vector>

namespace obstacletest {
namespace {

// Loads shipped JSON files as they are and inspects the resulting objects, so a mistake in the
// content fails here even when the component code is right.
class ObstacleContentTest : public ObstacleTest {
protected:
    // A failed load is recorded without ending the test and the null pointer is still returned, so
    // each caller has to assert on the result before using it.
    GameObject* Load(const std::string& path) {
        GameObject* go = engine::Instantiate(engine::Assets::Load<engine::Prefab>(path));
        EXPECT_TRUE(go) << path;
        return go;
    }
};

TEST_F(ObstacleContentTest, EveryPrefabAndSectionLoadsWithoutAComplaint) {
    const std::vector<std::string> files = {
        "prefabs/content/obstacle_blade.json",
        "prefabs/content/guillotine.json",
        "prefabs/content/spike.json",
        "prefabs/content/spike_wall.json",
        "prefabs/content/deadly_water.json",
        "sections/obstacle_blades.json",
        "sections/guillotines.json",
        "sections/spikes.json",
        "sections/water.json",
    };
    for (const std::string& file : files) {
        SCOPED_TRACE(file);
        // Opened before the load and once per file, so it collects messages from loading as well
        // as from the ticks, and a failure is traced to the right file.
        engine::LogCapture log;
        GameObject* go = Load(file);
        ASSERT_TRUE(go);
        Tick(5);
        // Levels below Warning pass; a single warning or anything more severe fails the file.
        for (const engine::LogEntry& e : log.entries())
            EXPECT_LT(e.level, engine::LogLevel::Warning) << e.message;
        // Only sections are laid end to end. End minus start must be (0, 0, 10): ten units
        // straight ahead, with no step sideways or in height.
        if (file.starts_with("sections/")) {
            auto* section = go->GetComponent<Section>();
            ASSERT_TRUE(section);
            EXPECT_TRUE(section->hasJoints());
            EXPECT_VEC_NEAR(section->endLocalPosition() - section->startLocalPosition(), Vector3(0, 0, 10),
                            1e-5f);
        }
        // Destruction is deferred, so a tick follows to complete it; otherwise this object would
        // still be in the scene, and could log, while the next file is tested.
        engine::Object::Destroy(go);
        Tick(1);
    }
}

TEST_F(ObstacleContentTest, SawsCutWithTheirEdgeTowardsTheStripOnTheRoadAndHangingAbove) {
    GameObject* section = Load("sections/obstacle_blades.json");
    ASSERT_TRUE(section);
    Tick(1);
    const std::vector<ObstacleBlade*> blades = section->GetComponentsInChildren<ObstacleBlade>();
    ASSERT_EQ(blades.size(), 2u);
    int onRoad = 0, hanging = 0;
    for (ObstacleBlade* blade : blades) {
        ASSERT_EQ(blade->bladeColliders.size(), 1u);
        engine::Collider* edge = blade->bladeColliders[0].get();
        ASSERT_TRUE(edge);
        EXPECT_FALSE(edge->isTrigger());
        // The y of a unit up vector is the cosine of its tilt from vertical, so 0.99 allows about
        // 8 degrees. A blade lying at any other angle falls in neither branch and is caught by the
        // counts after the loop.
        const float up = edge->transform()->up().y;
        const engine::Bounds b = edge->bounds();
        if (up > 0.99f) {
            ++onRoad;
            EXPECT_NEAR(b.min().y, 0.0f, 0.05f) << "standing on the road";
            EXPECT_GT(b.max().y, 1.2f);
        } else if (up < -0.99f) {
            ++hanging;
            EXPECT_GT(b.min().y, 4.0f) << "leaves room to fly between the saws";
        }
    }
    EXPECT_EQ(onRoad, 1);
    EXPECT_EQ(hanging, 1);
}

TEST_F(ObstacleContentTest, AWallGathersItsSpikesWhichWaitKinematicAndPointAtTheStrip) {
    GameObject* go = Load("prefabs/content/spike_wall.json");
    ASSERT_TRUE(go);
    Tick(1);
    auto* wall = go->GetComponent<SpikeWall>();
    ASSERT_TRUE(wall);
    // Asserted before the loop, which would pass without checking anything on an empty list.
    ASSERT_GE(wall->spikes.size(), 12u);
    for (const engine::Ref<Spike>& spike : wall->spikes) {
        ASSERT_TRUE(spike && spike->rb);
        EXPECT_TRUE(spike->rb->isKinematic());
        // Each spike needs a body on its own object. If it shared one with the wall, it could not
        // fly off separately when the wall breaks.
        EXPECT_EQ(spike->rb->gameObject(), spike->gameObject());
        EXPECT_TRUE(spike->GetComponentInChildren<engine::Collider>());
        // Up is the spike's pointing direction, and back is -z, against a strip that travels along
        // +z.
        EXPECT_VEC_NEAR(spike->transform()->up(), Vector3::back, 1e-5f);
    }
}

TEST_F(ObstacleContentTest, NoFramePartCanPinAStripThatDriftedAgainstIt) {
    // The strip cannot steer sideways: a solid post or rail in its way would hold it there for
    // good. Only the parts that act on it are solid at the strip's heights: the spikes, which
    // break away, and the guillotine's blade; the guillotine's beam is above any flight.
    const struct {
        const char* path;
        float flightCeiling;
    } rows[] = {{"prefabs/content/spike_wall.json", 7.5f}, {"prefabs/content/guillotine.json", 7.5f}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.path);
        GameObject* go = Load(row.path);
        ASSERT_NE(go, nullptr);
        int acting = 0;
        for (engine::Collider* c : go->GetComponentsInChildren<engine::Collider>(true)) {
            // The lowest point decides: a solid part reaching from 7 to 9 still counts, because a
            // strip below the ceiling of 7.5 can touch it.
            if (c->isTrigger() || c->bounds().min().y > row.flightCeiling) continue;
            const bool spike = c->GetComponentInParent<Spike>() != nullptr;
            // A blade is recognised by having a different body above it than the prefab's root. A
            // post with no body of its own finds the root's body, or null when the root has none,
            // so both sides are equal and it counts as frame.
            const bool blade =
                c->GetComponentInParent<engine::Rigidbody>() != go->GetComponent<engine::Rigidbody>();
            EXPECT_TRUE(spike || blade) << c->gameObject()->name() << " stands solid in the strip's way";
            acting += spike || blade;
        }
        // Without this, a prefab whose solid parts were all gone would pass, since the loop would
        // have nothing to reject.
        EXPECT_GT(acting, 0);
    }
}

TEST_F(ObstacleContentTest, TheWaterCatchesAStripFallingOffTheRoadOrIntoTheGap) {
    GameObject* section = Load("sections/water.json");
    ASSERT_TRUE(section);
    Tick(1);
    auto* water = section->GetComponentInChildren<DeadlyWater>();
    ASSERT_TRUE(water);
    auto* volume = water->GetComponent<engine::BoxCollider>();
    ASSERT_TRUE(volume && volume->isTrigger());
    const engine::Bounds b = volume->bounds();
    // The road is 8 wide: a strip sliding off either side still falls in.
    EXPECT_LT(b.min().x, -4.0f - 4.0f);
    EXPECT_GT(b.max().x, 4.0f + 4.0f);
    // Together with the next check, the volume must span the section's whole length from 0 to 10,
    // so no strip of road lacks water beneath it.
    EXPECT_LE(b.min().z, 0.0f + 1e-4f);
    EXPECT_GE(b.max().z, 10.0f - 1e-4f);
    EXPECT_LT(b.max().y, 0.0f) << "below the road";
    // Nothing solid over the gap.
    for (engine::BoxCollider* box : section->GetComponentsInChildren<engine::BoxCollider>()) {
        if (box->isTrigger()) continue;
        const engine::Bounds s = box->bounds();
        // A solid box may end by z 2.6 or begin from 7.4, which leaves the 4.8 units between them
        // open to fall through. Triggers are skipped because they hold nothing up.
        EXPECT_TRUE(s.max().z <= 2.6f || s.min().z >= 7.4f) << box->gameObject()->name();
    }
}

TEST_F(ObstacleContentTest, SpikesStayOnTheirSectionWhileAPathLaysIt) {
    GameObject* section = Load("sections/spikes.json");
    ASSERT_TRUE(section);
    // Local positions are taken while the section still has its loaded scale. Once it is scaled to
    // zero, a world point can no longer be converted back to a local one.
    std::vector<std::pair<Spike*, Vector3>> local;
    for (Spike* s : section->GetComponentsInChildren<Spike>())
        local.emplace_back(s, section->transform()->InverseTransformPoint(s->transform()->position()));
    ASSERT_FALSE(local.empty());
    const Vector3 place{0, 0, 40}, from{0, 20, 40};
    section->transform()->localScale(Vector3::zero);
    // Runs to 60 inclusive so that t ends at exactly 1. At i = 30 the section is at (0, 10, 40)
    // with half its size; the first tick runs at scale zero, the hardest case for bodies parented
    // to it.
    for (int i = 0; i <= 60; ++i) {
        const float t = static_cast<float>(i) / 60.0f;
        section->transform()->position(Vector3::Lerp(from, place, t));
        section->transform()->localScale(Vector3::one * t);
        Tick(1);
    }
    // The section now rests, so a spike whose body lagged behind or was pushed away during the
    // laying would show its offset.
    Tick(5);
    for (const auto& [spike, at] : local) {
        SCOPED_TRACE(spike->gameObject()->name());
        EXPECT_FALSE(spike->broken);
        // Adding the local offset to the place is enough because the section ends unrotated at
        // scale one: a spike at local z 5 belongs at z 45.
        EXPECT_VEC_NEAR(spike->transform()->position(), place + at, 1e-3f);
    }
}

}  // namespace
}  // namespace obstacletest
