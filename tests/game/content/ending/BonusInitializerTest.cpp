#include "EndingTestSupport.h"

#include "game/behaviours/Rainbownizer.h"
#include "game/content/ending/BonusInitializer.h"
#include "game/content/pickups/RandomHeight.h"

namespace endingtest {
namespace {

class BonusInitializerTest : public EndingTest {
protected:
    /// A started Rainbownizer on a cube of colour `c`; returns the cube's colour after it started.
    Color RainbowCube(const Color& c) {
        GameObject* go = GameObject::Create("Cube");
        auto* renderer = go->AddComponent<engine::MeshRenderer>();
        auto material = std::make_shared<engine::Material>();
        material->color(c);
        renderer->sharedMaterial(material);
        go->AddComponent<Rainbownizer>()->meshRenderer = renderer;
        Tick(1);
        return renderer->sharedMaterial()->color();
    }

    /// A started RandomHeight (no random pull) at local height `y`; returns its height after it
    /// started.
    float HeightObject(float y) {
        GameObject* go = GameObject::Create("Pickup");
        go->transform()->localPosition({0, y, 0});
        go->AddComponent<RandomHeight>();
        Tick(1);
        return go->transform()->localPosition().y;
    }
};

TEST_F(BonusInitializerTest, ABonusLevelStartsTheRainbowRowAndTheHeightWalkAfresh) {
    const Color red(1, 0, 0, 1);
    const Color blue(0, 0, 1, 1);
    EXPECT_EQ(RainbowCube(red), red) << "the first of a row keeps its colour";
    EXPECT_EQ(RainbowCube(blue), red) << "the next one takes it";
    EXPECT_EQ(HeightObject(2.0f), 2.0f) << "the first sets the reference height";
    EXPECT_NEAR(HeightObject(6.0f), 2.0f, 1e-4f) << "the next one goes on from it";

    GameObject::Create("Bonus")->AddComponent<BonusInitializer>();
    EXPECT_FALSE(Rainbownizer::isInit);
    EXPECT_FALSE(RandomHeight::isInit);
    EXPECT_EQ(RainbowCube(blue), blue) << "a new row begins";
    EXPECT_EQ(HeightObject(6.0f), 6.0f) << "a new reference height";
}

}  // namespace
}  // namespace endingtest
