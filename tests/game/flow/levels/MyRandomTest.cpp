/*
 * Checks that MyRandom's static draws are repeatable and keep out of the engine's global random
 * sequence. A draw adds the seed of the waking component, reached through MyRandom::instance, to
 * the seed given with the call, and draws from Random seeded with that sum. The tests work out
 * expected values by seeding Random with the sum themselves. The last tests cover a scene without
 * the component and the seed's way through JSON records and prefabs.
 */
#include "support/engine/TestScene.h"

#include "engine/assets/JsonReader.h"
#include "engine/assets/JsonWriter.h"
#include "engine/assets/Prefab.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "game/flow/levels/MyRandom.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <vector>

using engine::Engine;
using engine::GameObject;
using engine::LogCapture;
using engine::Random;

namespace {

class MyRandomTest : public testsupport::SceneTest {
protected:
    // The object is active, so the component wakes inside AddComponent, before its seed is
    // written. A draw therefore has to read the field when it is called, not a value kept from
    // waking.
    MyRandom* MakeMyRandom(int32_t levelSeed) {
        MyRandom* r = GameObject::Create("random")->AddComponent<MyRandom>();
        r->seed = levelSeed;
        return r;
    }
};

TEST_F(MyRandomTest, WakingSetsTheInstance) {
    MyRandom* r = MakeMyRandom(0);
    EXPECT_EQ(MyRandom::instance.get(), r);
}

TEST_F(MyRandomTest, SameArgumentsGiveTheSameValue) {
    MakeMyRandom(11);
    const int first = MyRandom::Range(0, 10, 7);
    const int second = MyRandom::Range(0, 10, 7);
    EXPECT_EQ(first, second);
    const float f1 = MyRandom::Range(-1.0f, 1.0f, 3);
    const float f2 = MyRandom::Range(-1.0f, 1.0f, 3);
    EXPECT_EQ(f1, f2);
    EXPECT_GE(f1, -1.0f);
    EXPECT_LE(f1, 1.0f);
}

// Both runs start from seed 123. If a seeded draw left its own state behind, the next global draw
// of the second run would differ from the first run.
TEST_F(MyRandomTest, SeededDrawsLeaveTheGlobalSequenceUntouched) {
    MakeMyRandom(11);
    Random::InitState(123);
    std::vector<int> expected;
    for (int i = 0; i < 6; ++i)
        expected.push_back(Random::Range(0, 1000));

    Random::InitState(123);
    std::vector<int> interleaved;
    for (int i = 0; i < 6; ++i) {
        interleaved.push_back(Random::Range(0, 1000));
        MyRandom::Range(0, 10, 7);
        MyRandom::Range(0.0f, 5.0f, i);
    }
    EXPECT_EQ(interleaved, expected);
}

// Level seed 5 with call seed 2 and level seed 3 with call seed 4 both make 7, so both must match
// Random seeded with 7.
TEST_F(MyRandomTest, TheDrawIsSeededWithTheSumOfBothSeeds) {
    MyRandom* r = MakeMyRandom(5);
    Random::InitState(7);
    const int expectedInt = Random::Range(0, 1000);
    Random::InitState(7);
    const float expectedFloat = Random::Range(2.0f, 3.0f);

    EXPECT_EQ(MyRandom::Range(0, 1000, 2), expectedInt);
    EXPECT_EQ(MyRandom::Range(2.0f, 3.0f, 2), expectedFloat);
    r->seed = 3;
    EXPECT_EQ(MyRandom::Range(0, 1000, 4), expectedInt);

    // The sum wraps round like the 32-bit seed it is.
    r->seed = INT32_MAX;
    // INT32_MAX + 1 wraps to INT32_MIN, so this seed gives the value expected of the draw below.
    Random::InitState(INT32_MIN);
    const int wrapped = Random::Range(0, 1000000);
    EXPECT_EQ(MyRandom::Range(0, 1000000, 1), wrapped);
}

TEST_F(MyRandomTest, DifferentSeedsGiveDifferentValues) {
    MakeMyRandom(0);
    std::set<int> values;
    for (int s = 0; s < 50; ++s) {
        const int v = MyRandom::Range(0, 1000000, s);
        EXPECT_GE(v, 0);
        EXPECT_LT(v, 1000000);
        values.insert(v);
    }
    // Allows up to four repeats among the 50 draws, as different seeds may still land on the same
    // value.
    EXPECT_GT(values.size(), 45u);
}

TEST(MyRandomAbsent, ADrawWithoutTheComponentLogsAndUsesLevelSeedZero) {
    Engine engine;  // a fresh scene with no MyRandom in it
    ASSERT_FALSE(MyRandom::instance);
    engine::Debug::ResetOnce();
    LogCapture cap;
    Random::InitState(9);
    const int expected = Random::Range(0, 100);
    // Seed 55 differs from the draw's own seed 9, so the state comparison below fails if the draw
    // does not restore what it found.
    Random::InitState(55);
    const Random::State before = Random::state();
    EXPECT_EQ(MyRandom::Range(0, 100, 9), expected);
    EXPECT_EQ(Random::state(), before);
    EXPECT_TRUE(cap.Contains("no MyRandom in the scene")) << cap.Text();
}

TEST_F(MyRandomTest, TheSeedRoundTripsThroughJson) {
    MyRandom* r = MakeMyRandom(-123456);
    const engine::Json json = engine::WriteRecord(*r, "MyRandom");
    EXPECT_EQ(json, engine::Json::parse(R"({"seed": -123456})"));

    // Starts at 0 so that -123456 can come from nowhere but the record.
    MyRandom* other = MakeMyRandom(0);
    LogCapture cap;
    engine::ReadRecord(json, *other, "test/random.json", "MyRandom");
    EXPECT_EQ(other->seed, -123456);
    EXPECT_TRUE(cap.entries().empty()) << cap.Text();
}

TEST_F(MyRandomTest, SceneDataNamesTheComponentAndSetsItsSeed) {
    const engine::ComponentType* type = engine::TypeRegistry::FindComponent("MyRandom");
    ASSERT_NE(type, nullptr);
    EXPECT_NE(type->reflect, nullptr);
    LogCapture cap;
    auto prefab = engine::Prefab::Parse(
        R"({ "name": "Random", "components": [ { "type": "MyRandom", "seed": 42 } ] })", "test/random.json");
    ASSERT_TRUE(prefab) << cap.Text();
    GameObject* root = prefab->Instantiate();
    ASSERT_NE(root, nullptr) << cap.Text();
    MyRandom* r = root->GetComponent<MyRandom>();
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->seed, 42);
    EXPECT_EQ(r->TypeName(), "MyRandom");
    // Instantiating wakes the component, so the new one has become the instance.
    EXPECT_EQ(MyRandom::instance.get(), r);
}

}  // namespace
