/*
 * Checks two visual parts of the strip: which section's trail is on as sections come and go, and
 * how a particle group plays, stops and follows the strip. The trail tests change the strip
 * through AddSections and RemoveSections, then read each section's renderer from head to tail. The
 * particle tests put a recording function in the static PaperParticles::playSystem and compare the
 * recorded calls with the group's own isPlaying flag. Frames are run by Step, which a new group
 * needs for its first stop and a playing group needs before it moves.
 */
#include "PaperVisualsTestSupport.h"

#include "engine/render/TrailRenderer.h"
#include "game/flow/managers/MenuManager.h"
#include "game/paper/visuals/PaperParticles.h"
#include "game/paper/visuals/PaperTrails.h"

#include <algorithm>
#include <vector>

namespace visualstest {

/// Stands in for a particle system: the group hands it to the play hook.
class SystemStandIn : public engine::Behaviour {};

namespace {

class PaperTrailsTest : public PaperVisualsTest {
protected:
    /// The shipped strip with `count` sections: each carries one trail renderer (on) and the
    /// strip its trails component.
    Paper* MakeTrailedPaper(int count) { return MakePaper(count); }
    /// The on/off state of every section's trail, head first.
    static std::vector<bool> TrailStates(const Paper& paper) {
        std::vector<bool> out;
        for (const auto& s : paper.paperSections) {
            // A section without a trail fails the check but does not end the loop: it is recorded
            // as off, so the list keeps one entry per section and the null is not dereferenced.
            const auto* trail = s->GetComponentInChildren<engine::TrailRenderer>(true);
            EXPECT_NE(trail, nullptr);
            out.push_back(trail && trail->enabled());
        }
        return out;
    }
};

TEST_F(PaperTrailsTest, OnlyTheTailKeepsItsTrailAfterAChange) {
    Paper* paper = MakeTrailedPaper(5);
    auto* trails = paper->GetComponent<PaperTrails>();
    ASSERT_NE(trails, nullptr);
    EXPECT_EQ(trails->paper.get(), paper);
    // Building the strip already refreshed them at each addition.
    EXPECT_EQ(TrailStates(*paper), (std::vector<bool>{false, false, false, false, true}));
    // Five sections become six, so the old tail at index 4 has to go off as the new one at index 5
    // comes on.
    paper->AddSections(1, true);
    EXPECT_EQ(TrailStates(*paper), (std::vector<bool>{false, false, false, false, false, true}));
    paper->RemoveSections(1, true);

    // The strip is back at five sections here. This removal leaves four, and index 3, switched off
    // earlier, has to come on again as the new tail.
    paper->RemoveSections(1, true);
    EXPECT_EQ(TrailStates(*paper), (std::vector<bool>{false, false, false, true}));
    paper->RemoveSections(2, true);
    EXPECT_EQ(TrailStates(*paper), (std::vector<bool>{false, true}));
}

TEST_F(PaperTrailsTest, EndingSwitchesTheTailTrailOffAtTheNextChange) {
    // The menu is made before the strip, so the refreshes during building and the one after the
    // removal all run with Ending current.
    MenuManager* menus = MakeMenu(Menu::Ending);
    ASSERT_EQ(menus->currentMenu(), Menu::Ending);
    Paper* paper = MakeTrailedPaper(4);
    paper->RemoveSections(1, true);
    EXPECT_EQ(TrailStates(*paper), std::vector<bool>(3, false));
}

TEST_F(PaperTrailsTest, DestroyedTrailsStopListening) {
    Paper* paper = MakeTrailedPaper(3);
    engine::Object::Destroy(paper->GetComponent<PaperTrails>());
    // A frame passes between the destroy and the removal, so the change meets a strip that has
    // already lost its trails component.
    Step();
    paper->RemoveSections(1, true);
    // Nothing switched the new tail's trail on.
    EXPECT_EQ(TrailStates(*paper), (std::vector<bool>{false, false}));
}

class PaperParticlesTest : public PaperVisualsTest {
protected:
    void SetUp() override {
        PaperVisualsTest::SetUp();
        // Only the systems of the groups made here are recorded (the shipped strip has its own).
        PaperParticles::playSystem = [this](engine::Component* system, bool play) {
            // Systems are matched by address, so a call for a system of the strip's own groups is
            // dropped and the counts in the tests stay exact.
            if (std::find(watched_.begin(), watched_.end(), system) != watched_.end())
                calls_.push_back({system, play});
        };
    }
    void TearDown() override {
        // The hook is static and outlives the fixture, so it is cleared while the captured `this`
        // is still valid.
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
            auto* system = child->AddComponent<SystemStandIn>();
            // Has to be registered before the Step below, or the stop made on start would go
            // unrecorded.
            watched_.push_back(system);
            group->particles.emplace_back(system);
        }
        // An unforced stop on a group already marked stopped makes no calls, so the flag is raised
        // first to let the stop on start show up as one call per system.
        group->isPlaying = true;
        Step();  // Start stops them
        return group;
    }
    struct Call {
        engine::Component* system;
        bool play;
    };
    std::vector<Call> calls_;
    std::vector<engine::Component*> watched_;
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
    // The rows run in order on one group, each starting from the state the row before left. The
    // first finds it stopped, so an unforced stop makes 0 calls; the second starts it with 2, one
    // per system; the third repeats that play and makes 0, while the fourth forces it and makes 2
    // again.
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
    paper->fireParticle = fire;
    // The group was left stopped by MakeParticles, so a raised flag can only come from the strip.
    paper->StartBurning();
    EXPECT_TRUE(fire->isPlaying);
    paper->StopBurning();
    EXPECT_FALSE(fire->isPlaying);
}

TEST_F(PaperParticlesTest, PlayingGroupRidesOnTheHeadOrTheTailWithItsRoll) {
    for (bool atBack : {false, true}) {
        SCOPED_TRACE(atBack ? "tail" : "head");
        Paper* paper = MakePaper(4);
        // Turning the whole strip keeps a group that mixes up local and world space from passing
        // by chance.
        paper->transform()->rotation(engine::Quaternion::Euler(20.0f, 40.0f, 0.0f));
        paper->SetRoll(-90.0f, 0.0f, engine::Ease::Linear, 0.0f, 0.0f);
        PaperParticles* group = MakeParticles(paper, atBack);
        const Vector3 parked = group->transform()->position();

        Step();  // stopped: stays put
        EXPECT_VEC_NEAR(group->transform()->position(), parked, 1e-6f);

        group->Play();
        // Play alone does not move the group; the following happens in the frame after it.
        Step();
        const PaperSection* s = (atBack ? paper->paperSections.back() : paper->paperSections.front()).get();
        EXPECT_VEC_NEAR(group->transform()->position(), atBack ? BackEnd(*s) : FrontEnd(*s), 1e-4f);
        ASSERT_TRUE(s->rollHolder);
        const engine::Quaternion want = s->rollHolder->rotation();
        EXPECT_NEAR(engine::Quaternion::Angle(group->transform()->rotation(), want), 0.0f, 0.1f);
        // Guards the check above: were the roll holder turned like its section, a group that
        // ignored the roll would pass too. The -90 degree roll leaves a wide margin over 45.
        EXPECT_GT(engine::Quaternion::Angle(want, s->transform()->rotation()), 45.0f);  // the roll shows
        // Strip and group go together, and the Step lets that finish before the tail round builds
        // its own pair.
        engine::Object::Destroy(paper->gameObject());
        engine::Object::Destroy(group->gameObject());
        Step();
    }
}

}  // namespace
}  // namespace visualstest
