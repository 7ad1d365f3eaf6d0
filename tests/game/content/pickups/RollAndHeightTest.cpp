/*
 * Exercises a strip-rolling trigger and a shared random height walk by building small scenes,
 * stepping them and reading the results back. The trigger tests set a feature flag, let the scene
 * start, then move a probe body through trigger boxes and look at the strip's roll. The height
 * tests create objects one after another; the walk lives in static fields of RandomHeight, so each
 * new object continues from where the previous one left it. The last test fills those statics and
 * the pickup sound statics by hand and checks that a process reset restores them.
 */
#include "engine/core/ProcessState.h"
#include "engine/core/Random.h"
#include "engine/platform/Application.h"
#include "engine/platform/LaunchOptions.h"
#include "game/content/ContentTestSupport.h"
#include "game/content/pickups/ChangePaperRollOrientation.h"
#include "game/content/pickups/Collectable.h"
#include "game/content/pickups/RandomHeight.h"
#include "game/flow/managers/MyAB.h"

#include <cmath>
#include <vector>

namespace contenttest {
namespace {

void UsePlatform(engine::DeviceProfile profile) {
    engine::LaunchOptions options;
    options.platform = profile;
    engine::Application::Configure(options);
}

class RollTriggerTest : public ContentTest {
protected:
    // The platform is chosen after the base set-up and before a trigger exists. The tests then
    // switch the iOS flag of MyAB themselves, before the first step.
    void SetUp() override {
        ContentTest::SetUp();
        UsePlatform(engine::DeviceProfile::iOS);
    }

