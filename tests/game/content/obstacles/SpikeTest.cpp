// Spikes and spike walls: what a hit costs, how a wall breaks once, how a broken spike flies and
// shrinks, and a head really flown into a spike.

#include "ObstacleTestSupport.h"

#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "engine/tween/Tween.h"
#include "game/content/obstacles/Spike.h"
#include "game/content/obstacles/SpikeWall.h"
#include "game/paper/flight/FlightController.h"

#include <cmath>

namespace obstacletest {
namespace {

// Most tests hand a built collision straight to OnCollisionEnter, which makes the moment and the
// partner of the hit exact; the last one lets physics produce it. Spike::collide marks a spike
// that has charged the strip, and Spike::broken one that has been set flying, so the two can
// differ.
class SpikeTest : public ObstacleTest {
protected:
    /// A kinematic spike with a box collider at `position`, under `parent` when given.
    static Spike* MakeSpike(const Vector3& position, engine::Transform* parent = nullptr) {
        GameObject* go = GameObject::Create("Spike");
        // The parent is set before the world position, so the position given is where the spike
        // ends up in the scene, whatever its parent's transform.
        if (parent) go->transform()->SetParent(parent, false);
        go->transform()->position(position);
        go->AddComponent<engine::BoxCollider>()->size({0.2f, 0.4f, 0.2f});
        go->AddComponent<engine::Rigidbody>()->isKinematic(true);
        // Added after the collider and the body, so both already exist when the component starts.
        // The tests read its rb although nothing here assigns it.
        return go->AddComponent<Spike>();
    }

    /// The collision a spike receives when `section`'s collider runs into it.
    static engine::Collision HitBy(PaperSection& section) {
        engine::Collision c;
        c.collider = section.boxCollider.get();
        c.rigidbody = section.rb.get();
        c.gameObject = c.collider->gameObject();
        c.transform = section.transform();
        return c;
    }

