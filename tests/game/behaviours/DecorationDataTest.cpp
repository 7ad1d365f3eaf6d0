/*
 * Loads one prefab that carries the decoration components and checks that their settings arrive
 * from the JSON unchanged. The text is parsed, built into an object without waking it, and each
 * component is then fetched and its fields compared with the data. No frame is run, so the checks
 * concern loading and not behaviour. A key renamed on either side shows up here as a field that
 * differs from the value in the text.
 */
#include "BehavioursTestSupport.h"

#include "engine/assets/Prefab.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/TrailRenderer.h"
#include "game/behaviours/ChangeColor.h"
#include "game/behaviours/FadeTrailBySpeed.h"
#include "game/behaviours/MyMaterialCloner.h"
#include "game/behaviours/Rainbownizer.h"
#include "game/behaviours/RandomGrass.h"
#include "game/behaviours/RandomMaterial.h"
#include "game/behaviours/RandomPlacer.h"
#include "game/behaviours/WaveTEST.h"

namespace behaviourstest {
namespace {

class DecorationDataTest : public BehavioursTest {};

TEST_F(DecorationDataTest, SettingsAreReadFromSceneDataUnderTheirOwnNames) {
    // Has to exist before Parse, so that messages from both parsing and building are counted.
    engine::LogCapture cap;
    auto prefab = engine::Prefab::Parse(R"({
        "name": "Decor",
        "components": [
            { "type": "MeshRenderer", "materials": [ { "asset": "materials/pillar.json" } ] },
            { "type": "TrailRenderer" },
            { "type": "ChangeColor", "renderer": { "ref": "", "component": "MeshRenderer" },
              "colors": ["#FF0000", "#00FF0080"], "asynchronously": false,
              "baseMaterials": [ { "asset": "materials/rail.json" } ] },
            { "type": "Rainbownizer", "meshRenderer": { "ref": "", "component": "MeshRenderer" }, "hueIncrease": 25 },
            { "type": "RandomMaterial", "materials": [ { "asset": "materials/floor_dark.json" },
              { "asset": "materials/floor_light.json" } ], "isInit": true },
            { "type": "RandomPlacer", "gameObjects": [ { "asset": "prefabs/floor_slab.json" } ] },
            { "type": "RandomGrass", "area": [3, 4], "minSize": [0.1, 0.2, 0.3], "maxSize": [1, 2, 3] },
            { "type": "MyMaterialCloner", "All": false, "IDs": [0, 2] },
            { "type": "FadeTrailBySpeed", "minSpeed": 1, "maxSpeed": 8, "minFade": 0.1, "maxFade": 0.9 },
            { "type": "TEST" },
            { "type": "WaveTEST", "maxCount": 7, "amplitude": 0.5, "offsetFactor": 0.2, "frequency": 3 }
        ]
    })",
                                        "prefabs/decor.json");
    ASSERT_NE(prefab, nullptr);
    engine::Prefab::BuildOptions options;
    options.wake = false;
    engine::GameObject* go = prefab->Build(options);
    ASSERT_NE(go, nullptr);
    // TEST and TrailRenderer have no field checks further down, so for them this count is the
    // evidence that they loaded without complaint. The captured text is streamed so that a failure
    // shows the message itself.
    EXPECT_EQ(cap.Count("ASSETS:"), 0) << cap.Text();

    const auto* change = go->GetComponent<ChangeColor>();
    // The reference must resolve to the renderer built on this very object.
    EXPECT_EQ(change->renderer.get(), go->GetComponent<engine::MeshRenderer>());
    // An assertion rather than an expectation, because the next line indexes the list and would
    // read past its end if an entry were lost.
    ASSERT_EQ(change->colors.size(), 2u);
    // The eight-digit colour form ends in alpha: hexadecimal 80 is 128, so alpha is 128 / 255,
    // about 0.502.
    EXPECT_EQ(change->colors[1], engine::Color(0, 1, 0, 128.0f / 255.0f));
    EXPECT_FALSE(change->asynchronously);
    ASSERT_EQ(change->baseMaterials.size(), 1u);
    EXPECT_EQ(change->baseMaterials[0].path(), "materials/rail.json");
    EXPECT_TRUE(change->baseMaterials[0]);

    const auto* rainbow = go->GetComponent<Rainbownizer>();
    EXPECT_EQ(rainbow->meshRenderer.get(), go->GetComponent<engine::MeshRenderer>());
    EXPECT_EQ(rainbow->hueIncrease, 25.0f);

    const auto* random = go->GetComponent<RandomMaterial>();
    EXPECT_EQ(random->materials.size(), 2u);
    EXPECT_TRUE(random->isInit);
    const auto* placer = go->GetComponent<RandomPlacer>();
    ASSERT_EQ(placer->gameObjects.size(), 1u);
    EXPECT_TRUE(placer->gameObjects[0]);

    const auto* grass = go->GetComponent<RandomGrass>();
    EXPECT_EQ(grass->area, engine::Vector2(3, 4));
    EXPECT_EQ(grass->minSize, Vector3(0.1f, 0.2f, 0.3f));
    EXPECT_EQ(grass->maxSize, Vector3(1, 2, 3));

    const auto* cloner = go->GetComponent<MyMaterialCloner>();
    EXPECT_FALSE(cloner->All);
    // Compares the whole list, so its length, its order and the gap between 0 and 2 all count.
    EXPECT_EQ(cloner->IDs, (std::vector<int>{0, 2}));

    const auto* fade = go->GetComponent<FadeTrailBySpeed>();
    EXPECT_EQ(fade->minSpeed, 1.0f);
    EXPECT_EQ(fade->maxSpeed, 8.0f);
    // 0.1 and 0.9 have no exact binary form, so a few units of rounding are allowed; 1 and 8 are
    // exact and are compared exactly.
    EXPECT_FLOAT_EQ(fade->minFade, 0.1f);
    EXPECT_FLOAT_EQ(fade->maxFade, 0.9f);

    const auto* wave = go->GetComponent<WaveTEST>();
    EXPECT_EQ(wave->maxCount, 7);
    EXPECT_EQ(wave->amplitude, 0.5f);
    EXPECT_FLOAT_EQ(wave->offsetFactor, 0.2f);
    EXPECT_EQ(wave->frequency, 3.0f);
}

}  // namespace
}  // namespace behaviourstest
