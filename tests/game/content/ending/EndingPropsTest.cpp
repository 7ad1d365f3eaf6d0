/*
 * Exercises three props of the ending on live scene objects: a door locked by keys, a group of
 * bonuses that reacts when one is cut, and a bonus ending that resets the multiplier. The tests
 * call the props' own methods and then read what changed on their neighbours: colliders,
 * sliceables, the current menu or the counter. Door tests share one prepared scene, while the
 * bonus tests build theirs from the strip, block and cutting helpers of the base fixture. Timed
 * effects are followed by ticking, where 15 ticks make 0.25 s.
 */
#include "EndingTestSupport.h"

#include "engine/physics/Collider.h"
#include "game/content/ending/BonusEnding.h"
#include "game/content/ending/EndBonusHolder.h"
#include "game/content/ending/EndingKeysManager.h"
#include "game/content/ending/EndingMultiplicatorManager.h"
#include "game/content/ending/LockDoor.h"

namespace endingtest {
namespace {

// Holds a menu, a counter that wants two keys, and a door whose lock sits on a child of the
// sliceable root, so opening has to reach up to the parent to stop the cutting.
class LockDoorTest : public EndingTest {
protected:
    void SetUp() override {
        menu = GameObject::Create("Menu")->AddComponent<MenuManager>();
        keys = GameObject::Create("Keys")->AddComponent<EndingKeysManager>();
        keys->maxKeyCount(2);
        GameObject* root = GameObject::Create("Door");
        root->AddComponent<engine::BoxCollider>();
        doorSliceable = root->AddComponent<Sliceable>();
        GameObject* go = GameObject::Create("Lock");
        go->transform()->SetParent(root->transform(), false);
        door = go->AddComponent<LockDoor>();
        door->lockPart = Part(go, "LockPart", 0.0f);
        door->topPart = Part(go, "Top", 1.0f);
        door->bottomPart = Part(go, "Bottom", -1.0f);
        // The colliders are listed before the first tick, because the tests expect them to be off
        // already once the door has started.
        for (int i = 0; i < 2; ++i) {
            GameObject* behind = GameObject::Create("Behind");
            door->collidersToEnable.emplace_back(behind->AddComponent<engine::BoxCollider>());
        }
        Tick(1);
        // The menu is walked through Game into Ending after the tick, so a test begins inside the
        // ending unless it sets another menu.
        menu->SetMenu(Menu::Game, 0.0f, 0.0f);
        menu->SetMenu(Menu::Ending, 0.0f, 0.0f);
    }

    // The offset is local to the lock, so the halves start at y 1 and -1 wherever the door stands.
    static engine::Transform* Part(GameObject* parent, const std::string& name, float y) {
        GameObject* go = GameObject::Create(name);
        go->transform()->SetParent(parent->transform(), false);
        go->transform()->localPosition({0, y, 0});
        return go->transform();
    }

    bool CollidersEnabled() const {
        bool all = true;
        for (const auto& c : door->collidersToEnable)
            all = all && c->enabled();
        return all;
    }
    // Not the negation of CollidersEnabled: with one of the two colliders on, both helpers return
    // false, so a door that switches just part of its list fails either check.
    bool CollidersDisabled() const {
        bool none = true;
        for (const auto& c : door->collidersToEnable)
            none = none && !c->enabled();
        return none;
    }

