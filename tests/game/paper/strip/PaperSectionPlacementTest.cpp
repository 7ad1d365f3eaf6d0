/*
 * Checks where a section's body is put relative to its neighbours, and how its smoothing, trails
 * and components are set up. Placement lines a section up with the end of a neighbour that physics
 * has already run, as told by physicInit, and asks for smoothing with a priority and an end
 * position. The tests step the strip first to set that flag, then clear it by hand to choose which
 * side counts as simulated.
 */
#include "PaperTestSupport.h"

#include "engine/physics/HingeJoint.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/TrailRenderer.h"
#include "game/behaviours/InterpolateOnFirstFrame.h"
#include "game/paper/joints/Planer.h"

namespace papertest {
namespace {

class PaperSectionPlacementTest : public PaperTest {};

TEST_F(PaperSectionPlacementTest, BodyPlacementStandsAgainstASimulatedNeighbourAndAsksForASmoothFrame) {
    Paper* paper = MakePaper(2);
    // The step leaves physicInit set on both sections, which the unforced call below needs in
    // order to leave the body alone.
    Step();
    PaperSection* head = paper->head.get();
    PaperSection* tail = paper->paperSections[1].get();
    ASSERT_TRUE(head->physicInit);
    ASSERT_TRUE(tail->physicInit);
    // The tail's centre belongs half its own length behind the head's back end, so 0.05 behind it
    // for a section of 0.1.
    const Vector3 expected = BackEnd(*head) - tail->transform()->forward() * (tail->lenght() / 2.0f);
    // Moved 0.3 sideways so that a placement that ran can be told from one that was skipped.
    tail->rb->position(expected + Vector3(0.3f, 0, 0));

    tail->RefreshRigidbodyPositionRotation(false, 5);
    EXPECT_VEC_NEAR(tail->rb->position(), expected + Vector3(0.3f, 0, 0),
                    1e-6f);  // already simulated: left alone

    tail->RefreshRigidbodyPositionRotation(true, 5);
    EXPECT_VEC_NEAR(tail->rb->position(), expected, 1e-5f);
    EXPECT_VEC_NEAR(tail->rbPosition(), expected, 1e-5f);
    ASSERT_TRUE(tail->interpolate);
    EXPECT_EQ(tail->interpolate->priority, 5);
    EXPECT_VEC_NEAR(tail->interpolate->endPosition, expected, 1e-5f);
    EXPECT_TRUE(tail->physicInit);

    // A lower priority in the same step still places the body but leaves the smoothing alone.
    head->rb->position(head->rb->position() + Vector3(0, 0.2f, 0));
    // The head went up by 0.2, so the body must follow by 0.2, while priority 3 loses to the 5
    // already stored and the old end position stays.
    tail->RefreshRigidbodyPositionRotation(true, 3);
    EXPECT_VEC_NEAR(tail->rb->position(), expected + Vector3(0, 0.2f, 0), 1e-5f);
    EXPECT_EQ(tail->interpolate->priority, 5);
    EXPECT_VEC_NEAR(tail->interpolate->endPosition, expected, 1e-5f);

    Step();
    EXPECT_FALSE(tail->GetComponent<InterpolateOnFirstFrame>()) << "the smoothing ends at the next step";
}

TEST_F(PaperSectionPlacementTest, BodyPlacementPrefersTheSimulatedSide) {
    Paper* paper = MakePaper(3);
    Step();
    PaperSection* head = paper->head.get();
    PaperSection* middle = paper->paperSections[1].get();
    PaperSection* tail = paper->paperSections[2].get();
    // With the head marked as not simulated, the tail is the only side the middle section can
    // trust for its place.
    head->physicInit = false;
    // Lowering the tail by 0.4 pulls the two candidate places apart, so the checks can tell which
    // neighbour was used.
    tail->rb->position(tail->rb->position() + Vector3(0, -0.4f, 0));
    const Vector3 fromTail = FrontEnd(*tail) + middle->transform()->forward() * (middle->lenght() / 2.0f);

    middle->RefreshRigidbodyPositionRotation(true, 10);
    EXPECT_VEC_NEAR(middle->rb->position(), fromTail, 1e-5f);

    tail->physicInit = false;
    const Vector3 fromHead = BackEnd(*head) - middle->transform()->forward() * (middle->lenght() / 2.0f);
    middle->RefreshRigidbodyPositionRotation(true, 10);
    EXPECT_VEC_NEAR(middle->rb->position(), fromHead, 1e-5f);  // neither simulated: the previous one
}

TEST_F(PaperSectionPlacementTest, RefreshRigidbodyDropsTheSmoothingWhenNoSideHasRun) {
    Paper* paper = MakePaper(3);
    PaperSection* middle = paper->paperSections[1].get();
    // The flag is cleared on the middle section as well as on both neighbours, so no section in
    // the strip counts as simulated.
    for (const auto& s : paper->paperSections)
        s->physicInit = false;
    middle->RefreshRigidbodyPositionRotation(true, 10);
    // The smoothing must exist before the refresh, or its absence afterwards would prove nothing.
    ASSERT_TRUE(middle->GetComponent<InterpolateOnFirstFrame>());

    middle->RefreshRigidbody(false);

    // No step runs in between, so it is the refresh itself that removed the component and emptied
    // the reference, not the end of the smoothing.
    EXPECT_FALSE(middle->GetComponent<InterpolateOnFirstFrame>());
    EXPECT_FALSE(middle->interpolate);
}

TEST_F(PaperSectionPlacementTest, TrailsSwitchOnAndOffWithTheSection) {
    Paper* paper = MakePaper(1);
    PaperSection* head = paper->head.get();
    // The shipped head carries one trail renderer; other behaviours are left alone.
    auto* trail = head->GetComponentInChildren<engine::TrailRenderer>(true);
    ASSERT_NE(trail, nullptr);
    // A behaviour of another type inside the same head, there to show that switching trails does
    // not touch it.
    auto* other = head->rollHolder->gameObject()->AddComponent<ParticlesStandIn>();

    head->DisableTrails();
    EXPECT_FALSE(trail->enabled());
    EXPECT_TRUE(other->enabled());
    // One entry means the list holds the trail renderer and did not pick up the added behaviour.
    EXPECT_EQ(head->trails.size(), 1u);
    head->EnableTrails();
    EXPECT_TRUE(trail->enabled());
}

TEST_F(PaperSectionPlacementTest, ShippedTemplatesLoadCleanly) {
    // The capture has to start before the strip is made, or messages from loading the templates
    // would be missed.
    engine::LogCapture cap;
    Paper* paper = MakePaper(3);
    ASSERT_NE(paper, nullptr);
    Step(5);
    for (const engine::LogEntry& e : cap.entries())
        EXPECT_EQ(e.level, engine::LogLevel::Info) << e.message;
    EXPECT_TRUE(paper->sectionsHolder);
    EXPECT_NE(paper->sectionsHolder.get(), paper->transform());
    for (const auto& s : paper->paperSections) {
        EXPECT_TRUE(s->rb);
        EXPECT_TRUE(s->boxCollider);
        EXPECT_TRUE(s->planer);
        EXPECT_TRUE(s->rollHolder);
        EXPECT_EQ(s->transform()->parent(), paper->sectionsHolder.get());
    }
    // The joint is checked on the second section because the head has no section in front of it to
    // hang on.
    EXPECT_TRUE(paper->paperSections[1]->joint);
    EXPECT_FLOAT_EQ(paper->paperSections[1]->rb->mass(), 0.05f);
}

}  // namespace
}  // namespace papertest
