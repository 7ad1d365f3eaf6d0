/*
 * Checks that path and section settings can be given as prefab JSON. The first test parses a path
 * prefab, instantiates it and clones the result, then holds both objects to the same values and
 * writes the clone back to JSON. The second gives a section its joints as data and appends it to a
 * path, which must place it by them.
 */
#include "PathsTestSupport.h"

#include "engine/assets/Instantiate.h"
#include "engine/assets/JsonWriter.h"
#include "engine/assets/Prefab.h"

namespace pathstest {
namespace {

class Path3DDataTest : public PathTest {};

TEST_F(Path3DDataTest, TuningIsReadFromDataWithEasesByNameAndSurvivesCopyAndWrite) {
    engine::LogCapture cap;
    auto prefab = engine::Prefab::Parse(R"({
        "name": "Scenery",
        "components": [ { "type": "Path3D",
            "offsetAdding": [0, 0, 30], "durationAdding": 0.5, "easeAdding": "OutBack",
            "scaleRemoving": [1, 1, 1], "durationRemoving": 2, "easeRemoving": "Linear",
            "easePath": "InOutSine" } ]
    })",
                                        "prefabs/scenery_path.json");
    ASSERT_NE(prefab, nullptr);
    engine::GameObject* loaded = prefab->Instantiate();
    // Cloning the loaded object rather than instantiating the prefab again shows that a copy
    // carries over the values read from JSON.
    engine::GameObject* copy = engine::Instantiate(loaded);
    for (engine::GameObject* go : {loaded, copy}) {
        SCOPED_TRACE(go->name());
        auto* path = go->GetComponent<Path3D>();
        ASSERT_NE(path, nullptr);
        EXPECT_VEC_NEAR(path->offsetAdding, Vector3(0, 0, 30), 1e-6f);
        EXPECT_VEC_NEAR(path->scaleAdding, Vector3::zero, 1e-6f);  // not in the file: default
        EXPECT_FLOAT_EQ(path->durationAdding, 0.5f);
        EXPECT_EQ(path->easeAdding, engine::Ease::OutBack);
        EXPECT_VEC_NEAR(path->offsetRemoving, Vector3(0, -20, 0), 1e-6f);
        EXPECT_VEC_NEAR(path->scaleRemoving, Vector3::one, 1e-6f);
        EXPECT_FLOAT_EQ(path->durationRemoving, 2.0f);
        EXPECT_EQ(path->easeRemoving, engine::Ease::Linear);
        EXPECT_EQ(path->easePath, engine::Ease::InOutSine);
    }
    EXPECT_EQ(cap.Count("ASSETS:"), 0) << cap.Text();

    // The clone is written, so these values have been through parsing, copying and writing; eases
    // go out as names, not numbers.
    const engine::Json written = engine::WriteObjectTree(copy)["components"][0];
    EXPECT_EQ(written["easeAdding"], "OutBack");
    EXPECT_EQ(written["easePath"], "InOutSine");
    EXPECT_FALSE(written.contains("offsetRemoving"));  // a default
}

TEST_F(Path3DDataTest, SectionJointsAndDebugFlagAreData) {
    auto prefab = engine::Prefab::Parse(R"({
        "name": "Given",
        "components": [ { "type": "Section", "debug": true,
            "startPos": [0, 0, -1], "startRot": [0, 0, 0, 1], "endPos": [0, 0, 9], "endRot": [0, 0, 0, 1] } ]
    })",
                                        "sections/given.json");
    ASSERT_NE(prefab, nullptr);
    engine::LogCapture cap;
    Path3D* path = MakePath();
    Section* s = path->Add(engine::Asset<engine::Prefab>("sections/given.json", prefab));
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(cap.Count("PATHS:"), 0) << cap.Text();
    EXPECT_TRUE(s->debug);
    EXPECT_VEC_NEAR(s->endPos, Vector3(0, 0, 9), 1e-6f);
    Settle();
    // The start joint is at z = -1 under the root, so the root has to come to z = 1 for the joint
    // to meet the path's origin.
    EXPECT_VEC_NEAR(StartJoint(s).position, Vector3::zero, 1e-4f);
}

}  // namespace
}  // namespace pathstest
