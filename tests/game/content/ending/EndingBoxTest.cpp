/*
 * Cuts ending boxes with a strip and checks what each cut does to the multiplier, the score, the
 * menu and the two halves. SetUp leaves the menu in Ending with fifteen uncut boxes that share one
 * inactive tower, so a test only has to make a strip and cut. The strip's section count picks the
 * path: with one section outside rainbow the cut wins and holds the head, otherwise the box is
 * just cut. A valued box reports through its tower to the counter, whose value the score reads
 * through a static hook.
 */
#include "EndingTestSupport.h"

#include "engine/core/Time.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/content/ending/EndingMultiplicatorManager.h"
#include "game/flow/managers/MoneyManager.h"
#include "game/flow/managers/ScoreManager.h"
#include "game/slicing/SliceableSpace.h"

#include <cmath>
#include <limits>

namespace endingtest {
namespace {

/// A row of boxes owned by a tower, without a path: box i carries the value of box i of a
/// 5-per-step row over {1.5, 2, 3}, and every box is cut in turn by the blade.
class EndingBoxTest : public EndingTest {
protected:
    void SetUp() override {
        menu = GameObject::Create("Menu")->AddComponent<MenuManager>();
        counter = GameObject::Create("Multiplier")->AddComponent<EndingMultiplicatorManager>();
        // A tower that owns the boxes but builds nothing (it never starts).
        towerObject = GameObject::Create("Tower");
        // Switched off before the Ending is added, so the component is never on an active object.
        towerObject->SetActive(false);
        tower = towerObject->AddComponent<Ending>();
        for (int i = 0; i < 15; ++i) {
            EndingBox* box = MakeBlock(nullptr, "Box" + std::to_string(i + 1));
            box->transform()->position({0, 0, 4.0f * static_cast<float>(i)});
            box->ending(tower);
            // NaN marks a box without a value. Only every fifth box gets one: i = 4 is box 5 with
            // 1.5, i = 9 is box 10 with 2, and i = 14 is box 15 with 3.
            box->SetValue((i + 1) % 5 == 0 ? (i == 4   ? 1.5f
                                              : i == 9 ? 2.0f
                                                       : 3.0f)
                                           : std::numeric_limits<float>::quiet_NaN());
            boxes.push_back(box);
        }
        // The boxes get a frame to start before the menu moves and anything is cut.
        Tick(1);
        menu->SetMenu(Menu::Game, 0.0f, 0.0f);
        menu->SetMenu(Menu::Ending, 0.0f, 0.0f);
    }

    /// Cuts boxes first..last (counted from 1), in order.
    void CutBoxes(int first, int last) {
        // ASSERT_TRUE leaves only this helper: after a failed cut the calling test still goes on
        // to its own checks.
        for (int i = first; i <= last; ++i)
            ASSERT_TRUE(CutThrough(boxes[static_cast<size_t>(i - 1)]->sliceable.get()).sliced) << "box " << i;
    }

