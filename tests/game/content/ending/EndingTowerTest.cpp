#include "EndingTestSupport.h"

#include "engine/core/Debug.h"
#include "engine/core/Format.h"
#include "game/content/ending/EndingMultiplicatorManager.h"

#include <cmath>

namespace endingtest {
namespace {

class EndingTowerTest : public EndingTest {
protected:
    /// A main path holding the end section whose tower builds `multiplicators.size() ×
    /// multiplicatorLenght` boxes of length 4, then a reward section of length 10; the head at z 0.
    void Build(int multiplicatorLenght, std::vector<float> multiplicators) {
        MakeStrip(3);
        path = MakePath();
        boxTemplate = MakeBoxTemplate(4.0f);
        rewardTemplate = testsupport::MakeStraightTemplate<AdvancedSection>("Reward", 10.0f);
        Ending* unused = nullptr;
        Section* built = path->Add(MakeEndTemplate(unused));
        ASSERT_NE(built, nullptr);
        // The built copy is configured before it starts, as level data would have it.
        ending = built->GetComponentInChildren<Ending>(true);
        ASSERT_NE(ending, nullptr);
        ending->endingBoxSection = boxTemplate;
        ending->multiplicatorLenght = multiplicatorLenght;
        ending->multiplicators = std::move(multiplicators);
        ending->colors = WhiteToBlue();
        ending->pitchCurve = engine::AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 1.0f);
        ending->startPitch = 1.0f;
        ending->endPitch = 2.0f;
        ending->rewardSection = rewardTemplate;
    }

    /// The names of the sections in the path, in order ("End", "Box", ..., "Reward").
    std::vector<std::string> Chain() const {
        std::vector<std::string> out;
        for (const auto& e : path->path)
            out.push_back(e->section ? e->section->name().substr(std::string("SECTION_").size()) : "?");
        return out;
    }

