/*
 * Exercises the breakable wall, the collapsing tower, the gap between cut halves, the fire and
 * rainbow pickups, and the target lookup for big cuts. The wall tests share MakeWall, detach cubes
 * directly or with a blade, and then read the counters on Reveal. Step and Tick move the world on
 * between actions, and several results hold only after them. The strip is handed over through the
 * static Paper::main, and the lookup FlightController::bigCutTargetOf is static as well, so both
 * outlive the local variables of a test.
 */
#include "KitTestSupport.h"
#include "SoundTestSupport.h"

#include "engine/core/Time.h"
#include "engine/physics/Physics.h"
#include "game/feedback/HapticManager.h"
#include "game/paper/flight/FlightController.h"
#include "game/paper/strip/Paper.h"
#include "game/paper/strip/PaperSection.h"
#include "game/slicing/BigCutLineSection.h"
#include "game/slicing/PaperBlade.h"
#include "game/slicing/Reveal.h"
#include "game/slicing/SliceableSpace.h"
#include "game/slicing/TowerSliceable.h"
#include "services/haptics/Vibration.h"

#include <vector>

namespace kittest {
namespace {

class TowerRevealAndPickupTest : public KitTest {
protected:
    /// A wall of `count` kinematic cubes in a row along x, each thrown up when detached.
    Reveal* MakeWall(int count) {
        GameObject* wall = GameObject::Create("Wall");
        GameObject* holder = GameObject::Create("Cubes");
        holder->transform()->SetParent(wall->transform(), false);
        for (int i = 0; i < count; ++i) {
            GameObject* go = GameObject::Create("Cube" + std::to_string(i));
            go->transform()->SetParent(holder->transform(), false);
            // At a spacing of 0.2 and a scale of 0.1, unit boxes leave a gap of 0.1 between
            // neighbours, so something narrow can touch one cube without the next.
            go->transform()->localPosition({static_cast<float>(i) * 0.2f, 0, 0});
            go->transform()->localScale(Vector3::one * 0.1f);
            auto* rb = go->AddComponent<engine::Rigidbody>();
            rb->isKinematic(true);
            // Set so that a test can see the wall turn interpolation off while it holds the cube
            // and bring it back on detaching.
            rb->interpolation(engine::RigidbodyInterpolation::Interpolate);
            go->AddComponent<engine::BoxCollider>();
            auto* cube = go->AddComponent<RevealCube>();
            cube->force = {0, 1, 0};
        }
        auto* reveal = wall->AddComponent<Reveal>();
        reveal->revealCubesHolder = holder->transform();
        // The holder has to be set before this call, because revealCubes is filled from it;
        // callers use the list right after MakeWall, before any step.
        reveal->Awake();
        return reveal;
    }

