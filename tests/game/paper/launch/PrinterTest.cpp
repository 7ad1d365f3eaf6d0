#include "LaunchTestSupport.h"

#include "engine/math/Quaternion.h"
#include "game/paper/launch/KatanasRVBtn.h"
#include "game/paper/launch/Printer.h"

#include <cmath>

namespace launchtest {
namespace {

class PrinterTest : public LaunchTest {
protected:
    /// A printer with its outlet pitched 15° up, its stock at a y scale of 2 and an empty strip in its
    /// outlet.
    void MakePrinter() {
        engine::GameObject* go = engine::GameObject::Create("Printer");
        go->transform()->SetPositionAndRotation({1, 2, 3}, engine::Quaternion::Euler(-15, 0, 0));
        engine::GameObject* stock = engine::GameObject::Create("Stock");
        stock->transform()->SetParent(go->transform(), false);
        stock->transform()->localScale({0.8f, 2.0f, 0.6f});
        paper = MakePaper(go->transform());
        ASSERT_NE(paper, nullptr);
        printer = go->AddComponent<Printer>();
        printer->paperIn = stock->transform();
        printer->paperOut = paper;
        printer->cameraProfile = engine::Assets::Load<CameraProfile>("camera/printing.json");
        Tick();  // the printer starts
        ASSERT_TRUE(printer->isInit);
    }

    /// The strip's origin, the printer's outlet (world space).
    Vector3 Outlet() const { return paper->transform()->position(); }

    static Vector3 BackEnd(const PaperSection& s) {
        return s.transform()->TransformPoint({0, 0, -s.lenght() / 2});
    }
    static Vector3 FrontEnd(const PaperSection& s) {
        return s.transform()->TransformPoint({0, 0, s.lenght() / 2});
    }

    /// The tail held still in the outlet, every other section free; with `joined`, every section
    /// against the one in front of it.
    void ExpectPinnedChain(bool joined = true) const {
        ASSERT_FALSE(paper->paperSections.empty());
        PaperSection* tail = paper->paperSections.back().get();
        EXPECT_EQ(printer->lastPaperSection.get(), tail);
        EXPECT_TRUE(tail->rb->isKinematic());
        EXPECT_VEC_NEAR(BackEnd(*tail), Outlet(), 1e-3f);
        for (size_t i = 1; i < paper->paperSections.size(); ++i) {
            SCOPED_TRACE(engine::Fmt("section {}", i));
            const PaperSection& s = *paper->paperSections[i];
            if (joined) {
                EXPECT_VEC_NEAR(FrontEnd(s), BackEnd(*paper->paperSections[i - 1]), 2e-3f);
            }
            if (&s != tail) {
                EXPECT_FALSE(s.rb->isKinematic());
            }
        }
    }

