// Headless flights of the shipped strip: the paper prefab with its head and section templates,
// launched forward and steered by a scripted finger through the input system, as in play.

#include "support/engine/TestScene.h"

#include "engine/assets/Assets.h"
#include "engine/assets/Prefab.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/Format.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/InputState.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "game/flow/managers/Controller.h"
#include "game/paper/flight/FlightController.h"
#include "game/paper/strip/Paper.h"
#include "game/paper/strip/PaperSection.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

namespace flightscenetest {
namespace {

using engine::Vector3;

constexpr float kFrame = 1.0f / 60.0f;

/// What a flight did, gathered frame by frame.
struct FlightRecord {
    bool finite = true;
    double gapSum = 0;
    long gapCount = 0;
    float largestGap = 0;
    float largestHeadSpeed = 0;
    float largestCappedSpeed = 0;      // velocityBeforePhysicsUpdate
    int holds = 0;                     // holds completed
    int releases = 0;                  // releases completed
    float lowestHoldClimb = 1e9f;      // over the holds: the least vertical speed of the head at their end
    float leastReleasePitch = 1e9f;    // over the releases: the least of their most nose-down pitch, degrees
    float highestReleaseSink = -1e9f;  // over the releases: the highest of their lowest vertical speed
    Vector3 start, end;
    float meanGap() const {
        return gapCount ? static_cast<float>(gapSum / static_cast<double>(gapCount)) : 0.0f;
    }
};

/// One line of what a flight measured, for the test log.
std::string Summary(const FlightRecord& r, float sectionLenght) {
    return engine::Fmt(
        "z {} units, mean gap {}% and largest gap {}% of a section, head speed up to {} "
        "(capped {}), holds {}, releases {}",
        r.end.z - r.start.z, 100.0f * r.meanGap() / sectionLenght, 100.0f * r.largestGap / sectionLenght,
        r.largestHeadSpeed, r.largestCappedSpeed, r.holds, r.releases);
}

/// The head's pitch: signed angle from world +z to its forward about its right axis (nose down > 0).
float Pitch(const engine::Rigidbody& head) {
    const engine::Quaternion q = head.rotation();
    return Vector3::SignedAngle(Vector3::forward, q * Vector3::forward, q * Vector3::right);
}

/// The game's strip in an otherwise empty world: the input reader, the paper prefab and the
/// physics with the shipped settings.
class FlightSceneTest : public testsupport::SceneTest {
protected:
    FlightSceneTest() : SceneTest({.input = true}) {}

    void SetUp() override {
        engine::RegisterEngineTypes();
        engine::GameObject::Create("Input")->AddComponent<Controller>();
    }

    /// The shipped strip with `sections` sections, its head at `position`, all moving at
    /// `launchSpeed` along +z and released.
    Paper* Launch(int sections, const Vector3& position, float launchSpeed) {
        auto prefab = engine::Assets::Load<engine::Prefab>("prefabs/paper.json");
        if (!prefab) return nullptr;
        engine::GameObject* go = prefab->Instantiate(nullptr);
        go->transform()->position(position);
        Paper* paper = go->GetComponent<Paper>();
        if (!paper) return nullptr;
        paper->AddSections(sections);
        Tick(1, kFrame);
        for (const engine::Ref<PaperSection>& s : paper->paperSections)
            s->rb->velocity({0, 0, launchSpeed});
        if (FlightController* flight = paper->flightController.get()) flight->Play();
        return paper;
    }