    GamePath* path = nullptr;
    GameObject* boxTemplate = nullptr;
    GameObject* rewardTemplate = nullptr;
    Ending* ending = nullptr;
};

TEST_F(EndingTowerTest, BoxSectionsAreForcedUntilTheRowIsFullThenTheRewardAndTheStreamingStops) {
    Build(5, {1.5f, 2.0f, 3.0f});
    EXPECT_EQ(ending->boxCount(), 15);
    Tick(1);
    // The end section covers z 0..10; boxes are appended until the chain reaches 50 ahead.
    EXPECT_EQ(ending->endingBoxs.size(), 10u);
    EXPECT_EQ(path->nextSectionForced(), SectionObject(boxTemplate));
    EXPECT_TRUE(path->auto_());

    HeadAt(20);
    Tick(1);
    ASSERT_EQ(ending->endingBoxs.size(), 15u);
    std::vector<std::string> expected{"End"};
    for (int i = 0; i < 15; ++i)
        expected.push_back("Box");
    expected.push_back("Reward");
    EXPECT_EQ(Chain(), expected);
    EXPECT_FALSE(path->nextSectionForced());
    EXPECT_FALSE(path->auto_());
    EXPECT_NEAR(path->last()->startPosition().z, 70.0f, 1e-3f);

    // Frozen: the head going on neither adds nor takes away sections.
    HeadAt(75);
    Tick(30);
    EXPECT_EQ(Chain(), expected);
}

TEST_F(EndingTowerTest, AStripKnockedBackLeavesTheBoxesAheadWhereTheyAre) {
    Build(5, {1.5f, 2.0f, 3.0f});
    Tick(1);
    HeadAt(12);
    Tick(1);
    ASSERT_EQ(ending->endingBoxs.size(), 13u);
    const std::vector<std::string> before = Chain();
    // The strip bounces off a box: its head goes back by 10.
    HeadAt(2);
    Tick(3);
    EXPECT_EQ(Chain(), before) << "no box is taken away ahead of the head";
    HeadAt(20);
    Tick(1);
    ASSERT_EQ(ending->endingBoxs.size(), 15u);
    for (const auto& box : ending->endingBoxs)
        EXPECT_TRUE(box.get()) << "every box of the row is still there";
    EXPECT_EQ(ending->endingBoxs[9]->value(), 2.0f);
    EXPECT_EQ(Chain().back(), "Reward");

    // The path removes ahead again once the tower is gone.
    engine::Object::Destroy(ending->gameObject());
    Tick(1);
    EXPECT_TRUE(path->allowFrontRemoving);
}

TEST_F(EndingTowerTest, TheEndSectionIsNotLaidAgainBehindTheRowWhenTheHeadGoesBack) {
    auto* counter = GameObject::Create("Multiplier")->AddComponent<EndingMultiplicatorManager>();
    Build(5, {1.5f, 2.0f, 3.0f, 5.0f, 8.0f, 13.0f});
    // What the level hands out behind the first box: its end section, tower and all.
    Ending* templateTower = nullptr;
    path->prevSectionForced(MakeEndTemplate(templateTower));
    Tick(1);
    HeadAt(35);
    Tick(1);
    ASSERT_EQ(Chain().front(), "Box") << "the end section was left behind";
    ASSERT_LT(ending->endingBoxs.size(), 30u) << "the row is still being laid";
    counter->multiplicator(1.5f);
    // Knocked back: the first box now starts less than backSectionsDistance behind the head.
    HeadAt(25);
    Tick(3);
    EXPECT_EQ(Chain().front(), "Box");
    EXPECT_EQ(engine::FindObjectsOfType<Ending>().size(), 1u) << "one tower in the level";
    EXPECT_EQ(counter->multiplicator(), 1.5f) << "no second tower reset the multiplier";
    EXPECT_TRUE(path->auto_());

    // Sections are put back in behind the head again once the tower is gone.
    engine::Object::Destroy(ending->gameObject());
    Tick(1);
    EXPECT_TRUE(path->allowBackAdding);
}

TEST_F(EndingTowerTest, FifteenBoxesCarryTheirMultipliersColoursAndPitchesAlongTheRow) {
    Build(5, {1.5f, 2.0f, 3.0f});
    Tick(1);
    HeadAt(20);
    Tick(1);
    ASSERT_EQ(ending->endingBoxs.size(), 15u);
    const engine::Gradient gradient = WhiteToBlue();
    for (int i = 0; i < 15; ++i) {
        SCOPED_TRACE(engine::Fmt("box {}", i + 1));
        EndingBox* box = ending->endingBoxs[static_cast<size_t>(i)].get();
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->ending(), ending);
        // The box's own face label, in its own section.
        auto* face = box->transform()->Find("Face")->GetComponent<engine::TextLabel>();
        ASSERT_EQ(box->blockText.get(), face);
        const float expectedValue = i == 4 ? 1.5f : i == 9 ? 2.0f : i == 14 ? 3.0f : 0.0f;
        const char* expectedFace = i == 4 ? "x1.5" : i == 9 ? "x2" : i == 14 ? "x3" : "";
        EXPECT_EQ(box->value(), expectedValue);
        EXPECT_EQ(face->text(), expectedFace);

        const float t = static_cast<float>(i) / 14.0f;
        const Color c = gradient.Evaluate(t);
        EXPECT_NEAR(box->GetColor().r, c.r, 1e-5f);
        EXPECT_NEAR(box->GetColor().b, c.b, 1e-5f);
        EXPECT_EQ(box->sliceableColor->color, c) << "the cut faces take the box's colour";
        EXPECT_FALSE(box->sliceableColor->autoColor);
        EXPECT_EQ(box->sliceableParticles->colors.Evaluate(0.7f), c) << "the burst too";
        EXPECT_NEAR(box->sliceableSound->pitch, 1.0f + t, 1e-5f);
    }
    EXPECT_EQ(ending->endingBoxs.front()->GetColor(), Color(1, 1, 1, 1));
    EXPECT_EQ(ending->endingBoxs.back()->GetColor(), Color(0, 0, 1, 1));
    EXPECT_NE(boxTemplate->GetComponentInChildren<EndingBox>(true)->GetColor(), Color(0, 0, 1, 1))
        << "each box colours its own material";
    // The tower travels with its newest box.
    EXPECT_EQ(ending->transform()->parent(), ending->endingBoxs.back()->transform()->parent());
}