    // Compares axis by axis, so the allowed region is a cube and not a sphere: an offset of the
    // full spread on all three axes at once still passes. The small extra absorbs rounding.
    static bool Within(const Vector3& v, const Vector3& centre, float spread) {
        return std::fabs(v.x - centre.x) <= spread + 1e-4f && std::fabs(v.y - centre.y) <= spread + 1e-4f &&
               std::fabs(v.z - centre.z) <= spread + 1e-4f;
    }
};

TEST_F(SpikeTest, TheHeadHittingALoneSpikeLosesSectionsAndScoreAndTheSpikeFliesOff) {
    const Managers managers = MakeManagers();
    Paper* paper = MakePaper(10);
    Step();
    // The box reaches from z 0.3 to 0.5, clear of the head at the origin, so stepping the scene
    // makes no contact and the direct call below is the only hit.
    Spike* spike = MakeSpike({0, 0, 0.4f});
    spike->paperSectionToRemove = 3;
    spike->malus = 7;
    Step();
    // Taken before the hit, because the removal drops this section from the list. The reference
    // would read as false if the object were destroyed, which tells loose from destroyed.
    engine::Ref<PaperSection> second = paper->paperSections[1];
    const size_t heavyBefore = Vibrations(haptics::HapticKind::HeavyImpact);
    // The strip's body stands still here, so a spike leaving with this velocity must have used the
    // value stored before the physics step and not the body's current one.
    paper->flightController->velocityBeforePhysicsUpdate({0, 1, 6});

    spike->OnCollisionEnter(HitBy(*paper->head));

    EXPECT_TRUE(spike->collide);
    EXPECT_TRUE(spike->broken);
    ASSERT_EQ(paper->paperSections.size(), 7u);
    // Seven sections of 0.1 remain from ten after three are taken off.
    EXPECT_NEAR(paper->GetLenght(), 0.7f, 1e-4f);
    ASSERT_TRUE(second) << "sections come off as loose bodies, not destroyed";
    EXPECT_FALSE(second->paper);
    EXPECT_EQ(managers.score->score(), 93);
    EXPECT_EQ(FloatingTexts(), std::vector<std::string>{"-7"});
    EXPECT_EQ(Vibrations(haptics::HapticKind::HeavyImpact), heavyBefore + 1);
    EXPECT_FLOAT_EQ(managers.camera->amplitudeVibrations, 0.3f);
    EXPECT_FALSE(spike->rb->isKinematic());
    EXPECT_EQ(spike->rb->interpolation(), engine::RigidbodyInterpolation::Interpolate);
    Step();
    EXPECT_TRUE(Within(spike->rb->velocity(), {0, 1, 6}, Spike::kBreakRandomness))
        << "the head's velocity, spread";

    // Spent: another touch costs nothing.
    spike->OnCollisionEnter(HitBy(*paper->head));
    EXPECT_EQ(paper->paperSections.size(), 7u);
    EXPECT_EQ(managers.score->score(), 93);
}

TEST_F(SpikeTest, OnlyTheHeadOfAStripSetsItOff) {
    Paper* paper = MakePaper(10);
    Step();
    Spike* spike = MakeSpike({0, 0, 0.4f});
    Step();
    spike->OnCollisionEnter(HitBy(*paper->paperSections[4]));  // no flight controller there
    // A collider without a body or a strip section: the collision's rigidbody and transform stay
    // unset, and the spike has to ignore it.
    GameObject* rock = GameObject::Create("Rock");
    engine::Collision byRock;
    byRock.collider = rock->AddComponent<engine::BoxCollider>();
    byRock.gameObject = rock;
    spike->OnCollisionEnter(byRock);
    EXPECT_FALSE(spike->collide);
    EXPECT_FALSE(spike->broken);
    EXPECT_TRUE(spike->rb->isKinematic());
    EXPECT_EQ(paper->paperSections.size(), 10u);
}

TEST_F(SpikeTest, AWallBreaksWholeAtTheFirstHitAndALaterSpikeStillCostsButBreaksNothingMore) {
    const Managers managers = MakeManagers();
    Paper* paper = MakePaper(10);
    Step();
    GameObject* wallObject = GameObject::Create("Wall");
    Spike* first = MakeSpike({-0.3f, 0, 0.4f}, wallObject->transform());
    Spike* second = MakeSpike({0.3f, 0, 0.4f}, wallObject->transform());
    Spike* third = MakeSpike({0.9f, 0, 0.4f}, wallObject->transform());
    // Added once the three spikes are its children; the list is never filled here, so the wall has
    // to gather them itself.
    auto* wall = wallObject->AddComponent<SpikeWall>();
    Step();
    ASSERT_EQ(wall->spikes.size(), 3u);
    paper->flightController->velocityBeforePhysicsUpdate({0, 0, 5});

    first->OnCollisionEnter(HitBy(*paper->head));
    EXPECT_TRUE(wall->broken);
    for (Spike* s : {first, second, third}) {
        EXPECT_TRUE(s->broken);
        EXPECT_FALSE(s->rb->isKinematic());
    }
    // The second spike flies because the wall broke, but it has not been touched, so it has
    // charged nothing yet and can still do so.
    EXPECT_FALSE(second->collide);
    // No costs were set on these spikes, so the defaults apply once, not three times: one section
    // of ten and 10 points of 100.
    EXPECT_EQ(paper->paperSections.size(), 9u);
    EXPECT_EQ(managers.score->score(), 90);
    Step();
    const Vector3 secondVelocity = second->rb->velocity();
    EXPECT_TRUE(Within(secondVelocity, {0, 0, 5}, Spike::kBreakRandomness));

    // The head meets the second spike as it flies (after the haptic's wait): sections, score and
    // text again, nothing else.
    Tick(10);
    const size_t heavyBefore = Vibrations(haptics::HapticKind::HeavyImpact);
    // Points the opposite way to the first 5, so a spike launched again would show a negative z at
    // the end.
    paper->flightController->velocityBeforePhysicsUpdate({0, 0, -40});
    second->OnCollisionEnter(HitBy(*paper->head));
    EXPECT_TRUE(second->collide);
    EXPECT_EQ(paper->paperSections.size(), 8u);
    EXPECT_EQ(managers.score->score(), 80);
    EXPECT_EQ(FloatingTexts(), (std::vector<std::string>{"-10", "-10"}));
    EXPECT_EQ(Vibrations(haptics::HapticKind::HeavyImpact), heavyBefore + 1);
    Step();
    EXPECT_GT(second->rb->velocity().z, 0.0f) << "not broken a second time with the new velocity";
    EXPECT_GT(third->rb->velocity().z, 0.0f);
}

TEST_F(SpikeTest, ABrokenSpikeHoldsItsSizeForAMomentThenShrinksToNothingAndStaysSo) {
    Spike* spike = MakeSpike({0, 0, 0});
    Step();
    // A spread of zero makes the velocity exact, so the spike stays where it is and only its scale
    // changes.
    spike->Break(Vector3::zero, 0.0f);
    // Ticks forward until the given absolute time, so calls must come in rising order; an earlier
    // time would simply return the present scale.
    auto scaleAt = [&](float seconds) {
        while (engine::Time::time < seconds)
            Tick(1);
        return spike->transform()->localScale().x;
    };
    const float start = engine::Time::time;
    // Scale is still full at 1.2 s, partway at 1.5 s and zero from 1.8 s on, so the shrink falls
    // within that window.
    EXPECT_FLOAT_EQ(scaleAt(start + 1.2f), 1.0f);
    const float midway = scaleAt(start + 1.5f);
    EXPECT_GT(midway, 0.0f);
    EXPECT_LT(midway, 1.0f);
    EXPECT_FLOAT_EQ(scaleAt(start + 1.8f), 0.0f);
    EXPECT_FLOAT_EQ(scaleAt(start + 3.0f), 0.0f);
    EXPECT_FLOAT_EQ(spike->transform()->localScale().y, 0.0f);

    // Breaking again does nothing.
    spike->rb->velocity(Vector3::zero);
    // With no spread, a second launch would give exactly 10 upwards; the velocity was zeroed first
    // so that any change could only come from this call.
    spike->Break({0, 10, 0}, 0.0f);
    Step();
    EXPECT_EQ(spike->rb->velocity(), Vector3::zero);
}

TEST_F(SpikeTest, ASpikeTakenOutOfPlayStopsShrinking) {
    Spike* spike = MakeSpike({0, 0, 0});
    Step();
    spike->Break(Vector3::zero, 0.0f);
    const float start = engine::Time::time;
    // Stops at 1.5 s, in the middle of the shrink, so there is a running tween to cancel and a
    // scale strictly above zero to keep.
    while (engine::Time::time < start + 1.5f)
        Tick(1);
    ASSERT_TRUE(spike->shrinkTween().IsActive());
    spike->gameObject()->SetActive(false);
    // Checked with no tick in between: the tween must end during deactivation itself. The later
    // ticks, inactive and then active, show that it does not resume.
    EXPECT_FALSE(spike->shrinkTween().IsActive());
    const float frozen = spike->transform()->localScale().x;
    EXPECT_GT(frozen, 0.0f);
    Tick(60);
    spike->gameObject()->SetActive(true);
    Tick(60);
    EXPECT_FLOAT_EQ(spike->transform()->localScale().x, frozen);
}

TEST_F(SpikeTest, AHeadFlownIntoASpikeLosesASection) {
    Paper* paper = MakePaper(10);
    Step();
    const Vector3 front = paper->head->transform()->position();
    Spike* spike = MakeSpike(front + Vector3(0, 0, 0.5f));
    Step();
    // The limit keeps a miss from looping forever. Fifty steps of 0.02 s at speed 3 cover 3 units,
    // ample for a gap of 0.5.
    for (int i = 0; i < 50 && !spike->collide; ++i) {
        // Set on the whole strip before each step, so neither its joints nor its own flight can
        // slow it. Sections are removed inside Step, after this loop over the list has finished.
        for (const auto& s : paper->paperSections)
            s->rb->velocity({0, 0, 3});
        Step();
    }
    EXPECT_TRUE(spike->collide);
    EXPECT_TRUE(spike->broken);
    EXPECT_EQ(paper->paperSections.size(), 9u);
}

}  // namespace
}  // namespace obstacletest