    /// Flies `seconds` of frames with the finger held for `firstHold` seconds, then released for
    /// `release` and held for `hold` in turn, fed through the input system as pointer presses.
    FlightRecord Fly(Paper* paper, float seconds, float firstHold, float release, float hold) {
        FlightRecord r;
        engine::Rigidbody* head = paper->flightController->rb();
        r.start = head->position();
        bool held = false;
        float phasePitch = -180.0f, phaseSink = 1e9f;  // the current release so far
        const int frames = static_cast<int>(std::lround(seconds / kFrame));
        for (int f = 0; f < frames; ++f) {
            const float t = static_cast<float>(f) * kFrame;
            const bool want = t < firstHold || std::fmod(t - firstHold, release + hold) >= release;
            if (want != held) {
                if (held) {  // a hold ends: is the head climbing?
                    r.lowestHoldClimb = std::min(r.lowestHoldClimb, head->velocity().y);
                    ++r.holds;
                } else if (f > 0) {  // a release ends: did the head turn over and sink?
                    r.leastReleasePitch = std::min(r.leastReleasePitch, phasePitch);
                    r.highestReleaseSink = std::max(r.highestReleaseSink, phaseSink);
                    ++r.releases;
                }
                phasePitch = -180.0f;
                phaseSink = 1e9f;
                engine::InputState::FeedMouseButton(0, want);
                held = want;
            }
            Tick(1, kFrame);
            Record(*paper, r);
            if (!r.finite) break;
            if (!held) {
                phasePitch = std::max(phasePitch, Pitch(*head));
                phaseSink = std::min(phaseSink, head->velocity().y);
            }
        }
        r.end = head->position();
        // The next flight starts with the finger up.
        if (held) engine::InputState::FeedMouseButton(0, false);
        return r;
    }

    static bool Finite(const Vector3& v) {
        return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
    }

