/*
 * Checks what a pickup adds to a strip, which colliders may collect it and at what pitch its sound
 * plays. Three tests call NextPitch, Collect or OnTriggerEnter directly, which fixes times, values
 * and partners exactly. The remaining one moves a probe into the trigger and follows the contact
 * through to sections, haptics, ring, sound and destruction. The pitch series is static state
 * shared by the pickups, so the order of calls decides the pitch each one gets.
 */
#include "engine/assets/Asset.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/Format.h"
#include "engine/core/Time.h"
#include "game/content/ContentTestSupport.h"
#include "game/content/pickups/Collectable.h"
#include "game/feedback/CircleLineEffect.h"
#include "game/feedback/EffectsManager.h"
#include "game/feedback/HapticManager.h"
#include "game/feedback/sound/SoundEffect.h"
#include "game/feedback/sound/SoundManager.h"
#include "services/haptics/Vibration.h"

#include <memory>
#include <vector>

namespace contenttest {
namespace {

class CollectableTest : public ContentTest {
protected:
    /// A pickup at `position` with a trigger box of 0.5.
    static Collectable* MakePickup(CollectableType type, float value,
                                   const Vector3& position = Vector3::zero) {
        GameObject* go = GameObject::Create("Pickup");
        go->transform()->position(position);
        auto* box = go->AddComponent<engine::BoxCollider>();
        // A trigger reports the strip passing through without stopping it.
        box->isTrigger(true);
        box->size(Vector3::one * 0.5f);
        auto* pickup = go->AddComponent<Collectable>();
        pickup->collectableType = type;
        pickup->value = value;
        return pickup;
    }
};

TEST_F(CollectableTest, ARisingSeriesClimbsByATenthWithinTwoSecondsUpToItsCap) {
    Collectable* a = MakePickup(CollectableType::SECTION, 1);
    Collectable* b = MakePickup(CollectableType::SECTION, 1);
    // Both must have rise set, since a pickup without it neither reads nor advances the shared
    // series.
    a->rise = b->rise = true;
    struct Row {
        Collectable* pickup;
        float now;
        float pitch;
    };
    // The rows are one sequence, each judged by its distance from the calls before it. From 1.0 to
    // 3.0 is exactly 2 s and still climbs to 1.2, so the limit is inclusive; from 3.005 to 5.1 is
    // 2.095 s, and the pitch returns to 1.0.
    const Row rows[] = {
        {a, 0.5f, 1.0f},    // the first pickup of the game plays at its base pitch
        {b, 1.0f, 1.1f},    // the series is shared by all pickups
        {a, 3.0f, 1.2f},    // 2 s apart still climbs
        {b, 3.005f, 1.2f},  // closer than 0.01 s sounds alike
        {a, 5.1f, 1.0f},    // a pause longer than 2 s starts again
        {b, 5.2f, 1.1f},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.now);
        EXPECT_NEAR(row.pickup->NextPitch(row.now), row.pitch, 1e-5f);
    }
    // The gap from 5.2 to 10 restarts the series at 1.0. Twenty climbs of 0.1 bring it to 3.0 at
    // about the twenty-first call, and the remaining calls must stay there.
    float now = 10.0f, p = 0.0f;
    for (int i = 0; i < 30; ++i, now += 0.1f)
        p = a->NextPitch(now);
    EXPECT_FLOAT_EQ(p, 3.0f) << "capped at maxPitch";
    EXPECT_FLOAT_EQ(Collectable::lastSoundPitch, 3.0f);