    // Builds a unit box trigger around the given position. With z = 1 it spans 0.5 to 1.5, so a
    // probe waiting at z = -1 begins well outside it.
    static ChangePaperRollOrientation* MakeTrigger(ChangePaperRollOrientation::Orientation orientation,
                                                   const Vector3& position) {
        GameObject* go = GameObject::Create("RollTrigger");
        go->transform()->position(position);
        auto* box = go->AddComponent<engine::BoxCollider>();
        box->isTrigger(true);
        box->size(Vector3::one);
        auto* trigger = go->AddComponent<ChangePaperRollOrientation>();
        trigger->orientation = orientation;
        return trigger;
    }
};

TEST_F(RollTriggerTest, WithoutTheVerticalBladesFeatureTriggersVanishAndTheStripStaysFlat) {
    MyAB::VerticalSwords_iOS = false;
    Paper* paper = MakePaper(10);
    ChangePaperRollOrientation* trigger =
        MakeTrigger(ChangePaperRollOrientation::Orientation::VERTICAL, {0, 0, 1});
    // The trigger is expected to be destroyed, so a Ref is kept: it turns false when its object
    // goes, while the raw pointer would dangle.
    engine::Ref<GameObject> object(trigger->gameObject());
    engine::Rigidbody* probe = MakeProbe({0, 0, -1}, paper);
    Steps(2);
    EXPECT_FALSE(object) << "removed when the level starts";
    // Moves the probe to where the trigger stood. The roll must remain 0 because nothing is left
    // there to react.
    probe->MovePosition({0, 0, 1});
    Steps(3);
    EXPECT_FLOAT_EQ(paper->roll(), 0.0f);
}

// The two boxes sit at z = 1 and z = 3, covering 0.5 to 1.5 and 2.5 to 3.5, so each move of the
// probe meets one trigger at a time.
TEST_F(RollTriggerTest, ASectionPassingRollsItsStripOnceAndTheTriggerRemovesItself) {
    MyAB::VerticalSwords_iOS = true;
    Paper* paper = MakePaper(10);
    auto* up = MakeTrigger(ChangePaperRollOrientation::Orientation::VERTICAL, {0, 0, 1});
    engine::Ref<ChangePaperRollOrientation> upRef(up);
    ChangePaperRollOrientation* down =
        MakeTrigger(ChangePaperRollOrientation::Orientation::HORIZONTAL, {0, 0, 3});
    engine::Ref<ChangePaperRollOrientation> downRef(down);
    engine::Rigidbody* probe = MakeProbe({0, 0, -1}, paper);
    Steps(2);
    ASSERT_TRUE(upRef) << "kept while the feature is on";
    probe->MovePosition({0, 0, 1});
    Steps(2);
    EXPECT_TRUE(paper->isVertical());
    EXPECT_FALSE(upRef) << "the component removed itself";
    probe->MovePosition({0, 0, 3});
    Steps(2);
    EXPECT_FLOAT_EQ(paper->roll(), 0.0f);
    EXPECT_FALSE(downRef) << "fired, then removed itself";
}

// Calls Flip directly, with no steps and no probe, so the result depends on the orientation field
// at the moment of the call and on Paper::main.
TEST_F(RollTriggerTest, FlipRollsTheMainStrip) {
    MyAB::VerticalSwords_iOS = true;
    Paper* paper = MakePaper(5);
    ChangePaperRollOrientation* trigger =
        MakeTrigger(ChangePaperRollOrientation::Orientation::VERTICAL, {0, 0, 10});
    trigger->Flip();
    EXPECT_TRUE(paper->isVertical());
    trigger->orientation = ChangePaperRollOrientation::Orientation::HORIZONTAL;
    trigger->Flip();
    EXPECT_FALSE(paper->isVertical());
    // With the main strip cleared, the test passes if the call simply returns; there is no value
    // left to compare.
    Paper::main.reset();
    trigger->Flip();  // no strip: nothing to roll
}

class RandomHeightTest : public ContentTest {
protected:
    // The fields are filled in right after the component is added and before the caller steps the
    // scene, because the object takes its height during that step.
    static RandomHeight* MakeObject(const Vector3& localPosition, float amplitude, float frequence,
                                    float damping) {
        GameObject* go = GameObject::Create("Height");
        go->transform()->localPosition(localPosition);
        auto* height = go->AddComponent<RandomHeight>();
        height->amplitude = amplitude;
        height->frequence = frequence;
        height->damping = damping;
        return height;
    }
};

TEST_F(RandomHeightTest, TheFirstObjectSetsTheReferenceAndTheNextOnesWalkFromIt) {
    RandomHeight* first = MakeObject({1, 4, 2}, 2, 0.5f, 0);
    Steps(1);
    EXPECT_TRUE(RandomHeight::isInit);
    EXPECT_FLOAT_EQ(RandomHeight::initHeight, 4.0f);
    EXPECT_FLOAT_EQ(first->transform()->localPosition().y, 4.0f);

    // Amplitude 0 at the reference: no pull, no move, whatever its own height was.
    RandomHeight* still = MakeObject({3, 9, 7}, 0, 0.5f, 0);
    Steps(1);
    // The object's own y of 9 is replaced by the walk's current height of 4, while x and z keep
    // the values it was placed with.
    EXPECT_FLOAT_EQ(still->transform()->localPosition().y, 4.0f);
    EXPECT_FLOAT_EQ(still->transform()->localPosition().x, 3.0f);
    EXPECT_FLOAT_EQ(still->transform()->localPosition().z, 7.0f);

    // A walk above the reference is pulled down, below it pulled up.
    RandomHeight::height = 10.0f;
    // Starting from speed 0 makes the sign after one step show the direction of the pull: height
    // 10 is 6 above the reference of 4, and -2 is 6 below it.
    RandomHeight::heightSpeed = 0.0f;
    RandomHeight* high = MakeObject({0, 0, 0}, 1, 0.5f, 0);
    Steps(1);
    EXPECT_LT(RandomHeight::heightSpeed, 0.0f);
    EXPECT_LT(high->transform()->localPosition().y, 10.0f);
    RandomHeight::height = -2.0f;
    RandomHeight::heightSpeed = 0.0f;
    MakeObject({0, 0, 0}, 1, 0.5f, 0);
    Steps(1);
    EXPECT_GT(RandomHeight::heightSpeed, 0.0f);
}

TEST_F(RandomHeightTest, ADampedRowStaysNearTheReferenceAndMovesSmoothly) {
    // A fixed seed makes the 300 draws repeatable, so the numeric bounds below cannot fail by
    // chance on some runs.
    engine::Random::InitState(7);
    MakeObject({0, 3, 0}, 1, 0.05f, 0.1f);
    Steps(1);
    std::vector<float> heights;
    for (int i = 0; i < 300; ++i) {
        RandomHeight* h = MakeObject({0, 0, static_cast<float>(i)}, 1, 0.05f, 0.1f);
        // One step per object keeps the walk in creation order, so neighbouring entries in the
        // list are neighbouring steps of the walk.
        Steps(1);
        heights.push_back(h->transform()->localPosition().y);
    }
    float largestStep = 0.0f;
    for (size_t i = 0; i < heights.size(); ++i) {
        EXPECT_NEAR(heights[i], 3.0f, 1.0f) << "object " << i;
        if (i > 0) largestStep = std::max(largestStep, std::fabs(heights[i] - heights[i - 1]));
    }
    EXPECT_LT(largestStep, 0.2f) << "neighbours differ by a small step, not by a fresh draw";
    // A row of identical heights would satisfy both upper bounds, so this confirms that the walk
    // really moves.
    EXPECT_GT(largestStep, 0.0f);
}

TEST_F(RandomHeightTest, ClearingTheInitFlagStartsANewReference) {
    MakeObject({0, 2, 0}, 1, 0.5f, 0);
    Steps(1);
    // Clearing the flag alone is enough: the next object replaces the reference of 2 with its own
    // 6 and the speed is back at 0.
    RandomHeight::isInit = false;
    RandomHeight* next = MakeObject({0, 6, 0}, 1, 0.5f, 0);
    Steps(1);
    EXPECT_FLOAT_EQ(RandomHeight::initHeight, 6.0f);
    EXPECT_FLOAT_EQ(RandomHeight::heightSpeed, 0.0f);
    EXPECT_FLOAT_EQ(next->transform()->localPosition().y, 6.0f);
}

}  // namespace
}  // namespace contenttest

namespace contenttest {
namespace {

// Uses no scene. Every static gets a value different from its expected start value, so a field
// that the reset missed would show up.
TEST(PickupProcessState, TheHeightWalkAndThePitchSeriesStartOverAfterAProcessReset) {
    RandomHeight::isInit = true;
    RandomHeight::heightSpeed = 0.5f;
    RandomHeight::height = 3.0f;
    RandomHeight::initHeight = 2.0f;
    Collectable::lastSoundPitch = 2.2f;
    Collectable::lastSoundTime = 14.0f;
    engine::ProcessState::Reset();
    EXPECT_FALSE(RandomHeight::isInit);
    EXPECT_EQ(RandomHeight::heightSpeed, 0.0f);
    EXPECT_EQ(RandomHeight::height, 0.0f);
    EXPECT_EQ(RandomHeight::initHeight, 0.0f);
    EXPECT_EQ(Collectable::lastSoundPitch, 0.0f);
    EXPECT_LT(Collectable::lastSoundTime, -1e30f) << "no pickup behind a fresh game";
}

}  // namespace
}  // namespace contenttest