    Paper* paper = nullptr;
    Printer* printer = nullptr;
};

TEST_F(PrinterTest, StartsOnlyOnTheStartScreenAndFramesItself) {
    MakePrinter();
    EXPECT_EQ(Printer::main.get(), printer);
    EXPECT_TRUE(CameraTracks(printer->transform()));
    EXPECT_EQ(camera->profile.path(), "camera/printing.json");
    EXPECT_FLOAT_EQ(printer->paperInLenght, 2.0f);

    // Away from the start screen a printer stays inert, even with the finger held.
    menus->SetMenu(Menu::Game, 0.0f, 0.0f);
    Tick();
    auto* inert = engine::GameObject::Create("Inert")->AddComponent<Printer>();
    inert->paperOut = MakePaper(inert->transform());
    Finger(true);
    Tick(20);
    EXPECT_FALSE(inert->isInit);
    EXPECT_EQ(inert->paperOut->paperSections.size(), 0u);
    EXPECT_EQ(Printer::main.get(), inert) << "the newest printer takes over";
}

TEST_F(PrinterTest, AContinuousHoldFeedsTwoUnitsInOneSecondThenLaunchesAlongEverySection) {
    MakePrinter();
    Finger(true);
    TickUntilMenuTime(1.0f - kFrame);
    // The first second of the start screen ignores the hold.
    EXPECT_EQ(paper->paperSections.size(), 0u);
    EXPECT_FLOAT_EQ(printer->currentRate, 0.0f);

    for (int frame = 1; frame <= 7; ++frame) {
        Tick();
        SCOPED_TRACE(engine::Fmt("frame {}", frame));
        EXPECT_NEAR(paper->GetLenght(), 0.25f * frame, 1e-4f);
        EXPECT_NEAR(printer->paperIn->localScale().y, 2.0f - 0.25f * frame, 1e-4f);
        EXPECT_FLOAT_EQ(printer->paperIn->localScale().x, 0.8f);
        ExpectPinnedChain();
    }
    ASSERT_EQ(menus->currentMenu(), Menu::Start);
    FlightController* flight = paper->flightController.get();
    ASSERT_NE(flight, nullptr);
    EXPECT_FALSE(flight->isPlaying);
    flight->tuning.climbtrust = 0;  // so that the next step shows the launch alone

    Tick();  // one second of hold: the full length is out
    EXPECT_NEAR(paper->GetLenght(), 2.0f, 1e-4f);
    EXPECT_EQ(paper->paperSections.size(), 20u);
    EXPECT_EQ(paper->transform()->parent(), nullptr) << "the strip no longer moves with the printer";
    EXPECT_EQ(menus->currentMenu(), Menu::Game);
    EXPECT_TRUE(flight->isPlaying);
    EXPECT_TRUE(CameraTracks(paper->head->transform()));
    EXPECT_EQ(camera->profile.path(), firstProfile.path());
    EXPECT_FALSE(Printer::main) << "the printer removed itself";
    EXPECT_FALSE(input->controlsLocked());
    for (const auto& s : paper->paperSections)
        EXPECT_FALSE(s->rb->isKinematic());

    // The launch is a velocity change of speed × paperOutLenght = 2 along each section's forward.
    std::vector<Vector3> forwards;
    for (const auto& s : paper->paperSections)
        forwards.push_back(s->transform()->forward());
    Step();
    for (size_t i = 0; i < paper->paperSections.size(); ++i) {
        SCOPED_TRACE(engine::Fmt("section {}", i));
        // Within what the head's own flight (its planer and turn) adds in the same step.
        EXPECT_VEC_NEAR(paper->paperSections[i]->rb->velocity(), forwards[i] * 2.0f, 0.1f);
    }
}

TEST_F(PrinterTest, ReleasingEarlyDrawsThePaperBackAndHoldingAgainResumes) {
    MakePrinter();
    TickUntilMenuTime(1.0f - kFrame);
    Finger(true);
    Tick(4);
    EXPECT_NEAR(paper->GetLenght(), 1.0f, 1e-4f);
    EXPECT_NEAR(printer->paperIn->localScale().y, 1.0f, 1e-4f);

    Finger(false);
    Tick(2);
    EXPECT_NEAR(printer->currentRate, 0.25f, 1e-5f);
    EXPECT_NEAR(paper->GetLenght(), 0.5f, 1e-4f);
    EXPECT_NEAR(printer->paperIn->localScale().y, 1.5f, 1e-4f);
    EXPECT_LT(printer->currentSpeed, 0.0f);
    ExpectPinnedChain(false);  // the strip shortens at its head end; the joints close up at the next step

    Tick(4);  // all in again, and it stays in
    EXPECT_FLOAT_EQ(printer->currentRate, 0.0f);
    EXPECT_NEAR(paper->GetLenght(), 0.0f, 1e-4f);
    EXPECT_EQ(paper->paperSections.size(), 0u);
    EXPECT_NEAR(printer->paperIn->localScale().y, 2.0f, 1e-4f);
    EXPECT_EQ(menus->currentMenu(), Menu::Start) << "an empty strip on the start screen is no loss";

    Finger(true);
    Tick(7);
    EXPECT_NEAR(paper->GetLenght(), 1.75f, 1e-4f);
    EXPECT_TRUE(Printer::main);
    Tick();
    EXPECT_FALSE(Printer::main);
    EXPECT_EQ(menus->currentMenu(), Menu::Game);
}

TEST_F(PrinterTest, SetRateFeedsAtOnceAndLaunchesAtOne) {
    MakePrinter();
    printer->SetRate(0.5f);
    EXPECT_NEAR(paper->GetLenght(), 1.0f, 1e-4f);
    EXPECT_NEAR(printer->paperIn->localScale().y, 1.0f, 1e-4f);
    printer->SetPaperOutLenght(5.0f);
    EXPECT_NEAR(paper->GetLenght(), 2.0f, 1e-4f) << "never more than paperOutLenght";
    EXPECT_EQ(menus->currentMenu(), Menu::Start);
    printer->SetRate(3.0f);
    EXPECT_FLOAT_EQ(printer->currentRate, 1.0f);
    EXPECT_EQ(menus->currentMenu(), Menu::Game);
    EXPECT_EQ(paper->transform()->parent(), nullptr);
}

/// The start reward on the start screen of a printer.
class PrinterRewardTest : public PrinterTest {
protected:
    void SetUp() override {
        PrinterTest::SetUp();
        Sdk().SetScript({});  // videos available, completed at once, watched to the end
        button = engine::GameObject::Create("RVKatanas")->AddComponent<KatanasRVBtn>();
    }
    KatanasRVBtn* button = nullptr;
};

TEST_F(PrinterRewardTest, ARewardWatchedBeforePrintingIsKeptByTheFeedAndLaunched) {
    MakePrinter();
    button->OnRVClicked();
    Tick(12);  // ten sections, one a frame (frames are longer than the reward's interval)
    ASSERT_EQ(paper->paperSections.size(), 10u);
    ExpectPinnedChain();
    const Vector3 headBefore = paper->head->transform()->position();

    // Past the first second, with the finger up, the printer sets the length every frame.
    TickUntilMenuTime(1.5f);
    EXPECT_EQ(paper->paperSections.size(), 10u);
    EXPECT_NEAR(paper->GetLenght(), 1.0f, 1e-4f);
    EXPECT_NEAR(printer->extraLenght, 1.0f, 1e-4f);

    Finger(true);
    Tick(7);
    EXPECT_NEAR(paper->GetLenght(), 2.75f, 1e-4f);
    ExpectPinnedChain();
    // The feed grew the strip at its head end: the head moved out by the fed length.
    EXPECT_NEAR(engine::Vector3::Distance(paper->head->transform()->position(), headBefore), 1.75f, 0.03f);
    Tick();
    EXPECT_EQ(menus->currentMenu(), Menu::Game);
    EXPECT_EQ(paper->paperSections.size(), 30u);
    EXPECT_NEAR(paper->GetLenght(), 3.0f, 1e-4f);
}

TEST_F(PrinterRewardTest, ARewardArrivingWhilePrintingStaysWhenThePaperIsDrawnBack) {
    MakePrinter();
    TickUntilMenuTime(1.0f - kFrame);
    Finger(true);
    Tick(2);
    ASSERT_NEAR(paper->GetLenght(), 0.5f, 1e-4f);
    button->OnRVClicked();
    Finger(false);
    Tick(12);
    EXPECT_FLOAT_EQ(printer->currentRate, 0.0f);
    EXPECT_EQ(paper->paperSections.size(), 10u);
    EXPECT_NEAR(paper->GetLenght(), 1.0f, 1e-4f);
    ExpectPinnedChain();
    EXPECT_EQ(menus->currentMenu(), Menu::Start);
}

}  // namespace
}  // namespace launchtest
