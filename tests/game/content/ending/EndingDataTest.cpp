// The shipped tower pieces load wired the way the code expects them.
#include "EndingTestSupport.h"

#include "engine/assets/Assets.h"
#include "engine/assets/Prefab.h"
#include "engine/core/Debug.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "game/content/ending/EndBonusHolder.h"
#include "game/content/ending/EndingKeysManager.h"
#include "game/content/ending/KeyPickup.h"
#include "game/content/ending/LockDoor.h"
#include "game/content/obstacles/DeadlyWater.h"
#include "game/flow/levels/Checkpoint.h"
#include "game/paths/Section.h"

#include <algorithm>
#include <string>

namespace endingtest {
namespace {

// Builds shipped files into the scene and inspects the result. The two geometry helpers judge by
// world-aligned collider bounds, not by simulated contact, and rely on Build leaving the piece at
// the origin, so that a z value is a distance along the section.
class EndingDataTest : public EndingTest {
protected:
    /// The shipped prefab `path`, built at the origin; fails the test on load problems.
    GameObject* Build(const std::string& path) {
        // The capture has to exist before the load, so that messages from both loading and
        // instantiating are checked below. One warning is enough to fail the test.
        engine::LogCapture log;
        const auto prefab = engine::Assets::Load<engine::Prefab>(path);
        EXPECT_TRUE(prefab) << path;
        // EXPECT_TRUE does not stop the function, so a failed load has to return here before the
        // prefab is used. Callers must be ready for a null result.
        if (!prefab) return nullptr;
        GameObject* go = prefab->Instantiate();
        EXPECT_NE(go, nullptr) << path;
        for (const auto& entry : log.entries())
            EXPECT_LT(entry.level, engine::LogLevel::Warning) << path << ": " << entry.message;
        return go;
    }

    /// Whether a solid (non-trigger) collider of `root` holds the road up at (0, z): it spans x 0
    /// and that z, and its top is at the road's level or below.
    static bool SolidBelow(GameObject* root, float z) {
        for (engine::Collider* c : root->GetComponentsInChildren<engine::Collider>(true)) {
            if (c->isTrigger()) continue;
            const engine::Bounds b = c->bounds();
            // The height limit keeps walls and blocks from passing as floor: a collider whose top
            // is at 3 is refused even when it spans the point.
            if (b.min().z <= z && z <= b.max().z && b.min().x <= 0.0f && 0.0f <= b.max().x &&
                b.max().y <= 0.5f)
                return true;
        }
        return false;
    }