    MenuManager* menu = nullptr;
    EndingMultiplicatorManager* counter = nullptr;
    GameObject* towerObject = nullptr;
    Ending* tower = nullptr;
    // A cut replaces a box by its halves, so an entry must not be used again once its box was cut.
    std::vector<EndingBox*> boxes;
};

TEST_F(EndingBoxTest, TheFurthestValuedBoxCutSetsTheMultiplier) {
    MakeStrip(20);
    EXPECT_EQ(counter->multiplicator(), 1.0f) << "no box cut";
    CutBoxes(1, 4);
    EXPECT_EQ(counter->multiplicator(), 1.0f) << "blank boxes set nothing";
    // Boxes 5 and 10 are the valued ones in this range, so the multiplier goes to 1.5 and then to
    // 2. Boxes 11 and 12 are blank and must leave the 2 alone.
    CutBoxes(5, 12);
    EXPECT_EQ(counter->multiplicator(), 2.0f);
    ASSERT_TRUE(ScoreManager::endingMultiplicatorHook);
    EXPECT_EQ(ScoreManager::endingMultiplicatorHook(), 2.0f) << "what the score pays with";
}

TEST_F(EndingBoxTest, AMissedCutOrABoxOutsideATowerSetsNothing) {
    MakeStrip(20);
    // Box 10 is worth 2, so a miss wrongly counted would show up in the multiplier.
    EndingBox* box = boxes[9];
    // The plane lies at height 10 while the box stands at 0, so it passes over the box. The step
    // gives the attempt time to be settled.
    box->sliceable->Slice(Plane(Vector3::up, Vector3(0, 10, 0)), 0, {});
    Step(1);
    EXPECT_EQ(counter->multiplicator(), 1.0f);
    // This box has a value but is never given a tower, so its cut has nobody to report to.
    EndingBox* stray = MakeBlock(nullptr, "Stray");
    stray->SetValue(3.0f);
    Step(1);
    ASSERT_TRUE(CutThrough(stray->sliceable.get()).sliced);
    EXPECT_EQ(counter->multiplicator(), 1.0f);
    // The cut destroyed the stray box: the scene hook is tried on a second one, left whole.
    EndingBox* hooked = MakeBlock(nullptr, "Hooked");
    hooked->SetValue(3.0f);
    tower->OnBoxSliced(hooked);
    EXPECT_EQ(counter->multiplicator(), 3.0f) << "the scene hook takes any valued box";
}

TEST_F(EndingBoxTest, AWonLevelPaysTheScoreTimesTheMultiplierOfTheBoxCut) {
    // Saved values are cleared before the managers are made, so nothing kept from an earlier run
    // can enter the totals below.
    engine::PlayerPrefs::DeleteAll();
    auto* money = GameObject::Create("Money")->AddComponent<MoneyManager>();
    auto* score = GameObject::Create("Score")->AddComponent<ScoreManager>();
    Tick(1);
    MakeStrip(20);
    // SetUp had already reached Ending before the score manager existed, so the level is played
    // again from Start, with the points added during Game.
    menu->SetMenu(Menu::Start, 0.0f, 0.0f);
    menu->SetMenu(Menu::Game, 0.0f, 0.0f);
    score->AddScore(50);
    menu->SetMenu(Menu::Ending, 0.0f, 0.0f);
    Tick(70);
    // Box 9 is blank and box 10 is worth 2, so the 50 points become 50 x 2 = 100, both as score
    // and as money.
    CutBoxes(9, 10);
    menu->SetMenu(Menu::GameWon, 0.0f, 0.0f);
    Tick(2);
    EXPECT_EQ(money->money(), 100);
    EXPECT_EQ(score->score(), 100);
}

TEST_F(EndingBoxTest, TheLastSectionSticksInTheBoxItReachesAndWins) {
    Paper* strip = MakeStrip(1);
    const SliceResult r = CutThrough(boxes[2]->sliceable.get());
    ASSERT_TRUE(r.sliced);
    EXPECT_EQ(menu->currentMenu(), Menu::GameWon);
    EXPECT_EQ(counter->multiplicator(), 1.0f) << "box 3 has no value";
    EXPECT_EQ(strip->paperSections.size(), 1u);
    EXPECT_TRUE(strip->head->rb->isKinematic()) << "the head sticks in the box";
    ASSERT_TRUE(r.positiveBody && r.negativeBody);
    EXPECT_TRUE(r.positiveBody->isKinematic());
    EXPECT_TRUE(r.negativeBody->isKinematic());
    // The pieces carry the box's reactions as the attempt left them.
    for (GameObject* piece : {r.positive.get(), r.negative.get()}) {
        EXPECT_EQ(piece->GetComponent<SliceableAddSection>()->count, 0) << "the box gives no section";
        EXPECT_TRUE(std::isinf(piece->GetComponent<SliceableStuck>()->stuckDuration));
        EXPECT_NE(piece->GetComponent<SliceableSpace>(), nullptr);
    }

    // These references read as null once their object is destroyed, so they can be checked after
    // the long wait where a raw pointer could not.
    const engine::Ref<GameObject> positive = r.positive;
    const engine::Ref<GameObject> negative = r.negative;
    Tick(600);
    EXPECT_TRUE(positive.get() && negative.get()) << "neither half is ever destroyed";
    EXPECT_TRUE(strip->head->rb->isKinematic()) << "still stuck after ten seconds of the win";
}

TEST_F(EndingBoxTest, TheHalvesOfTheWinningCutAreSetAGapApart) {
    // The same cut through a box at the same height, once with the last section (the gap opens)
    // and once with sections left (no gap).
    MakeStrip(1);
    // Boxes 1 and 2 are both blank and at the same height, so the two cuts differ only in the
    // strip's sections.
    const SliceResult won = CutThrough(boxes[0]->sliceable.get());
    ASSERT_TRUE(won.sliced);
    const float wonGap = won.positive->transform()->position().y - won.negative->transform()->position().y;
    MakeStrip(5);
    const SliceResult plain = CutThrough(boxes[1]->sliceable.get());
    ASSERT_TRUE(plain.sliced);
    const float plainGap =
        plain.positive->transform()->position().y - plain.negative->transform()->position().y;
    // Subtracting the plain cut's distance removes whatever separates the halves in both cases and
    // leaves just the 0.05 the win adds.
    EXPECT_NEAR(wonGap - plainGap, 0.05f, 1e-4f);
}

TEST_F(EndingBoxTest, TheBoxSetsUpTheStickBeforeTheStuckReactionActsWhateverTheirOrder) {
    // The stuck reaction subscribes first here: it started a frame before the box did.
    MakeStrip(1);
    GameObject* go = GameObject::Create("Late");
    go->AddComponent<engine::MeshFilter>()->sharedMesh(
        std::make_shared<engine::Mesh>(engine::MeshPrimitives::Cube()));
    go->AddComponent<engine::MeshRenderer>()->sharedMaterial(std::make_shared<engine::Material>());
    go->AddComponent<engine::BoxCollider>();
    auto* sliceable = go->AddComponent<Sliceable>();
    auto* stuck = go->AddComponent<SliceableStuck>();
    // With a duration of zero the reaction brings no lasting hold of its own, so the infinite one
    // found later must come from the box.
    stuck->stuckDuration = 0.0f;
    Step(1);
    auto* box = go->AddComponent<EndingBox>();
    box->ending(tower);
    Step(1);
    // The count is still one after the box has started, so the box does not listen through this
    // event. Its setup therefore does not depend on who subscribed first.
    ASSERT_EQ(sliceable->onSliceTry.Count(), 1) << "only the stuck reaction on the plain attempt";
    // The cut replaces the block by its halves: the stick is read on the half that carries it.
    const SliceResult r = CutThrough(sliceable);
    ASSERT_TRUE(r.sliced);
    auto* kept = r.positive ? r.positive->GetComponent<SliceableStuck>() : nullptr;
    ASSERT_NE(kept, nullptr);
    EXPECT_TRUE(std::isinf(kept->stuckDuration));
    EXPECT_TRUE(paper->head->rb->isKinematic()) << "the stick of this very attempt holds the head";
}

TEST_F(EndingBoxTest, WithSectionsLeftOrInRainbowTheBoxIsJustCut) {
    struct Row {
        const char* name;
        int sections;
        bool rainbow;
    };
    // Each row breaks one condition of the win: the first has a section to spare, the second has
    // only the last one but is in rainbow.
    const Row rows[] = {{"two sections", 2, false}, {"last section in rainbow", 1, true}};
    int boxIndex = 0;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Paper* strip = MakeStrip(row.sections);
        if (row.rainbow) strip->StartRainbow(100.0f);
        // Every row takes a fresh box, because the one before was used up by its cut.
        const SliceResult r = CutThrough(boxes[static_cast<size_t>(boxIndex++)]->sliceable.get());
        ASSERT_TRUE(r.sliced);
        EXPECT_EQ(menu->currentMenu(), Menu::Ending);
        EXPECT_EQ(r.positive->GetComponent<SliceableAddSection>()->count, 1);
        EXPECT_EQ(r.positive->GetComponent<SliceableSpace>(), nullptr);
        EXPECT_FALSE(strip->head->rb->isKinematic());
        EXPECT_FALSE(r.positiveBody->isKinematic());
        if (row.rainbow) strip->StopRainbow(std::numeric_limits<float>::infinity());
        // The old strip is removed and given a step to go, so that the next row is not cut with
        // two strips in the scene.
        engine::Object::Destroy(strip->gameObject());
        Step(1);
    }
}

}  // namespace
}  // namespace endingtest
