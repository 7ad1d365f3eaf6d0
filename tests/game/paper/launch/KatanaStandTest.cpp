/*
 * Tests how a stand holds a strip of paper on the start screen and lets it go into play. The
 * fixture builds a stand with the strip as its child, and one tick then initialises it, creates
 * the sections and points the camera at it. The tests check the held layout, the conditions for
 * release with the state left behind, and a stand started under another menu.
 */
#include "LaunchTestSupport.h"

#include "game/paper/launch/KatanaStand.h"

namespace launchtest {
namespace {

class KatanaStandTest : public LaunchTest {
protected:
    /// A stand holding a strip saved with a length of 1.5 and no sections yet.
    void MakeStand() {
        // The strip, its length and the camera profile are all assigned before the tick, because
        // that tick is when the stand initialises from them.
        engine::GameObject* go = engine::GameObject::Create("Stand");
        go->transform()->position({0, 1, 0});
        paper = MakePaper(go->transform());
        ASSERT_NE(paper, nullptr);
        paper->paperSize.z = 1.5f;
        stand = go->AddComponent<KatanaStand>();
        stand->paper = paper;
        stand->cameraProfile = engine::Assets::Load<CameraProfile>("camera/printing.json");
        Tick();
        ASSERT_TRUE(stand->isInit);
    }

    bool AllHeld() const {
        for (const auto& s : paper->paperSections)
            if (!s->rb->isKinematic()) return false;
        // An empty strip counts as not held; otherwise the loop would pass without checking a
        // section.
        return !paper->paperSections.empty();
    }

    Paper* paper = nullptr;
    KatanaStand* stand = nullptr;
};

TEST_F(KatanaStandTest, HoldsAReadyStripAndFramesItself) {
    MakeStand();
    EXPECT_EQ(KatanaStand::main.get(), stand);
    // Sections lie 0.1 apart, so a length of 1.5 gives 15.
    EXPECT_EQ(paper->paperSections.size(), 15u);
    EXPECT_TRUE(AllHeld());
    EXPECT_TRUE(CameraTracks(stand->transform()));
    EXPECT_EQ(camera->profile.path(), "camera/printing.json");
    // Laid out straight behind the strip's origin and held there, at any frame rate.
    Tick(8);
    Tick(30, 1.0f / 60.0f);
    const Vector3 origin = paper->transform()->position();
    for (size_t i = 0; i < paper->paperSections.size(); ++i) {
        SCOPED_TRACE(engine::Fmt("section {}", i));
        // Centres start half a spacing behind the origin: section 0 at 0.05, section 14 at 1.45.
        EXPECT_VEC_NEAR(paper->paperSections[i]->transform()->position(),
                        origin - Vector3(0, 0, 0.05f + 0.1f * i), 1e-4f);
    }
    paper->AddSections(3);
    EXPECT_TRUE(AllHeld()) << "sections added on the stand are held too";
}

TEST_F(KatanaStandTest, ReleasesOnlyOnAHoldAfterARequestOnceMoreThanASecondHasPassed) {
    MakeStand();
    FlightController* flight = paper->flightController.get();
    ASSERT_NE(flight, nullptr);
    Finger(true);
    TickUntilMenuTime(2.0f);
    EXPECT_TRUE(KatanaStand::main) << "a hold without a request does nothing";
    Finger(false);
    Tick();

    // A fresh start screen: menuTime counts from 0 again.
    menus->SetMenu(Menu::Shop, 0.0f, 0.0f);
    menus->SetMenu(Menu::Start, 0.0f, 0.0f);
    stand->RequestRelease();
    Finger(true);
    TickUntilMenuTime(1.0f);
    EXPECT_FLOAT_EQ(menus->menuTime(), 1.0f);
    EXPECT_TRUE(KatanaStand::main) << "at exactly one second the hold is still ignored";
    EXPECT_FALSE(flight->isPlaying);

    // Taken before the releasing tick, since the raw pointer must not be used once the stand is
    // gone.
    engine::Ref<KatanaStand> standRef(stand);
    Tick();
    EXPECT_FALSE(KatanaStand::main);
    EXPECT_FALSE(standRef) << "the released stand removed itself";
    EXPECT_EQ(menus->currentMenu(), Menu::Game);
    EXPECT_EQ(paper->transform()->parent(), nullptr);
    EXPECT_TRUE(flight->isPlaying);
    EXPECT_TRUE(CameraTracks(paper->head->transform()));
    EXPECT_EQ(camera->profile.path(), firstProfile.path());
    for (const auto& s : paper->paperSections)
        EXPECT_FALSE(s->rb->isKinematic());
}

TEST_F(KatanaStandTest, AStandStartedAwayFromTheStartScreenStaysInert) {
    menus->SetMenu(Menu::Game, 0.0f, 0.0f);
    Tick();
    engine::GameObject* go = engine::GameObject::Create("Stand");
    auto* inert = go->AddComponent<KatanaStand>();
    inert->paper = MakePaper(go->transform());
    inert->paper->paperSize.z = 1.0f;
    // Request and finger are both set, so the Game menu is what keeps this stand from acting.
    inert->releaseRequested = true;
    Finger(true);
    Tick(20);
    EXPECT_FALSE(inert->isInit);
    // The static reference is set even though initialisation was skipped.
    EXPECT_TRUE(KatanaStand::main);
    EXPECT_EQ(inert->paper->paperSections.size(), 0u);
    EXPECT_EQ(inert->paper->transform()->parent(), go->transform());
}

}  // namespace
}  // namespace launchtest