TEST_F(EndingTowerTest, ASingleBoxTakesTheGradientsStart) {
    Build(1, {4.0f});
    Tick(1);
    ASSERT_EQ(ending->endingBoxs.size(), 1u);
    EndingBox* box = ending->endingBoxs[0].get();
    EXPECT_EQ(box->GetColor(), Color(1, 1, 1, 1));
    EXPECT_EQ(box->value(), 4.0f);
    EXPECT_EQ(box->blockText->text(), "x4");
    EXPECT_TRUE(std::isfinite(box->sliceableSound->pitch));
    EXPECT_EQ(Chain(), (std::vector<std::string>{"End", "Box", "Reward"}));
}

TEST_F(EndingTowerTest, ATowerWithoutBoxesSaysSoAndEndsWithTheRewardAtOnce) {
    engine::LogCapture log;
    Build(5, {});
    Tick(2);
    EXPECT_TRUE(log.Contains("the tower has no boxes")) << log.Text();
    EXPECT_EQ(Chain(), (std::vector<std::string>{"End", "Reward"}));
    EXPECT_FALSE(path->auto_());
}

TEST_F(EndingTowerTest, TheTowerResetsTheMultiplierWhenItStarts) {
    auto* counter = GameObject::Create("Multiplier")->AddComponent<EndingMultiplicatorManager>();
    counter->multiplicator(3.0f);
    Build(5, {1.5f, 2.0f, 3.0f});
    Tick(1);
    EXPECT_EQ(counter->multiplicator(), 1.0f);
}

TEST_F(EndingTowerTest, EnteringTheEndingKeepsTheFinishedRowFrozenSoTheRewardFloorStays) {
    auto* menu = GameObject::Create("Menu")->AddComponent<MenuManager>();
    Tick(1);
    menu->SetMenu(Menu::Game, 0.0f, 0.0f);
    Build(5, {1.5f, 2.0f, 3.0f});
    Tick(1);
    HeadAt(20);
    Tick(1);
    ASSERT_FALSE(path->auto_());
    const std::vector<std::string> chain = Chain();
    ASSERT_EQ(chain.back(), "Reward");

    ending->InitEnding();
    ASSERT_EQ(menu->currentMenu(), Menu::Ending);
    EXPECT_FALSE(path->auto_()) << "the menu change would switch streaming back on";
    // The strip flies past the reward section: nothing is taken away behind it.
    HeadAt(110);
    Tick(80);
    EXPECT_EQ(Chain(), chain);
}

TEST_F(EndingTowerTest, TheEndingMenuIsEnteredOnceAndOnlyFromPlay) {
    auto* menu = GameObject::Create("Menu")->AddComponent<MenuManager>();
    Tick(1);
    Build(5, {2.0f});
    Tick(1);
    ending->InitEnding();
    EXPECT_EQ(menu->currentMenu(), Menu::Start) << "not from the start screen";
    EXPECT_FALSE(ending->endingInitialized);
    menu->SetMenu(Menu::Game, 0.0f, 0.0f);
    ending->InitEnding();
    EXPECT_EQ(menu->currentMenu(), Menu::Ending);
    EXPECT_TRUE(ending->endingInitialized);
    menu->SetMenu(Menu::Game, 0.0f, 0.0f);
    ending->InitEnding();
    EXPECT_EQ(menu->currentMenu(), Menu::Game) << "once";
}

}  // namespace
}  // namespace endingtest