    MenuManager* menu = nullptr;
    EndingKeysManager* keys = nullptr;
    Sliceable* doorSliceable = nullptr;
    LockDoor* door = nullptr;
};

TEST_F(LockDoorTest, TheDoorOpensOnlyWithEnoughKeysThenTurnsItsLockAndSlidesApart) {
    EXPECT_TRUE(CollidersDisabled()) << "what lies behind the door waits for it to open";
    // One key of the two required: the attempt must leave the flag, the colliders and the
    // sliceable as they were.
    keys->keyCount(1);
    door->TryToOpen();
    EXPECT_FALSE(door->openend);
    EXPECT_TRUE(CollidersDisabled());
    EXPECT_TRUE(doorSliceable->enabled());

    // The count goes from 1 to 2 and reaches maxKeyCount, so the same call now opens the door.
    keys->AddKey();
    door->TryToOpen();
    EXPECT_TRUE(door->openend);
    EXPECT_TRUE(CollidersEnabled());
    EXPECT_FALSE(doorSliceable->enabled()) << "an open door can no longer be cut";
    Tick(15);  // 0.25 s: the lock has turned, the halves have not moved yet
    // The absolute value accepts a half turn reported as 180 or as -180, which are the same
    // rotation.
    EXPECT_NEAR(std::abs(door->lockPart->localEulerAngles().z), 180.0f, 0.5f);
    EXPECT_NEAR(door->topPart->localPosition().y, 1.0f, 1e-3f);
    Tick(30);  // 0.5 s more
    // After 45 ticks, 0.75 s in all, each half has moved 2 units outwards: 1 to 3 and -1 to -3.
    EXPECT_NEAR(door->topPart->localPosition().y, 3.0f, 1e-3f);
    EXPECT_NEAR(door->bottomPart->localPosition().y, -3.0f, 1e-3f);
}

TEST_F(LockDoorTest, WithoutAKeyCounterTheDoorStaysShut) {
    engine::Object::Destroy(keys->gameObject());
    // The frame lets the destruction take effect before the door is asked. From here on the
    // fixture's keys pointer must not be used.
    Tick(1);
    door->TryToOpen();
    EXPECT_FALSE(door->openend);
}

TEST_F(LockDoorTest, PassingTheDoorClosedInTheEndingWins) {
    struct Row {
        const char* name;
        bool open;
        Menu menuBefore;
        Menu menuAfter;
    };
    const Row rows[] = {
        {"closed, in the ending", false, Menu::Ending, Menu::GameWon},
        {"open, in the ending", true, Menu::Ending, Menu::Ending},
        {"closed, during play", false, Menu::Game, Menu::Game},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Going back through Start and Game gives every row the same beginning; otherwise the
        // GameWon reached by the first row would carry over into the second.
        menu->SetMenu(Menu::Start, 0.0f, 0.0f);
        menu->SetMenu(Menu::Game, 0.0f, 0.0f);
        if (row.menuBefore == Menu::Ending) menu->SetMenu(Menu::Ending, 0.0f, 0.0f);
        // The flag is written directly, so PassOver is tested apart from keys and the opening
        // movement.
        door->openend = row.open;
        door->PassOver();
        EXPECT_EQ(menu->currentMenu(), row.menuAfter);
    }
}

class EndBonusHolderTest : public EndingTest {};

TEST_F(EndBonusHolderTest, CuttingOneBonusMakesTheOthersShrinkAway) {
    MakeStrip(10);
    GameObject* holderObject = GameObject::Create("Holder");
    std::vector<EndingBox*> bonuses;
    for (int i = 0; i < 3; ++i) {
        EndingBox* b = MakeBlock(holderObject, "Bonus" + std::to_string(i));
        b->transform()->localPosition({3.0f * static_cast<float>(i), 0, 0});
        bonuses.push_back(b);
    }
    auto* holder = holderObject->AddComponent<EndBonusHolder>();
    Tick(1);
    ASSERT_EQ(holder->sliceables.size(), 3u);
    // These references read as null once their objects are destroyed, which the last checks rely
    // on; the raw pointers in bonuses would dangle there.
    const engine::Ref<GameObject> second(bonuses[1]->gameObject());
    const engine::Ref<GameObject> third(bonuses[2]->gameObject());

    const SliceResult r = CutThrough(bonuses[0]->sliceable.get());
    ASSERT_TRUE(r.sliced);
    EXPECT_NE(r.positive->GetComponent<Sliceable>(), nullptr) << "the halves of the one cut are left alone";
    EXPECT_EQ(second->GetComponent<Sliceable>(), nullptr) << "the others can no longer be cut";
    EXPECT_EQ(third->GetComponent<Sliceable>(), nullptr);
    Tick(15);  // 0.25 s: shrinking
    EXPECT_GT(second->transform()->localScale().x, 0.0f);
    EXPECT_LT(second->transform()->localScale().x, 1.0f);
    // By now 35 ticks, about 0.58 s, have followed the cut, and the shrunken bonuses must be
    // destroyed, not just scaled to nothing.
    Tick(20);
    EXPECT_FALSE(second.get());
    EXPECT_FALSE(third.get());
}

TEST_F(EndBonusHolderTest, AMissedCutLeavesTheGroupWhole) {
    MakeStrip(10);
    GameObject* holderObject = GameObject::Create("Holder");
    EndingBox* a = MakeBlock(holderObject, "A");
    EndingBox* b = MakeBlock(holderObject, "B");
    b->transform()->localPosition({3, 0, 0});
    holderObject->AddComponent<EndBonusHolder>();
    Tick(1);
    // The plane lies at y 10, far above the block, so nothing is cut. CutThrough can't be used
    // because it aims at the centre.
    a->sliceable->Slice(Plane(Vector3::up, Vector3(0, 10, 0)), 0, {});
    // Longer than the 35 ticks after which the uncut bonuses are gone in the test above, so a
    // group wrongly set off would show.
    Tick(40);
    EXPECT_NE(b->GetComponent<Sliceable>(), nullptr);
    EXPECT_EQ(b->transform()->localScale(), Vector3::one);
}

TEST_F(EndingTest, ABonusEndingStartsTheMultiplierAgainOnce) {
    auto* counter = GameObject::Create("Multiplier")->AddComponent<EndingMultiplicatorManager>();
    auto* bonus = GameObject::Create("Bonus")->AddComponent<BonusEnding>();
    counter->multiplicator(3.0f);
    bonus->InitBonusEnding();
    EXPECT_EQ(counter->multiplicator(), 1.0f);
    EXPECT_TRUE(bonus->isInit);
    // A value other than 1 is needed here: a second reset would turn 2 back into 1 and be noticed.
    counter->multiplicator(2.0f);
    bonus->InitBonusEnding();
    EXPECT_EQ(counter->multiplicator(), 2.0f) << "once";
}

}  // namespace
}  // namespace endingtest