    /// Whether deadly water lies under (0, z) of `root`: a strip falling off the road there ends in
    /// it instead of falling for ever.
    static bool WaterBelow(GameObject* root, float z) {
        for (DeadlyWater* water : root->GetComponentsInChildren<DeadlyWater>(true)) {
            auto* trigger = water->GetComponent<engine::Collider>();
            if (!trigger || !trigger->isTrigger()) continue;
            const engine::Bounds b = trigger->bounds();
            // One trigger alone must reach from x -8 to 8. Two narrower ones side by side would
            // not count, even if together they covered the width.
            if (b.min().z <= z && z <= b.max().z && b.min().x <= -8.0f && 8.0f <= b.max().x &&
                b.max().y <= 0.0f)
                return true;
        }
        return false;
    }
};

TEST_F(EndingDataTest, TheEndingsSectionsCarryWaterUnderTheirWholeLength) {
    const struct {
        const char* path;
        // The length along z up to which each section is probed.
        float length;
    } rows[] = {{"sections/end.json", 20}, {"sections/ending_box.json", 4.5f}, {"sections/reward.json", 30}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.path);
        GameObject* root = Build(row.path);
        ASSERT_NE(root, nullptr);
        // Probing starts just inside the edge and goes on every half unit. For the box section of
        // 4.5 that gives nine points, from 0.05 to 4.05.
        for (float z = 0.05f; z < row.length; z += 0.5f)
            EXPECT_TRUE(WaterBelow(root, z)) << "z " << z;
    }
    GameObject* reward = Build("sections/reward.json");
    // The section is 30 long, so 38 lies beyond it. The next check, at 45, shows that the water
    // does end and that the helper can also answer no.
    EXPECT_TRUE(WaterBelow(reward, 38.0f)) << "past the back wall too";
    EXPECT_FALSE(WaterBelow(reward, 45.0f));
}

TEST_F(EndingDataTest, AStripFlyingOnPastTheRewardBesideOrAboveItsWallIsCaught) {
    // Nothing is laid after the reward section: a strip that drifted off the row sideways, or flies
    // over the back wall, must still end the level there instead of flying on for ever.
    GameObject* reward = Build("sections/reward.json");
    ASSERT_NE(reward, nullptr);
    // WaterBelow only looks for water under the road. Here the strip may be high up or far to the
    // side, so the volumes themselves are collected and tested for holding a point.
    std::vector<engine::Bounds> catches;
    for (DeadlyWater* water : reward->GetComponentsInChildren<DeadlyWater>(true))
        if (auto* trigger = water->GetComponent<engine::Collider>(); trigger && trigger->isTrigger())
            catches.push_back(trigger->bounds());
    // Five sideways positions by four heights give twenty points, all at z 32, two units past the
    // section's length. Each must lie inside at least one volume, so a gap between two of them
    // fails the test.
    for (float x : {-20.0f, -9.0f, 0.0f, 9.0f, 20.0f})
        for (float y : {1.0f, 6.0f, 14.0f, 30.0f}) {
            bool caught = false;
            for (const engine::Bounds& b : catches)
                caught = caught || (b.min().x <= x && x <= b.max().x && b.min().y <= y && y <= b.max().y &&
                                    b.min().z <= 32.0f && 32.0f <= b.max().z);
            EXPECT_TRUE(caught) << "x " << x << " y " << y;
        }
}

TEST_F(EndingDataTest, TheBoxSectionCarriesAWiredBoxWithAReadableFace) {
    GameObject* root = Build("sections/ending_box.json");
    ASSERT_NE(root, nullptr);
    ASSERT_NE(root->GetComponent<Section>(), nullptr);
    EndingBox* box = root->GetComponentInChildren<EndingBox>(true);
    ASSERT_NE(box, nullptr);
    GameObject* block = box->gameObject();
    // Each reference is compared with the component on this very block. One that pointed to some
    // other object would pass a null check and still make the wrong thing react.
    EXPECT_EQ(box->sliceable.get(), block->GetComponent<Sliceable>());
    EXPECT_EQ(box->sliceableColor.get(), block->GetComponent<SliceableColor>());
    EXPECT_EQ(box->sliceableParticles.get(), block->GetComponent<SliceableParticles>());
    EXPECT_EQ(box->sliceableSound.get(), block->GetComponent<SliceableSound>());
    EXPECT_EQ(box->sliceableAddSection.get(), block->GetComponent<SliceableAddSection>());
    EXPECT_EQ(box->blockRenderer.get(), block->GetComponent<engine::MeshRenderer>());
    ASSERT_NE(box->blockText.get(), nullptr);
    EXPECT_EQ(box->blockText->transform()->parent(), block->transform());
    // What the last-section win configures is there.
    EXPECT_NE(block->GetComponent<SliceableStuck>(), nullptr);
    EXPECT_NE(block->GetComponent<SliceableKinematic>(), nullptr);
    EXPECT_NE(block->GetComponent<SliceableDestroy>(), nullptr);
    EXPECT_EQ(block->GetComponent<SliceableStuck>()->stuckDuration, 0.0f) << "boxes only hold a last section";
    EXPECT_EQ(box->sliceableParticles->colorsToUse, ColorsToUse::THIS_GRADIENT)
        << "the burst takes the box colour";

    // The label is read straight after the call, with no frame between, so setting the value must
    // write the text at once.
    box->SetValue(2.0f);
    EXPECT_EQ(box->blockText->text(), "x2");
    // Upright and square in the world, whatever the block's scale: the label is not stretched.
    const Vector3 s = box->blockText->transform()->lossyScale();
    EXPECT_NEAR(s.x, 1.0f, 1e-3f);
    EXPECT_NEAR(s.y, 1.0f, 1e-3f);
    EXPECT_NEAR(box->blockText->transform()->up().y, 1.0f, 1e-4f);
    // On the side that faces the ending camera (+x), just outside the block.
    const Vector3 facePosition = box->blockText->transform()->position();
    const engine::Bounds blockBounds = block->GetComponent<engine::MeshRenderer>()->bounds();
    // Within the block the text would be hidden, and far from it the text would seem to float, so
    // it must sit less than 0.1 outside the face.
    EXPECT_GT(facePosition.x, blockBounds.max().x);
    EXPECT_LT(facePosition.x, blockBounds.max().x + 0.1f);
    EXPECT_NEAR(box->blockText->transform()->forward().x, -1.0f, 1e-4f) << "read from -z: faces +x";
    EXPECT_TRUE(SolidBelow(root, 2.0f));
    // The head's blade is no longer than its body: a solid block would stop the head in the very
    // step the blade reaches it, before the cut takes the block's collider away.
    auto* blockCollider = block->GetComponent<engine::BoxCollider>();
    ASSERT_NE(blockCollider, nullptr);
    EXPECT_TRUE(blockCollider->isTrigger());
}

TEST_F(EndingDataTest, TheStripCutsThroughAShippedBoxWithoutBeingStopped) {
    // With five sections this is an ordinary cut and not the winning one, which would hold both
    // halves still.
    MakeStrip(5);
    GameObject* root = Build("sections/ending_box.json");
    ASSERT_NE(root, nullptr);
    EndingBox* box = root->GetComponentInChildren<EndingBox>(true);
    // The box and its reactions need a frame to start before the block is sliced.
    Tick(1);
    Sliceable* sliceable = box->sliceable.get();
    // The plane is level and passes through the block's own position, with its normal up, so the
    // positive piece is the upper half.
    sliceable->Slice(Plane(Vector3::up, sliceable->transform()->position()), 0, {});
    // This is checked before any step: the strip could otherwise bump into the block between the
    // attempt and its result.
    EXPECT_EQ(sliceable->GetComponent<engine::BoxCollider>(), nullptr) << "the block stops blocking at once";
    SliceResult r;
    // The result comes during the next step, so a listener added after Slice is still in time. It
    // writes to a local by reference, which therefore has to outlive that step.
    sliceable->onSliced.Add(sliceable, [&r](const SliceResult& got) { r = got; });
    Step(1);
    ASSERT_TRUE(r.sliced);
    EXPECT_TRUE(r.negativeBody->isKinematic()) << "the lower half stays where it stood";
    EXPECT_FALSE(r.positiveBody->isKinematic()) << "the upper half is thrown off";
    // Colliders on children count too: a single enabled one on either half would still block the
    // strip.
    for (GameObject* piece : {r.positive.get(), r.negative.get()})
        for (engine::Collider* c : piece->GetComponentsInChildren<engine::Collider>(true))
            EXPECT_FALSE(c->enabled()) << "the strip passes between the halves";
}

TEST_F(EndingDataTest, TheEndSectionBuildsATowerOfTwentyBoxesAndStartsTheEndingAtTheRow) {
    GameObject* root = Build("sections/end.json");
    ASSERT_NE(root, nullptr);
    Ending* ending = root->GetComponentInChildren<Ending>(true);
    ASSERT_NE(ending, nullptr);
    EXPECT_EQ(ending->GetComponent<Section>(), nullptr) << "the tower moves: not on the section root";
    EXPECT_EQ(ending->endingBoxSection.prefab().path(), "sections/ending_box.json");
    EXPECT_EQ(ending->rewardSection.prefab().path(), "sections/reward.json");
    // No frame has run since the build, so this is the count the tower is set up for and not a
    // count of boxes standing in the scene.
    EXPECT_EQ(ending->boxCount(), 20);
    EXPECT_TRUE(std::is_sorted(ending->multiplicators.begin(), ending->multiplicators.end()));
    // The list is sorted, so a first value above 1 means that every box value in it raises the
    // score.
    EXPECT_GT(ending->multiplicators.front(), 1.0f);
    EXPECT_LT(ending->startPitch, ending->endPitch);
    EXPECT_NE(ending->colors.Evaluate(0.0f), ending->colors.Evaluate(1.0f));

    // The row's start enters the Ending menu through the tower.
    int hooks = 0;
    // Calls are matched by method name over all the checkpoints of the section. There must be
    // exactly one: with none, no checkpoint would start the ending.
    for (Checkpoint* c : root->GetComponentsInChildren<Checkpoint>(true))
        for (const auto& call : c->onEnter.calls)
            if (call.method == "InitEnding") {
                EXPECT_EQ(call.target.get(), ending->gameObject());
                ++hooks;
            }
    EXPECT_EQ(hooks, 1);
    // Floor is checked close to both ends of the section, which is 20 long.
    EXPECT_TRUE(SolidBelow(root, 1.0f));
    EXPECT_TRUE(SolidBelow(root, 19.0f));
}

TEST_F(EndingDataTest, TheRewardSectionHasAFloorToTheEndABonusGroupAndTheDoor) {
    GameObject* root = Build("sections/reward.json");
    ASSERT_NE(root, nullptr);
    // Near the start, the middle and near the end of the 30 units of the section.
    for (float z : {1.0f, 15.0f, 29.0f})
        EXPECT_TRUE(SolidBelow(root, z)) << "z " << z;
    EXPECT_FALSE(SolidBelow(root, 40.0f)) << "the floor ends with the section";
    EndBonusHolder* holder = root->GetComponentInChildren<EndBonusHolder>(true);
    ASSERT_NE(holder, nullptr);
    EXPECT_EQ(holder->GetComponentsInChildren<Sliceable>(true).size(), 3u);
    LockDoor* door = root->GetComponentInChildren<LockDoor>(true);
    ASSERT_NE(door, nullptr);
    EXPECT_TRUE(door->lockPart && door->topPart && door->bottomPart && door->keysText);
    ASSERT_EQ(door->collidersToEnable.size(), 1u);
    ASSERT_NE(door->collidersToEnable[0].get(), nullptr);
    // Only the method names are gathered, in no fixed order. The check below asks that each
    // expected name occurs, not how often or on which object.
    std::vector<std::string> methods;
    for (Checkpoint* c : root->GetComponentsInChildren<Checkpoint>(true))
        for (const auto& call : c->onEnter.calls)
            methods.push_back(call.method);
    for (const char* m : {"TryToOpen", "PassOver", "GameWon"})
        EXPECT_NE(std::find(methods.begin(), methods.end(), m), methods.end()) << m;
}

TEST_F(EndingDataTest, TheKeyPickupAddsOneKeyThroughItsTrigger) {
    // The counter is made before the pickup is triggered, so that there is something to receive
    // the key.
    auto* keys = GameObject::Create("Keys")->AddComponent<EndingKeysManager>();
    GameObject* key = Build("prefabs/content/key.json");
    ASSERT_NE(key, nullptr);
    auto* checkpoint = key->GetComponent<Checkpoint>();
    ASSERT_NE(checkpoint, nullptr);
    ASSERT_TRUE(key->GetComponent<engine::Collider>()->isTrigger());
    Tick(1);
    // The event is fired directly, without a body entering the trigger. The key can only arrive if
    // the call stored in the shipped file reaches the pickup.
    checkpoint->onEnter.Invoke();
    EXPECT_EQ(keys->keyCount(), 1);
}

}  // namespace
}  // namespace endingtest