    Collectable* flat = MakePickup(CollectableType::SECTION, 1);
    flat->pitch = 0.8f;
    // This call comes 0.1 s after the last one, well within the series, so only the missing rise
    // explains the plain 0.8.
    EXPECT_FLOAT_EQ(flat->NextPitch(now), 0.8f) << "without rise the base pitch plays";
    EXPECT_FLOAT_EQ(Collectable::lastSoundPitch, 3.0f) << "and the series is left alone";
}

TEST_F(CollectableTest, ASectionPickupRoundsHalfToEvenAndALengthPickupAddsItsLength) {
    struct Row {
        CollectableType type;
        float value;
        float added;  // length
    };
    // The two halves fix the rounding rule: 2.5 gives 2 sections, where rounding half up would
    // give 3, and 3.5 gives 4, where truncating would give 3. At 0.1 per section that is 0.2 and
    // 0.4. Length values are added unrounded.
    const Row rows[] = {
        {CollectableType::SECTION, 2.5f, 0.2f},  {CollectableType::SECTION, 3.5f, 0.4f},
        {CollectableType::SECTION, 1.0f, 0.1f},  {CollectableType::SECTION, 0.4f, 0.0f},
        {CollectableType::LENGHT, 0.25f, 0.25f}, {CollectableType::LENGHT, 1.0f, 1.0f},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(
            engine::Fmt("{} {}", row.type == CollectableType::SECTION ? "SECTION" : "LENGHT", row.value));
        Paper* paper = MakePaper(10);
        Collectable* pickup = MakePickup(row.type, row.value);
        const float before = paper->GetLenght();
        // Called without a trigger, so no section has been handed to the pickup and it has to
        // reach the strip another way.
        pickup->Collect();
        EXPECT_NEAR(paper->GetLenght() - before, row.added, 1e-4f);
        EXPECT_NEAR(paper->GetRealLenght(), paper->GetLenght(), 1e-4f);
        EXPECT_TRUE(pickup->collected);
        // Only marked for destruction at this point, which is why its fields can still be read
        // after collecting.
        EXPECT_TRUE(pickup->gameObject()->IsDestroyPending());
        // Removed at once, not at the end of a frame, so the next row finds no strip or pickup but
        // its own.
        engine::Object::DestroyImmediate(paper->gameObject());
        engine::Object::DestroyImmediate(pickup->gameObject());
    }
}

TEST_F(CollectableTest, ASectionFlyingThroughCollectsOnceWithAllTheFeedback) {
    auto* haptics = GameObject::Create("Haptics")->AddComponent<HapticManager>();
    haptics->hapticEnable(true);
    auto* effects = GameObject::Create("Effects")->AddComponent<EffectsManager>();
    effects->circleLineEffectRef = engine::Assets::Load<engine::Prefab>("prefabs/ring_effect.json");
    SoundManager* sounds = MakeSoundManager();
    Paper* paper = MakePaper(10);
    Collectable* pickup = MakePickup(CollectableType::SECTION, 3, {0, 0, 1});
    pickup->sound = Effect();
    pickup->rise = true;
    // Collecting destroys the pickup, which leaves the raw pointer dangling. This reference turns
    // false instead, so it is the one to ask afterwards.
    engine::Ref<GameObject> pickupObject(pickup->gameObject());
    const int64_t medium = haptics::Vibration::CountRequests(haptics::HapticKind::MediumImpact);

    engine::Rigidbody* probe = MakeProbe({0, 0, 0}, paper);
    // The trigger spans z 0.75 to 1.25 and the probe waits at 0, so the count of ten shows that
    // nothing is collected before contact.
    Steps(2);
    EXPECT_EQ(Sections(*paper), 10);
    probe->MovePosition({0, 0, 1});
    Steps(2);
    EXPECT_FALSE(pickupObject) << "destroyed at the end of the frame";
    EXPECT_EQ(Sections(*paper), 13);
    EXPECT_EQ(haptics::Vibration::CountRequests(haptics::HapticKind::MediumImpact), medium + 1);
    EXPECT_EQ(haptics->currenyPriority, 15);
    // timeToWait is a moment on the game clock, not a duration, so the current time is subtracted;
    // the tolerance covers the time passed since the hit.
    EXPECT_NEAR(haptics->timeToWait - engine::Time::time, 0.1f, 0.05f);
    std::vector<CircleLineEffect*> rings = engine::FindObjectsOfType<CircleLineEffect>();
    ASSERT_EQ(rings.size(), 1u);
    EXPECT_NEAR((rings[0]->transform()->position() - Vector3(0, 0, 1)).magnitude(), 0.0f, 1e-4f);
    // One sound only, at the base pitch although rise is on, because the first pickup of a series
    // is not raised.
    EXPECT_EQ(PlayedPitches(sounds), (std::vector<float>{1.0f}));

    // Staying inside or coming back collects nothing more: the pickup is gone.
    probe->MovePosition({0, 0, 0});
    Steps(2);
    probe->MovePosition({0, 0, 1});
    Steps(2);
    EXPECT_EQ(Sections(*paper), 13);
}

TEST_F(CollectableTest, OnlyASectionOfAStripCollectsAndMissingManagersAreSkipped) {
    Paper* paper = MakePaper(10);
    Collectable* pickup = MakePickup(CollectableType::SECTION, 2, {0, 0, 1});
    GameObject* stranger = GameObject::Create("Stranger");
    stranger->AddComponent<engine::BoxCollider>();
    pickup->OnTriggerEnter(stranger->GetComponent<engine::BoxCollider>());
    // This one does carry a PaperSection but belongs to no strip, so having the component is not
    // enough to collect.
    engine::Rigidbody* loose = MakeProbe({5, 0, 0}, nullptr);
    pickup->OnTriggerEnter(loose->GetComponent<engine::BoxCollider>());
    EXPECT_FALSE(pickup->collected) << "a released section has no strip";
    EXPECT_EQ(Sections(*paper), 10);
    engine::Rigidbody* probe = MakeProbe({-5, 0, 0}, paper);
    pickup->OnTriggerEnter(probe->GetComponent<engine::BoxCollider>());  // no manager in the scene
    EXPECT_TRUE(pickup->collected);
    EXPECT_EQ(pickup->paperSection.get(), probe->GetComponent<PaperSection>());
    // The sections are added although no feedback manager exists, so the gain must not depend on
    // one being found.
    EXPECT_EQ(Sections(*paper), 12);
}

}  // namespace
}  // namespace contenttest