    /// A strip of `sections` bare sections, made the main strip.
    static Paper* MakeStrip(int sections) {
        auto* paper = GameObject::Create("Paper")->AddComponent<Paper>();
        for (int i = 0; i < sections; ++i)
            paper->paperSections.emplace_back(GameObject::Create("Section")->AddComponent<PaperSection>());
        Paper::main = paper;
        return paper;
    }
};

// The burst needs strictly more than 0.8 of the cubes. With ten, eight detached gives 8 > 8, which
// is false; the ninth gives 9 > 8, and the burst then takes the tenth with it.
TEST_F(TowerRevealAndPickupTest, TheNinthOfTenCubesStartsTheBurstAndEveryCubeDetachesOnce) {
    Reveal* wall = MakeWall(10);
    ASSERT_EQ(wall->revealCubes.size(), 10u);
    Step(1);
    EXPECT_EQ(wall->revealCubes[0]->rb->interpolation(), engine::RigidbodyInterpolation::None);
    Tick(6);  // past the sound cap counted from game time 0
    for (int i = 0; i < 8; ++i) {
        wall->revealCubes[static_cast<size_t>(i)]->Detach();
        // Spreads the detaches out so that none falls under the sound cap; the count of nine
        // sounds below depends on it.
        Tick(3);
    }
    EXPECT_EQ(wall->detachedCount, 8);
    EXPECT_FALSE(wall->allCubeDetached) << "8 is not more than 0.8 × 10";
    EXPECT_TRUE(wall->revealCubes[8]->rb->isKinematic());
    wall->revealCubes[8]->Detach();
    EXPECT_TRUE(wall->allCubeDetached);
    EXPECT_EQ(wall->detachedCount, 10) << "the cube that started the burst is counted once";
    for (const auto& cube : wall->revealCubes) {
        EXPECT_TRUE(cube->isDetached);
        EXPECT_FALSE(cube->rb->isKinematic());
        EXPECT_EQ(cube->rb->interpolation(), engine::RigidbodyInterpolation::Interpolate);
        EXPECT_NE(cube->transform()->parent(), wall->revealCubesHolder.get()) << "left the wall";
    }
    // One step of gravity acts on the upward 1 m/s. With a fixed step of 0.02 s, for instance, 1 -
    // 9.81 × 0.02 leaves about 0.80 m/s.
    Step(1);
    // One velocity change each: a cube counted twice would fly up at 2 m/s.
    EXPECT_NEAR(wall->revealCubes[8]->rb->velocity().y, 1.0f - 9.81f * engine::Time::fixedDeltaTime, 0.02f);
    EXPECT_EQ(wall->playedSounds, 9) << "the burst itself is silent";
    // Detaching a cube that has already left changes nothing, so the count cannot pass the number
    // of cubes.
    wall->revealCubes[8]->Detach();
    EXPECT_EQ(wall->detachedCount, 10);
}

// Sounds and haptics have separate caps, 1/40 s and 1/30 s, while the pitch uses the number of
// detached cubes, silent ones included. One of ten gives 0.8 + 1.7 × 0.1 = 0.97. The fourth cube
// gives 0.8 + 1.7 × 0.4 = 1.48, although it is just the second to be heard.
TEST_F(TowerRevealAndPickupTest, DetachSoundsAreCappedButTheirPitchFollowsTheCount) {
    auto* manager = GameObject::Create("Haptics")->AddComponent<HapticManager>();
    manager->hapticEnable(true);
    // The request list is static and may already hold entries, so the test compares against its
    // size at this point.
    const size_t before = haptics::Vibration::requests().size();
    Reveal* wall = MakeWall(10);
    // Without the random spread the pitch can be compared exactly.
    wall->pitchRandomness = 0.0f;
    Step(1);
    Tick(6);
    wall->revealCubes[0]->Detach();
    EXPECT_EQ(wall->playedSounds, 1);
    EXPECT_NEAR(wall->lastSoundPitch, 0.8f + (2.5f - 0.8f) * 0.1f, 1e-5f);
    wall->revealCubes[1]->Detach();  // same frame: within 1/40 s
    wall->revealCubes[2]->Detach();
    EXPECT_EQ(wall->playedSounds, 1);
    EXPECT_EQ(wall->playedHaptics, 1);
    EXPECT_EQ(haptics::Vibration::requests().size(), before + 1) << "capped at 30 a second";
    Tick(3);
    wall->revealCubes[3]->Detach();
    EXPECT_EQ(wall->playedSounds, 2);
    EXPECT_NEAR(wall->lastSoundPitch, 0.8f + (2.5f - 0.8f) * 0.4f, 1e-5f);
}

TEST_F(TowerRevealAndPickupTest, ADetachPlaysTheWallsSoundAtTheWallWithItsPitch) {
    SoundManager* manager = MakeSoundManager();
    Reveal* wall = MakeWall(10);
    wall->transform()->position({4, 5, 6});
    wall->sound = Effect("detach");
    Step(1);
    Tick(6);
    wall->revealCubes[0]->Detach();
    std::vector<engine::AudioSource*> playing = PlayingSources(manager);
    ASSERT_EQ(playing.size(), 1u);
    EXPECT_VEC_NEAR(playing[0]->transform()->position(), Vector3(4, 5, 6), 1e-5f);
    EXPECT_FLOAT_EQ(playing[0]->volume(), 1.0f);
    EXPECT_FLOAT_EQ(playing[0]->pitch(), wall->lastSoundPitch);
    // The expected pitch before the random spread is 0.97, so with 5% either way it must lie
    // between about 0.92 and 1.02.
    const float p = 0.8f + (2.5f - 0.8f) * 0.1f;
    EXPECT_GE(playing[0]->pitch(), p * 0.95f - 1e-5f);
    EXPECT_LE(playing[0]->pitch(), p * 1.05f + 1e-5f);
    wall->revealCubes[1]->Detach();  // within 1/40 s: capped
    EXPECT_EQ(PlayingSources(manager).size(), 1u);
    Tick(3);
    wall->revealCubes[2]->Detach();
    playing = PlayingSources(manager);
    // The clip lasts 0.5 s, so the first source is still there beside the new one.
    ASSERT_EQ(playing.size(), 2u);
    EXPECT_FLOAT_EQ(playing.back()->pitch(), wall->lastSoundPitch);
    // Holds whatever the random spread gives: the third detach has a base of 0.8 + 1.7 × 0.3 =
    // 1.31, and even 5% less is about 1.24, above the 1.02 the first can reach.
    EXPECT_GT(playing.back()->pitch(), playing[0]->pitch()) << "the pitch climbs with the count";
}

// One detached cube of three stays below the burst limit (1 is not more than 2.4), so the second
// cube can leave only if the blade touches it.
TEST_F(TowerRevealAndPickupTest, TheBladeDetachesACube) {
    Reveal* wall = MakeWall(3);
    for (const auto& cube : wall->revealCubes)
        cube->GetComponent<engine::BoxCollider>()->isTrigger(true);
    GameObject* blade = GameObject::Create("Blade");
    blade->transform()->position({0, 0, -1});
    auto* rb = blade->AddComponent<engine::Rigidbody>();
    rb->isKinematic(true);
    auto* box = blade->AddComponent<engine::BoxCollider>();
    box->isTrigger(true);
    // The blade reaches 0.025 to either side of x = 0, while the second cube begins near x = 0.15.
    box->size({0.05f, 0.05f, 0.1f});
    blade->AddComponent<PaperBlade>();
    Step(2);
    // MovePosition on a kinematic body takes effect in the physics step, so the contact shows up
    // only after the steps that follow.
    rb->MovePosition({0, 0, 0});
    Step(3);
    EXPECT_TRUE(wall->revealCubes[0]->isDetached);
    EXPECT_FALSE(wall->revealCubes[1]->isDetached);
}

// Eight and nine sections lie on either side of the limit: with eight the wall stays at y = 1,
// with nine it rises by 2.5 to 3.5.
TEST_F(TowerRevealAndPickupTest, TheWallRisesOutOfTheWayOfAStripOfMoreThanEightSections) {
    for (int sections : {8, 9}) {
        SCOPED_TRACE(sections);
        MakeStrip(sections);
        Reveal* wall = MakeWall(2);
        wall->transform()->position({0, 1, 0});
        Step(1);
        // Starts the burst directly, without going through the 0.8 share of detached cubes.
        wall->DetachAllCubes();
        Tick(60);
        EXPECT_NEAR(wall->transform()->position().y, sections > 8 ? 3.5f : 1.0f, 1e-3f);
        engine::Object::Destroy(wall->gameObject());
        engine::Object::Destroy(Paper::main->gameObject());
        // Lets the destroyed wall and strip go before the next round builds its own.
        Step(1);
    }
}

// An attempted cut is enough to bring the tower down, even when the plane misses the floor. While
// it stands, the floors ignore collisions with one another and gravity does not move them; the
// collapse undoes both.
TEST_F(TowerRevealAndPickupTest, ATowerTouchedTwiceCollapsesOnce) {
    GameObject* root = GameObject::Create("Tower");
    auto* tower = root->AddComponent<TowerSliceable>();
    std::vector<Sliceable*> floors;
    for (int i = 0; i < 3; ++i) {
        // Floors are centred at 0.5, 1.51 and 2.52, which leaves 0.01 between cubes of height 1.
        Sliceable* floor =
            MakeCube("Floor" + std::to_string(i), {0, 0.5f + static_cast<float>(i) * 1.01f, 0});
        auto* rb = floor->gameObject()->AddComponent<engine::Rigidbody>();
        tower->sliceables.emplace_back(floor);
        tower->rigidbodies.emplace_back(rb);
        tower->colliders.emplace_back(floor->GetComponent<engine::BoxCollider>());
        floors.push_back(floor);
    }
    Step(10);
    EXPECT_FALSE(tower->sliced);
    EXPECT_NEAR(floors[2]->transform()->position().y, 2.52f, 1e-3f) << "held in the air";
    EXPECT_TRUE(engine::Physics::GetIgnoreCollision(tower->colliders[0].get(), tower->colliders[1].get()));
    int collapses = 0;
    floors[0]->onSliceTry.Add(&collapses, [&] { collapses += tower->sliced ? 0 : 1; });
    floors[2]->Slice(MissingPlane(), 0, {});
    EXPECT_TRUE(tower->sliced);
    EXPECT_FALSE(engine::Physics::GetIgnoreCollision(tower->colliders[0].get(), tower->colliders[1].get()));
    for (const auto& rb : tower->rigidbodies)
        EXPECT_TRUE(rb->useGravity());
    // Gravity is switched off as a marker: a second collapse would switch it on again.
    tower->rigidbodies[0]->useGravity(false);
    floors[1]->Slice(MissingPlane(), 0, {});
    EXPECT_FALSE(tower->rigidbodies[0]->useGravity()) << "a second touch does nothing";
}

// Each half moves by half the space along the plane's normal, so 0.2 puts them at x = 0.1 and x =
// -0.1, and 0 leaves both where the cube was.
TEST_F(TowerRevealAndPickupTest, SpaceOpensAGapAlongTheNormalAndZeroLeavesTheHalves) {
    for (float space : {0.0f, 0.2f}) {
        SCOPED_TRACE(space);
        Sliceable* cube = MakeCube("Box", {0, 5, 0});
        // The turn sets the cube's own x axis apart from world x, so a shift made in local axes
        // would show up in z instead.
        cube->transform()->rotation(engine::Quaternion::Euler(0, 90, 0));
        // Kinematic, so that gravity does not pull the pieces away from y = 5 before they are
        // measured.
        cube->gameObject()->AddComponent<engine::Rigidbody>()->isKinematic(true);
        cube->gameObject()->AddComponent<SliceableSpace>()->space = space;
        Step(1);
        SliceResult r;
        cube->Slice(Plane(Vector3::right, Vector3(0, 5, 0)), 0, [&](const SliceResult& got) { r = got; });
        Step(1);
        ASSERT_TRUE(r.sliced);
        EXPECT_VEC_NEAR(r.positive->transform()->position(), Vector3(space * 0.5f, 5, 0), 1e-4f);
        EXPECT_VEC_NEAR(r.negative->transform()->position(), Vector3(-space * 0.5f, 5, 0), 1e-4f);
        engine::Object::Destroy(r.positive.get());
        engine::Object::Destroy(r.negative.get());
        Step(1);
    }
}

// Neither pickup is given the strip; the test provides it only as Paper::main, so MakeStrip has to
// run before the cuts.
TEST_F(TowerRevealAndPickupTest, AFirePickupSetsTheStripOnFireOnlyWhenCut) {
    Paper* paper = MakeStrip(3);
    Sliceable* pickup = MakeCube("Fire");
    pickup->gameObject()->AddComponent<SliceableStartFire>();
    Sliceable* rainbow = MakeCube("Rainbow", {3, 0, 0});
    // Kept short so that the 40 ticks at the end outlast the effect.
    rainbow->gameObject()->AddComponent<SliceableStartRainbow>()->duration = 0.5f;
    Step(1);
    pickup->Slice(MissingPlane(), 0, {});
    Step(1);
    EXPECT_FALSE(paper->isBurning()) << "a failed cut sets nothing on fire";
    Tick(70);
    pickup->Slice(Plane(Vector3::up, Vector3::zero), 0, {});
    Step(1);
    EXPECT_TRUE(paper->isBurning());
    rainbow->Slice(Plane(Vector3::up, Vector3::zero), 0, {});
    Step(1);
    EXPECT_TRUE(paper->isRainbow());
    Tick(40);
    EXPECT_FALSE(paper->isRainbow());
}

// The lookup is empty until a BigCutLineSection exists. It then takes the object that was hit,
// here the tagged trigger under the zone, and returns the target of that zone's section. An object
// outside a zone gives null.
TEST_F(TowerRevealAndPickupTest, TheFlightControllerFindsTheTargetOfABigCutZone) {
    EXPECT_FALSE(FlightController::bigCutTargetOf);
    GameObject* zone = GameObject::Create("Zone");
    GameObject* trigger = GameObject::Create("Trigger");
    trigger->transform()->SetParent(zone->transform(), false);
    trigger->tag("BigCutLine");
    GameObject* aim = GameObject::Create("Target");
    auto* section = zone->AddComponent<BigCutLineSection>();
    section->target = aim->transform();
    // An assertion that ends the test, since the next lines call the lookup.
    ASSERT_TRUE(FlightController::bigCutTargetOf);
    EXPECT_EQ(FlightController::bigCutTargetOf(trigger), aim->transform());
    EXPECT_EQ(FlightController::bigCutTargetOf(aim), nullptr);
}

}  // namespace
}  // namespace kittest
