/*
 * Takes a strip built from the shipped prefab through rolling, burning, rainbow, reward, end of
 * run and debug keys, and checks the effect on its sections, flight controller, particles and
 * menus. A test builds the strip with MakePaper, moves time on with Step or Tick, then reads the
 * strip's public state. Set-up order matters: the menus, particle groups and flight controller a
 * test needs are made before the state under test begins, because the strip acts on them from that
 * moment. Tick lengths of 0.25 and 0.125 s are exact in binary, so a timer can be pinned to one
 * tick.
 */
#include "PaperTestSupport.h"

#include "engine/input/KeyCode.h"
#include "engine/physics/BoxCollider.h"
#include "game/common/SoundPlayer.h"
#include "game/flow/managers/Controller.h"
#include "game/paper/flight/FlightController.h"
#include "game/paths/EndTag.h"
#include "game/paths/GamePath.h"
#include "game/paths/Section.h"
#include "game/paths/StartTag.h"

#include <cmath>
#include <string>

namespace papertest {
namespace {

class PaperStatesTest : public PaperTest {
protected:
    /// Gives the head a flight controller that has started.
    FlightController* AddFlightController(Paper& paper) {
        auto* fc = paper.head->gameObject()->AddComponent<FlightController>();
        paper.flightController = fc;
        // The controller's start has to run before a test changes the strip's state, because the
        // burning test later compares the tuning with initTuning.
        Step();
        return fc;
    }
    /// A level section with its two joints, reported as the current one by a main path on it.
    static engine::GameObject* MakeCurrentPathSection() {
        engine::GameObject* go = engine::GameObject::Create("PathSection");
        auto* start = engine::GameObject::Create("Start")->AddComponent<StartTag>();
        auto* end = engine::GameObject::Create("End")->AddComponent<EndTag>();
        start->transform()->SetParent(go->transform());
        end->transform()->SetParent(go->transform());
        // The path has to name this section as its current one, because a strip whose run has
        // ended is parked under the current section.
        go->AddComponent<GamePath>()->currentSection(go->AddComponent<Section>());
        return go;
    }
};

/// Records the sounds the strip asks for.
class SoundRecorder : public SoundPlayer {
    PC_COMPONENT(SoundRecorder)
public:
    std::vector<std::string> played;
    // Keeps the asset path and does not call the base class, so a test can check both how many
    // sounds were asked for and which.
    void PlaySound(const engine::AssetHandle& sound) override { played.push_back(sound.path); }
};

TEST_F(PaperStatesTest, RolledColliderIsTheBoxAroundTheTurnedCrossSection) {
    struct Case {
        float roll;
        Vector3 size;
        Vector3 colliderPosition;
    };
    // A box of width w and height h turned by 45 degrees is (w + h) * sqrt(0.5) wide and high. For
    // 1.0 by 0.1 that is 1.1 * 0.7071, about 0.778.
    const float d = std::sqrt(0.5f) * 1.1f;
    // The cases run one after another on the same section, so a box derived from the previous
    // turned box instead of the unrolled cross-section would fail from the second case on. A
    // quarter turn swaps width and height, and the collider's offset turns with the roll: (0,
    // 0.05) at -90 degrees becomes (0.05, 0).
    const Case cases[] = {
        {0.0f, {1.0f, 0.1f, 0.2f}, {0.0f, 0.05f, 0.0f}},
        {-90.0f, {0.1f, 1.0f, 0.2f}, {0.05f, 0.0f, 0.0f}},
        {90.0f, {0.1f, 1.0f, 0.2f}, {-0.05f, 0.0f, 0.0f}},
        {-45.0f, {d, d, 0.2f}, {0.05f * std::sqrt(0.5f), 0.05f * std::sqrt(0.5f), 0.0f}},
    };
    Paper* paper = MakePaper(1);
    PaperSection* s = paper->head.get();
    // The unrolled offset is half the height of 0.1 set below. It is the vector that each roll
    // turns, so it must be in place before the first SetRollInstant.
    s->initBoxColliderLocalPosition = {0.0f, 0.05f, 0.0f};
    s->SetSize({1.0f, 0.1f, 0.2f}, false);
    for (const Case& c : cases) {
        SCOPED_TRACE(engine::Fmt("roll {}", c.roll));
        s->SetRollInstant(c.roll);
        EXPECT_FLOAT_EQ(s->angle(), c.roll);
        EXPECT_FLOAT_EQ(s->roll(), c.roll);
        EXPECT_VEC_NEAR(s->boxCollider->size(), c.size, 1e-5f);
        EXPECT_VEC_NEAR(s->boxCollider->transform()->localPosition(), c.colliderPosition, 1e-5f);
        // The visible turn sits on rollHolder, about the forward axis, while the collider gets a
        // new size and position instead of a rotation.
        const Vector3 up = s->rollHolder->localRotation() * Vector3::up;
        EXPECT_VEC_NEAR(up, Quaternion::AngleAxis(c.roll, Vector3::forward) * Vector3::up, 1e-5f);
        // The blade keeps the unrolled cross-section.
        auto* blade = s->transform()->Find("Blade")->gameObject()->GetComponent<engine::BoxCollider>();
        EXPECT_VEC_NEAR(blade->size(), Vector3(1.0f, 0.1f, 0.2f), 1e-6f);
    }
}

TEST_F(PaperStatesTest, RollRunsAsAWaveFromHeadToTail) {
    Paper* paper = MakePaper(4);
    // The last two arguments are the head's delay and the extra delay per section, so section i
    // starts at 0.25 + 0.25 * i seconds: 0.25, 0.5, 0.75 and 1.0.
    paper->SetRoll(-90.0f, 0.5f, engine::Ease::Linear, 0.25f, 0.25f);
    // roll() is the target and changes at once, while angle() is the current turn and follows the
    // tween. isVertical() goes by the target too.
    EXPECT_FLOAT_EQ(paper->roll(), -90.0f);
    EXPECT_TRUE(paper->isVertical());
    for (int i = 0; i < 4; ++i) {
        EXPECT_FLOAT_EQ(paper->paperSections[i]->roll(), -90.0f);
        EXPECT_FLOAT_EQ(paper->paperSections[i]->rollTween.Delay(), 0.25f + 0.25f * static_cast<float>(i));
    }
    Tick(2, 0.25f);  // 0.5 s: the head is halfway, the second has not started
    // At 0.5 s the head has spent 0.25 s of its 0.5 s turn, and linear easing puts it at half of
    // -90. The second section's delay of 0.5 s has only just run out.
    EXPECT_NEAR(paper->paperSections[0]->angle(), -45.0f, 1e-3f);
    EXPECT_FLOAT_EQ(paper->paperSections[1]->angle(), 0.0f);

    // A section added now takes the target roll at once, though its neighbour is still turning.
    paper->AddSection();
    EXPECT_FLOAT_EQ(paper->paperSections[4]->angle(), -90.0f);
    EXPECT_FLOAT_EQ(paper->paperSections[3]->angle(), 0.0f);

    // The last wave tween ends at 1.0 + 0.5 = 1.5 s. Two more seconds bring the clock to 2.5 s,
    // well past it.
    Tick(8, 0.25f);
    for (const auto& s : paper->paperSections)
        EXPECT_FLOAT_EQ(s->angle(), -90.0f);
}

TEST_F(PaperStatesTest, FlipsOnlyRollWhenTheyChangeTheTarget) {
    Paper* paper = MakePaper(3);
    // A new strip already has the flat roll as its target, so this flip must not start a tween.
    paper->FlipHorizontal(0.5f, engine::Ease::OutBack, 0.0f, 0.0f);
    EXPECT_FALSE(paper->head->rollTween.IsActive()) << "already flat";

    paper->FlipVertical(0.5f, engine::Ease::OutBack, 0.0f, 0.0f);
    EXPECT_TRUE(paper->head->rollTween.IsActive());
    Tick(4, 0.25f);
    EXPECT_FALSE(paper->head->rollTween.IsActive());
    // Counted once the first flip has finished. Comparing the total afterwards shows that a
    // repeated flip starts no tween on the sections behind the head either, which the check on the
    // head alone would miss.
    const int tweens = engine::Tweens::TotalActiveTweens();

    paper->FlipVertical(0.5f, engine::Ease::OutBack, 0.0f, 0.0f);
    EXPECT_EQ(engine::Tweens::TotalActiveTweens(), tweens);
    EXPECT_FALSE(paper->head->rollTween.IsActive());

    paper->FlipHorizontal(0.5f, engine::Ease::OutBack, 0.0f, 0.0f);
    EXPECT_TRUE(paper->head->rollTween.IsActive());
    EXPECT_FALSE(paper->isVertical());
}

TEST_F(PaperStatesTest, BurningBoostsTheHeadAndConsumesTheTail) {
    Paper* paper = MakePaper(10);
    auto* fire = engine::GameObject::Create("Fire")->AddComponent<ParticlesStandIn>();
    paper->fireParticle = GroupOf(fire);
    FlightController* fc = AddFlightController(*paper);
    PaperSection* head = paper->head.get();

    paper->StartBurning();
    // A second start while burning must change nothing: the boost stays 5 instead of adding up to
    // 10, and the fire is played once.
    paper->StartBurning();
    EXPECT_TRUE(paper->isBurning());
    EXPECT_FLOAT_EQ(fc->boost, 5.0f);
    EXPECT_FLOAT_EQ(fc->tuning.climbAngle, 20.0f);
    EXPECT_EQ(fire->plays, 1);

    // Ten sections of 0.1 make a length of 1.0, and half a second of burning takes 0.5 of it,
    // which leaves five sections. The head stays the same object, so the strip is used up from the
    // tail.
    Tick(2, 0.25f);
    EXPECT_NEAR(paper->GetLenght(), 0.5f, 1e-4f);
    EXPECT_NEAR(paper->GetRealLenght(), 0.5f, 1e-4f);
    EXPECT_EQ(paper->paperSections.size(), 5u);
    EXPECT_EQ(paper->head.get(), head);

    paper->StopBurning();
    EXPECT_FALSE(paper->isBurning());
    EXPECT_FLOAT_EQ(fc->boost, 0.0f);
    // The climb angle goes back to the value the controller started with, so stopping leaves
    // nothing of the burning tuning behind.
    EXPECT_FLOAT_EQ(fc->tuning.climbAngle, fc->initTuning.climbAngle);
    EXPECT_EQ(fire->stops, 1);
    // As much time again as the burn lasted, to show that the length no longer shrinks.
    Tick(2, 0.25f);
    EXPECT_NEAR(paper->GetLenght(), 0.5f, 1e-4f);
}

TEST_F(PaperStatesTest, BurningAwayInGameEndsTheRun) {
    MenuManager* menus = MakeMenu(Menu::Game);
    Paper* paper = MakePaper(2);
    paper->StartBurning();
    // Two sections are 0.2 long, and burning takes 0.5 in this time, so the strip runs out on the
    // way. Losing the last section ends both the burning and the run.
    Tick(2, 0.25f);
    EXPECT_TRUE(paper->paperSections.empty());
    EXPECT_FALSE(paper->isBurning());
    EXPECT_EQ(menus->currentMenu(), Menu::GameOver);
}

TEST_F(PaperStatesTest, RainbowRestartedAfterOneSecondEndsFourSecondsAfterTheFirstStart) {
    Paper* paper = MakePaper(3);
    auto* sparkle = engine::GameObject::Create("Rainbow")->AddComponent<ParticlesStandIn>();
    paper->rainbowParticle = GroupOf(sparkle);
    FlightController* fc = AddFlightController(*paper);
    const float start = engine::Time::time;

    paper->StartRainbow(3.0f);
    EXPECT_TRUE(paper->isRainbow());
    EXPECT_FLOAT_EQ(fc->boost, 5.0f);
    EXPECT_FLOAT_EQ(fc->tuning.climbAngle, 20.0f);
    Tick(4, 0.25f);
    // The restart at 1 s sets a new end at 1 + 3 = 4 s. Ignoring it would end the rainbow at 3 s,
    // and adding the durations would end it at 6 s. The checks at 3.75 s and 4 s rule out both.
    paper->StartRainbow(3.0f);
    EXPECT_EQ(sparkle->plays, 1);
    // The small margin keeps rounding in the summed time from causing one tick too many, which
    // would step over the last moment the rainbow is still on.
    while (engine::Time::time - start < 3.75f - 1e-4f)
        Tick(1, 0.25f);
    EXPECT_TRUE(paper->isRainbow());
    Tick(1, 0.25f);
    EXPECT_FALSE(paper->isRainbow()) << "at " << engine::Time::time - start << " s";
    EXPECT_FLOAT_EQ(fc->boost, 0.0f);
    EXPECT_EQ(sparkle->stops, 1);
    // The stop's own timer is infinite: the state never comes back.
    Tick(40, 0.25f);
    EXPECT_FALSE(paper->isRainbow());
}

TEST_F(PaperStatesTest, StoppedRainbowComesBackAfterTheGivenPause) {
    Paper* paper = MakePaper(3);
    paper->StartRainbow(engine::Mathf::Infinity);
    // The argument is the pause before the rainbow returns. After three ticks 0.75 s have passed
    // and it is still off, and the fourth tick completes the second.
    paper->StopRainbow(1.0f);
    EXPECT_FALSE(paper->isRainbow());
    Tick(3, 0.25f);
    EXPECT_FALSE(paper->isRainbow());
    Tick(1, 0.25f);
    EXPECT_TRUE(paper->isRainbow());
    Tick(40, 0.25f);
    EXPECT_TRUE(paper->isRainbow()) << "restarted with an infinite duration";
}

TEST_F(PaperStatesTest, RewardRoutineAddsSectionsOneByOneWithSoundAndFire) {
    Paper* paper = MakePaper(1);
    auto* fire = engine::GameObject::Create("Fire")->AddComponent<ParticlesStandIn>();
    paper->fireParticle = GroupOf(fire);
    // The recorder is not handed to the strip. Being a SoundPlayer in the scene is enough for it
    // to receive the requests.
    auto* sounds = engine::GameObject::Create("Sounds")->AddComponent<SoundRecorder>();
    engine::AssetHandle sound;
    sound.path = "sounds/katana.json";

    paper->katanasRVRoutine = paper->StartRoutine(paper->AddRVKatanas(10, 0.125f, sound));
    // The routine runs up to its first wait inside StartRoutine, so one section is there before
    // time moves: 1 + 1 = 2.
    EXPECT_EQ(paper->paperSections.size(), 2u);
    EXPECT_TRUE(fire->isPlaying);
    // One section follows per 0.125 s, so five ticks give 2 + 5 = 7. The tenth section comes on
    // the ninth tick, and the eleven ticks in total leave room for the routine to finish and stop
    // the fire.
    Tick(5, 0.125f);
    EXPECT_EQ(paper->paperSections.size(), 7u);
    EXPECT_TRUE(paper->katanasRVRoutine.IsRunning());
    Tick(6, 0.125f);
    EXPECT_EQ(paper->paperSections.size(), 11u);
    EXPECT_FALSE(paper->katanasRVRoutine.IsRunning());
    EXPECT_FALSE(fire->isPlaying);
    // The fire is started once for the whole routine, not once per section, whereas the sound is
    // asked for ten times.
    EXPECT_EQ(fire->plays, 1);
    EXPECT_EQ(sounds->played, std::vector<std::string>(10, "sounds/katana.json"));
    ExpectConsistent(*paper);
}

TEST_F(PaperStatesTest, EmptyStripEndsTheRunOutsideTheStartScreen) {
    struct Case {
        Menu menu;
        Menu after;
        bool parked;
    };
    // What an empty strip leads to depends on the menu shown. On the start screen nothing ends, so
    // burning and rainbow stay on and the strip is not moved. In the other two cases both states
    // stop and the strip is parked under the current path section.
    const Case cases[] = {
        {Menu::Start, Menu::Start, false},
        {Menu::Ending, Menu::GameWon, true},
        {Menu::Game, Menu::GameOver, true},
    };
    for (const Case& c : cases) {
        // The null pointer carries no data, its type just selects the names that belong to Menu.
        SCOPED_TRACE(PcEnumNames(static_cast<const Menu*>(nullptr)).NameOf(static_cast<int>(c.menu)));
        MenuManager* menus = MakeMenu(c.menu);
        engine::GameObject* pathSection = MakeCurrentPathSection();
        Paper* paper = MakePaper(2);
        paper->StartBurning();
        paper->StartRainbow(engine::Mathf::Infinity);

        // Asks for more sections than the two there are. The surplus is ignored and the strip ends
        // up empty.
        paper->RemoveSections(5);

        EXPECT_TRUE(paper->paperSections.empty());
        EXPECT_FALSE(paper->head);
        EXPECT_EQ(menus->currentMenu(), c.after);
        EXPECT_EQ(paper->transform()->parent() == pathSection->transform(), c.parked);
        EXPECT_EQ(paper->isBurning(), !c.parked);
        EXPECT_EQ(paper->isRainbow(), !c.parked);
        // Removed at once, so that the strip, path and menus of one case are gone before the next
        // case builds its own. Completing the pending SDK requests keeps the end of this run from
        // reaching into the next case.
        engine::Object::DestroyImmediate(paper->gameObject());
        engine::Object::DestroyImmediate(pathSection);
        engine::Object::DestroyImmediate(menus->gameObject());
        sdk::PublisherSdk::Instance().CompleteAllPending();
    }
}

TEST_F(PaperStatesTest, EndOfRunLocksInputAndRecordsTheSize) {
    MenuManager* menus = MakeMenu(Menu::Game);
    auto* controller = engine::GameObject::Create("Controller")->AddComponent<Controller>();
    Paper* paper = MakePaper(3);
    Step();  // starts: subscribes to the menu changes
    paper->AddLenght(0.05f, true);
    // Read after the length was added, because the value to be recorded is the size at the moment
    // the run ends.
    const Vector3 size = paper->paperSize;

    menus->SetMenu(Menu::GameOver, 0.0f, 0.0f);
    sdk::PublisherSdk::Instance().CompleteAllPending();

    EXPECT_TRUE(controller->controlsLocked());
    EXPECT_VEC_NEAR(Paper::paperSizeBeforeGameOver, size, 1e-6f);
    // Five seconds pass to show that the lock is not a timed one.
    Tick(20, 0.25f);
    EXPECT_TRUE(controller->controlsLocked()) << "locked for good";
}

TEST_F(PaperStatesTest, DebugKeysDriveTheStrip) {
    Paper* paper = MakePaper(12);
    Step();

    // The keys build on each other's results, so their order matters. A is held for two steps and
    // adds a section in each: 12 + 2 = 14. R is held for one step and removes two, which gives 12
    // again.
    engine::InputState::FeedKey(engine::KeyCode::A, true);
    Step(2);
    engine::InputState::FeedKey(engine::KeyCode::A, false);
    Step();
    EXPECT_EQ(paper->paperSections.size(), 14u);

    engine::InputState::FeedKey(engine::KeyCode::R, true);
    Step();
    engine::InputState::FeedKey(engine::KeyCode::R, false);
    Step();
    EXPECT_EQ(paper->paperSections.size(), 12u);

    engine::InputState::FeedKey(engine::KeyCode::B, true);
    Step(3);
    engine::InputState::FeedKey(engine::KeyCode::B, false);
    Step();
    EXPECT_TRUE(paper->isRainbow()) << "toggled once per press";

    // Stretches the section at index 10 from 0.1 to 1.0. This is done before the cut, which then
    // drops that section with the rest of the tail.
    engine::InputState::FeedKey(engine::KeyCode::S, true);
    Step();
    engine::InputState::FeedKey(engine::KeyCode::S, false);
    EXPECT_FLOAT_EQ(paper->paperSections[10]->lenght(), 1.0f);

    // The first five sections of 0.1 make up the 0.5 that stays. Both lengths must agree
    // afterwards, so the cut also lowers the logical length.
    engine::InputState::FeedKey(engine::KeyCode::C, true);
    Step();
    engine::InputState::FeedKey(engine::KeyCode::C, false);
    EXPECT_NEAR(paper->GetRealLenght(), 0.5f, 1e-5f) << "cut at 0.5 from the head";
    EXPECT_FLOAT_EQ(paper->GetLenght(), paper->GetRealLenght());

    engine::InputState::FeedKey(engine::KeyCode::O, true);
    Step();
    engine::InputState::FeedKey(engine::KeyCode::O, false);
    EXPECT_TRUE(paper->isVertical());
}

TEST_F(PaperStatesTest, PositionFollowsTheHeadThenRemembersIt) {
    Paper* paper = MakePaper();
    // With no head and nothing remembered yet, the strip's own transform gives the position.
    paper->transform()->position({0, 0, -4});
    EXPECT_VEC_NEAR(paper->position(), Vector3(0, 0, -4), 1e-6f);

    paper->AddSections(3);
    EXPECT_VEC_NEAR(paper->position(), paper->head->transform()->position(), 1e-6f);
    // Adding sections does not record a position. That happens in the frame update, hence the Step
    // before the flag is checked again.
    EXPECT_FALSE(paper->lastKnownPositionSetted);
    Step();
    EXPECT_TRUE(paper->lastKnownPositionSetted);
    const Vector3 last = paper->lastKnownPosition;
    EXPECT_VEC_NEAR(last, paper->head->transform()->position(), 1e-4f);
    // No step follows the removal, so the position read next can only come from what was
    // remembered while the head existed.
    paper->RemoveSections(3);
    EXPECT_VEC_NEAR(paper->position(), last, 1e-6f);
}

TEST_F(PaperStatesTest, ANewStripTakesOverAsMain) {
    Paper* first = MakePaper();
    // The Ref turns empty when the strip is destroyed, so the end of the first strip can be seen
    // without touching the raw pointer.
    engine::Ref<Paper> firstRef(first);
    EXPECT_EQ(Paper::main.get(), first);
    Paper* second = MakePaper();
    EXPECT_EQ(Paper::main.get(), second);
    // The new strip is main as soon as it is made, but the old one is expected to be gone only
    // after a step.
    Step();
    EXPECT_FALSE(firstRef);
}

}  // namespace
}  // namespace papertest
