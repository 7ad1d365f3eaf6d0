/*
 * Tests the trails component and the particle groups of a strip, using plain behaviours in place
 * of real trail renderers and particle systems. For the trail tests the fixture adds a trail to
 * each section and then the component under test, and later reads the on/off flags through a map
 * from section to trail. For the particle tests the static PaperParticles::playSystem hook is
 * replaced by one that lists each call, to be compared with the group's isPlaying flag. The hook
 * captures the fixture, so it has to be cleared again in TearDown.
 */
#include "PaperVisualsTestSupport.h"

#include "game/flow/MenuManager.h"
#include "game/paper/PaperParticles.h"
#include "game/paper/PaperTrails.h"

#include <map>
#include <string_view>
#include <vector>

namespace visualstest {

/// Stands in for a trail renderer: sections find their trails by this type name.
class TrailRenderer : public engine::Behaviour {
public:
    // The name has to stay exactly this text, since the lookup goes by it and not by the C++ type.
    std::string_view TypeName() const override { return "TrailRenderer"; }
};

namespace {

class PaperTrailsTest : public PaperVisualsTest {
protected:
    /// A strip of `count` sections, each with one trail (on), then the trails component.
    Paper* MakeTrailedPaper(int count) {
        // The order matters: the sections must exist before they can get trails, and the component
        // comes last, so that adding the trails is not itself a change it reacts to.
        Paper* paper = MakePaper(count);
        for (const auto& s : paper->paperSections)
            trails_[s.get()] = s->gameObject()->AddComponent<TrailRenderer>();
        paper->gameObject()->AddComponent<PaperTrails>();
        return paper;
    }
    /// The on/off state of every section's trail, head first.
    std::vector<bool> TrailStates(const Paper& paper) {
        std::vector<bool> out;
        // Walks the sections still on the strip, so entries of removed ones are not touched; `at`
        // throws for a section that never got a trail from MakeTrailedPaper, such as one added
        // later.
        for (const auto& s : paper.paperSections)
            out.push_back(trails_.at(s.get())->enabled());
        return out;
    }
    // Keyed by section address. Entries are not erased when a section is removed, so a trail
    // should be looked up only through a section the strip still holds.
    std::map<const PaperSection*, TrailRenderer*> trails_;
};

TEST_F(PaperTrailsTest, OnlyTheTailKeepsItsTrailAfterAChange) {
    Paper* paper = MakeTrailedPaper(5);
    auto* trails = paper->GetComponent<PaperTrails>();
    ASSERT_NE(trails, nullptr);
    EXPECT_EQ(trails->paper.get(), paper);
    EXPECT_EQ(TrailStates(*paper), std::vector<bool>(5, true));  // nothing changed yet

    // Five sections become four: the first three go off and index 3, the new tail, stays on. The
    // next removal leaves two, where index 1 has to be switched back on after this one turned it
    // off.
    paper->RemoveSections(1, true);
    EXPECT_EQ(TrailStates(*paper), (std::vector<bool>{false, false, false, true}));
    paper->RemoveSections(2, true);
    EXPECT_EQ(TrailStates(*paper), (std::vector<bool>{false, true}));
}

TEST_F(PaperTrailsTest, EndingSwitchesTheTailTrailOffAtTheNextChange) {
    MenuManager* menus = MakeMenu(Menu::Ending);
    ASSERT_EQ(menus->currentMenu(), Menu::Ending);
    Paper* paper = MakeTrailedPaper(4);
    // Four sections become three, and with Ending current even the new tail at index 2 has to be
    // off.
    paper->RemoveSections(1, true);
    EXPECT_EQ(TrailStates(*paper), std::vector<bool>(3, false));
}

TEST_F(PaperTrailsTest, DestroyedTrailsStopListening) {
    Paper* paper = MakeTrailedPaper(3);
    engine::Object::Destroy(paper->GetComponent<PaperTrails>());
    Step();
    paper->RemoveSections(1, true);
    // Both trails keep the on state they were made with; a component still listening would have
    // left false, true.
    EXPECT_EQ(TrailStates(*paper), std::vector<bool>(2, true));
}

class PaperParticlesTest : public PaperVisualsTest {
protected:
    void SetUp() override {
        PaperVisualsTest::SetUp();
        // Records calls for any system, whichever group it belongs to, so the exact counts below
        // hold only while no other group plays or stops.
        PaperParticles::playSystem = [this](engine::Component* system, bool play) {
            calls_.push_back({system, play});
        };
    }
    void TearDown() override {
        // Cleared before the base teardown, so nothing taken down there can still reach this
        // fixture through the static hook.
        PaperParticles::playSystem = nullptr;
        PaperVisualsTest::TearDown();
    }
    /// A started group of two systems that follows `paper`.
    PaperParticles* MakeParticles(Paper* paper, bool atBack) {
        engine::GameObject* go = engine::GameObject::Create("Particles");
        auto* group = go->AddComponent<PaperParticles>();
        group->paper = paper;
        group->useAtBack = atBack;
        for (const char* name : {"Fire", "Smoke"}) {
            engine::GameObject* child = engine::GameObject::Create(name);
            child->transform()->SetParent(go->transform());
            group->particles.emplace_back(child->AddComponent<TrailRenderer>());
        }
        // Raised before the first frame so that the stop on start counts as a change and reaches
        // both systems; a group already marked stopped would skip an unforced stop.
        group->isPlaying = true;
        Step();  // Start stops them
        return group;
    }
    struct Call {
        engine::Component* system;
        bool play;
    };
    // Kept in call order and added to until a test clears it, so after MakeParticles it already
    // holds the two stops made on start.
    std::vector<Call> calls_;
};

TEST_F(PaperParticlesTest, PlayAndStopReachEverySystemOnlyOnAChangeUnlessForced) {
    Paper* paper = MakePaper(2);
    PaperParticles* group = MakeParticles(paper, false);
    ASSERT_EQ(calls_.size(), 2u);  // the stop on start
    EXPECT_FALSE(calls_[0].play);
    EXPECT_FALSE(group->isPlaying);

    struct Case {
        bool play;
        bool force;
        size_t newCalls;
        bool playingAfter;
    };
    // Each row depends on the state left by the one before, so the order cannot be changed freely.
    // Row five stops a playing group and makes 2 calls; row six stops it again, which makes 2
    // calls only because it is forced.
    const Case cases[] = {{false, false, 0, false}, {true, false, 2, true},   {true, false, 0, true},
                          {true, true, 2, true},    {false, false, 2, false}, {false, true, 2, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(engine::Fmt("play={} force={}", c.play, c.force));
        calls_.clear();
        if (c.play)
            group->Play(c.force);
        else
            group->Stop(c.force);
        EXPECT_EQ(calls_.size(), c.newCalls);
        for (const Call& call : calls_)
            EXPECT_EQ(call.play, c.play);
        EXPECT_EQ(group->isPlaying, c.playingAfter);
    }
}

TEST_F(PaperParticlesTest, TheStripPlaysAndStopsItsGroupsThroughItsHook) {
    Paper* paper = MakePaper(2);
    PaperParticles* fire = MakeParticles(paper, true);
    // Only the fire group is handed to the strip, and it is stopped at this point, so both flag
    // changes below have to come from StartBurning and StopBurning.
    paper->fireParticle = fire;
    paper->StartBurning();
    EXPECT_TRUE(fire->isPlaying);
    paper->StopBurning();
    EXPECT_FALSE(fire->isPlaying);
}

TEST_F(PaperParticlesTest, PlayingGroupRidesOnTheHeadOrTheTailWithItsRoll) {
    for (bool atBack : {false, true}) {
        SCOPED_TRACE(atBack ? "tail" : "head");
        Paper* paper = MakePaper(4);
        paper->transform()->rotation(engine::Quaternion::Euler(20.0f, 40.0f, 0.0f));
        // The roll turns the sections' roll holders away from the sections themselves, which lets
        // the rotation checks tell the two apart.
        paper->SetRoll(-90.0f, 0.0f, engine::Ease::Linear, 0.0f, 0.0f);
        PaperParticles* group = MakeParticles(paper, atBack);
        // Taken after the group's first frame, so the next check compares two poses of a stopped
        // group.
        const Vector3 parked = group->transform()->position();

        Step();  // stopped: stays put
        EXPECT_VEC_NEAR(group->transform()->position(), parked, 1e-6f);

        group->Play();
        // The pose is updated by a frame, not by Play, so one has to run before the checks.
        Step();
        const PaperSection* s = (atBack ? paper->paperSections.back() : paper->paperSections.front()).get();
        EXPECT_VEC_NEAR(group->transform()->position(), atBack ? BackEnd(*s) : FrontEnd(*s), 1e-4f);
        ASSERT_TRUE(s->rollHolder);
        const engine::Quaternion want = s->rollHolder->rotation();
        EXPECT_NEAR(engine::Quaternion::Angle(group->transform()->rotation(), want), 0.0f, 0.1f);
        EXPECT_GT(engine::Quaternion::Angle(want, s->transform()->rotation()), 45.0f);  // the roll shows
        // Both are destroyed before the next round, which builds a new strip and group for the
        // other end.
        engine::Object::Destroy(paper->gameObject());
        engine::Object::Destroy(group->gameObject());
        Step();
    }
}

}  // namespace
}  // namespace visualstest