    static void Record(const Paper& paper, FlightRecord& r) {
        const FlightController* flight = paper.flightController.get();
        const engine::Rigidbody* head = flight->rb();
        r.largestHeadSpeed = std::max(r.largestHeadSpeed, head->velocity().magnitude());
        r.largestCappedSpeed =
            std::max(r.largestCappedSpeed, flight->velocityBeforePhysicsUpdate().magnitude());
        for (const engine::Ref<PaperSection>& ref : paper.paperSections) {
            const PaperSection* s = ref.get();
            const engine::Rigidbody* rb = s->rb.get();
            if (!Finite(rb->position()) || !Finite(rb->velocity()) || !Finite(rb->angularVelocity())) {
                r.finite = false;
                return;
            }
            const PaperSection* prev = s->prevSection.get();
            if (!prev) continue;
            const Vector3 front = rb->position() + rb->rotation() * Vector3(0, 0, s->lenght() / 2);
            const engine::Rigidbody* p = prev->rb.get();
            const Vector3 back = p->position() + p->rotation() * Vector3(0, 0, -prev->lenght() / 2);
            const float gap = (front - back).magnitude();
            r.gapSum += gap;
            ++r.gapCount;
            r.largestGap = std::max(r.largestGap, gap);
        }
    }
};

// Thirty sections launched at 2 units/s: holding climbs, releasing dives, and over 15 s the strip
// covers at least 60 units along the level with its joints closed and its speed capped.
TEST_F(FlightSceneTest, ThirtySectionsFlySixtyUnitsUnderTheFinger) {
    engine::LogCapture log;
    Paper* paper = Launch(30, {0, 10, 0}, 2.0f);
    ASSERT_NE(paper, nullptr) << log.Text();
    ASSERT_EQ(paper->paperSections.size(), 30u);
    ASSERT_NE(paper->flightController.get(), nullptr);
    const float section = paper->resolution;
    const float cap = paper->flightController->tuning.maxVelocity;

    const FlightRecord r = Fly(paper, 15.0f, 1.5f, 1.0f, 1.0f);
    std::printf("30 sections, 15 s: %s\n", Summary(r, section).c_str());
    ASSERT_TRUE(r.finite);
    EXPECT_GE(r.end.z - r.start.z, 60.0f);
    EXPECT_LT(r.meanGap(), 0.03f * section);
    EXPECT_LT(r.largestGap, 0.10f * section);
    EXPECT_LE(r.largestCappedSpeed, cap + 1e-3f);
    // One step of thrust and reduced gravity may carry the head past the cap until the next step.
    EXPECT_LE(r.largestHeadSpeed, cap + 0.5f);
    EXPECT_GE(r.holds, 6);
    EXPECT_GE(r.releases, 6);
    EXPECT_GT(r.lowestHoldClimb, 0.0f) << "every hold ends climbing";
    EXPECT_GT(r.leastReleasePitch, 0.0f) << "every release turns the nose below the horizon";
    EXPECT_LT(r.highestReleaseSink, 0.0f) << "every release ends up falling";
    EXPECT_EQ(log.Count("It shouldn't"), 0) << log.Text();
}

// Every length from a lone head to the full strip stays whole and finite under the same input.
TEST_F(FlightSceneTest, EveryLengthStaysTogether) {
    for (int sections : {1, 2, 10, 50, 100}) {
        SCOPED_TRACE(engine::Fmt("{} sections", sections));
        Paper* paper = Launch(sections, {0, 10, 0}, 2.0f);
        ASSERT_NE(paper, nullptr);
        const float section = paper->resolution;
        const FlightRecord r = Fly(paper, 8.0f, 1.5f, 1.0f, 1.0f);
        std::printf("%d sections, 8 s: %s\n", sections, Summary(r, section).c_str());
        ASSERT_TRUE(r.finite);
        EXPECT_GT(r.end.z - r.start.z, 20.0f);
        EXPECT_LT(r.meanGap(), 0.03f * section);
        EXPECT_LT(r.largestGap, 0.10f * section);
        EXPECT_LE(r.largestCappedSpeed, paper->flightController->tuning.maxVelocity + 1e-3f);
        engine::Object::DestroyImmediate(paper->gameObject());
        Tick(1, kFrame);
    }
}

/// The shipped floor slabs (10 long each) laid end to end from z = -20 to z = 180.
void LayFloor() {
    auto slab = engine::Assets::Load<engine::Prefab>("prefabs/floor_slab.json");
    ASSERT_TRUE(slab);
    for (int i = 0; i < 20; ++i)
        slab->Instantiate(nullptr)->transform()->position({0, 0, -20.0f + 10.0f * static_cast<float>(i)});
}

struct FloorCase {
    const char* name;
    Vector3 start;
    float launchSpeed;
    float seconds, firstHold, release, hold;
};

// On the floor the joints hold as in the air: resting on it, landing hard, sliding along it and
// taking off from it keep every joint's gap below a tenth of a section at every length. Besides the
// four plain cases, take-offs at other launch speeds and finger rhythms: where a long strip bends
// against its hinge limits on the floor single sections spin fast, and whether a joint opens there
// moved a lot with any small change (from a tenth to a third of a section) before the chains were
// put back onto their joints after each substep.
TEST_F(FlightSceneTest, TheFloorKeepsTheJointsClosed) {
    LayFloor();
    const FloorCase cases[] = {
        {"resting", {0, 0.3f, 0}, 0.0f, 4.0f, 0.0f, 100.0f, 0.0f},
        {"hard landing", {0, 12.0f, 0}, 6.0f, 5.0f, 0.0f, 100.0f, 0.0f},
        {"sliding", {0, 0.3f, 0}, 8.0f, 4.0f, 0.0f, 100.0f, 0.0f},
        {"taking off", {0, 0.3f, 0}, 2.0f, 6.0f, 0.0f, 2.0f, 2.0f},
        {"taking off slower", {0, 0.3f, 0}, 1.5f, 6.0f, 0.0f, 2.0f, 2.0f},
        {"taking off faster", {0, 0.3f, 0}, 3.0f, 6.0f, 0.0f, 2.0f, 2.0f},
        {"sliding, then short takeoffs", {0, 0.3f, 0}, 4.0f, 6.0f, 0.5f, 1.5f, 1.0f},
        {"landing in pulses", {0, 6.0f, 0}, 3.0f, 8.0f, 0.0f, 0.7f, 0.5f},
    };
    for (int sections : {10, 30, 100}) {
        for (const FloorCase& c : cases) {
            SCOPED_TRACE(engine::Fmt("{} sections, {}", sections, c.name));
            Paper* paper = Launch(sections, c.start, c.launchSpeed);
            ASSERT_NE(paper, nullptr);
            const float section = paper->resolution;
            const FlightRecord r = Fly(paper, c.seconds, c.firstHold, c.release, c.hold);
            std::printf("floor, %d sections, %s: %s\n", sections, c.name, Summary(r, section).c_str());
            ASSERT_TRUE(r.finite);
            EXPECT_LT(r.largestGap, 0.10f * section);
            EXPECT_LT(r.meanGap(), 0.03f * section);
            engine::Object::DestroyImmediate(paper->gameObject());
            Tick(1, kFrame);
        }
    }
}

// In steady flight nothing is built again: the strip's bodies and hinges made at the launch are
// only moved, step after step, also once it is far along the level.
TEST_F(FlightSceneTest, SteadyFlightRebuildsNoBodyAndNoJoint) {
    for (int sections : {30, 100}) {
        SCOPED_TRACE(engine::Fmt("{} sections", sections));
        Paper* paper = Launch(sections, {0, 10, 0}, 2.0f);
        ASSERT_NE(paper, nullptr);
        Fly(paper, 1.0f, 0.5f, 0.5f, 0.5f);
        const engine::PhysicsWorld* world = engine::PhysicsWorld::Get();
        ASSERT_NE(world, nullptr);
        const int64_t bodies = world->totalBodiesBuilt();
        const int64_t joints = world->totalJointsBuilt();
        const uint64_t steps = world->stepCount();
        const FlightRecord r = Fly(paper, 12.0f, 1.5f, 1.0f, 1.0f);
        ASSERT_TRUE(r.finite);
        EXPECT_GT(r.end.z, 40.0f) << "far enough along for rounding to show";
        EXPECT_GE(world->stepCount() - steps, 590u);
        EXPECT_EQ(world->totalBodiesBuilt() - bodies, 0);
        EXPECT_EQ(world->totalJointsBuilt() - joints, 0);
        engine::Object::DestroyImmediate(paper->gameObject());
        Tick(1, kFrame);
    }
}

// Nothing steers the strip sideways, so a straight flight stays on its line: one section knocked
// a few degrees off its hinge axis just after the launch (as a hard contact does) is pulled back
// in line, and the strip, held about a height by the finger, does not drift sideways over 30 s.
TEST_F(FlightSceneTest, AKnockedJointDoesNotTurnTheStripAside) {
    for (int sections : {30, 100}) {
        SCOPED_TRACE(engine::Fmt("{} sections", sections));
        Paper* paper = Launch(sections, {0, 10, 0}, 2.0f);
        ASSERT_NE(paper, nullptr);
        engine::Rigidbody* head = paper->flightController->rb();
        PaperSection* knocked = paper->paperSections[static_cast<size_t>(sections / 2)].get();
        engine::Rigidbody* body = knocked->rb.get();
        const Vector3 hinge = body->position() + body->rotation() * Vector3(0, 0, knocked->lenght() / 2);
        const engine::Quaternion knock = engine::Quaternion::AngleAxis(5.0f, Vector3::up);
        body->position(hinge + knock * (body->position() - hinge));
        body->rotation(knock * body->rotation());

        bool held = false;
        float widest = 0.0f;
        for (int f = 0; f < 30 * 60; ++f) {
            const bool want = head->position().y + 0.35f * head->velocity().y < 10.0f;
            if (want != held) engine::InputState::FeedMouseButton(0, want);
            held = want;
            Tick(1, kFrame);
            widest = std::max(widest, std::fabs(head->position().x));
        }
        if (held) engine::InputState::FeedMouseButton(0, false);
        std::printf("%d sections, knocked: head x %.4f at 30 s, widest %.4f, z %.1f\n", sections,
                    head->position().x, widest, head->position().z);
        EXPECT_GT(head->position().z, 120.0f) << "it flew on";
        EXPECT_LT(widest, 0.03f);
        engine::Object::DestroyImmediate(paper->gameObject());
        Tick(1, kFrame);
    }
}

// A long dive reaches the speed cap and holds it; pulling out of it keeps the strip whole.
TEST_F(FlightSceneTest, LongDivesAreCappedAndPullOutWhole) {
    Paper* paper = Launch(30, {0, 40, 0}, 2.0f);
    ASSERT_NE(paper, nullptr);
    const float cap = paper->flightController->tuning.maxVelocity;
    const FlightRecord r = Fly(paper, 9.6f, 0.5f, 4.0f, 0.5f);
    std::printf("30 sections diving, 9.6 s: %s\n", Summary(r, paper->resolution).c_str());
    ASSERT_TRUE(r.finite);
    EXPECT_GE(r.releases, 2);
    EXPECT_GT(r.largestHeadSpeed, cap - 0.5f) << "the dives reach the cap";
    EXPECT_LE(r.largestCappedSpeed, cap + 1e-3f);
    EXPECT_LE(r.largestHeadSpeed, cap + 0.5f);
    EXPECT_GT(r.leastReleasePitch, 45.0f) << "a long release dives nose first";
    EXPECT_LT(r.meanGap(), 0.03f * paper->resolution);
    EXPECT_LT(r.largestGap, 0.10f * paper->resolution);
}

}  // namespace
}  // namespace flightscenetest
