// Streaming behind a head that flies on physics with interpolation: between steps the head's
// transform shows a pose interpolated behind its body, and on frames with a step it shows the
// body's own pose, so what the transform says steps back and forth across a frame. A section taken
// away behind the head must stay away: the start section put back would build its launcher again.

#include "support/engine/TestScene.h"
#include "support/game/SectionTemplates.h"

#include "engine/core/Format.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Vector3.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/physics/Rigidbody.h"
#include "game/paper/strip/Paper.h"
#include "game/paper/strip/PaperSection.h"
#include "game/paths/AdvancedPath.h"
#include "game/paths/AdvancedSection.h"
#include "game/paths/Section.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using engine::Vector3;

constexpr float kSectionLength = 10.0f;

/// A path laid from a start section, then streamed with straights: the start was laid before
/// streaming began, so it is the section numbered -1 (the streamed ones count from 0), and it
/// is handed out again whenever the chain asks for number -1 at its back.
class StartedPath : public AdvancedPath {
public:
    engine::GameObject* start = nullptr;
    engine::GameObject* straight = nullptr;
    /// Times a section was handed out to be put back at the back, and how many were the start.
    int putBack = 0;
    int startsPutBack = 0;

    SectionObject GetNextSection() override { return straight; }
    SectionObject GetPrevSection() override {
        const int number = sectionNumber() - static_cast<int>(path.size()) - 1;
        if (number < -1) return {};
        ++putBack;
        if (number == -1) ++startsPutBack;
        return number == -1 ? start : straight;
    }
};

class HeadStreamingTest : public testsupport::SceneTest {
protected:
    /// Frames of a fast display: several frames to one physics step, so most frames have no step
    /// and read the pose the last one showed.
    HeadStreamingTest() : SceneTest({}, 1.0f / 240.0f) {}
};

TEST_F(HeadStreamingTest, ASectionTakenAwayBehindAnInterpolatedHeadIsNotPutBack) {
    // Speeds along z (units per second): the head's shown pose lags its body by up to one step.
    for (const float speed : {9.0f, 12.0f, 17.0f, 25.0f}) {
        SCOPED_TRACE(engine::Fmt("speed {}", speed));
        engine::GameObject* startTemplate =
            testsupport::MakeStraightTemplate<AdvancedSection>("Start", kSectionLength);
        engine::GameObject* straightTemplate =
            testsupport::MakeStraightTemplate<AdvancedSection>("Straight", kSectionLength);

        engine::GameObject* pathObject = engine::GameObject::Create("Path");
        pathObject->SetActive(false);
        auto* path = pathObject->AddComponent<StartedPath>();
        path->start = startTemplate;
        path->straight = straightTemplate;
        pathObject->SetActive(true);
        ASSERT_NE(path->Add(startTemplate), nullptr);

        // The strip: a head section whose body flies along +z, shown interpolated.
        Paper* paper = engine::GameObject::Create("Paper")->AddComponent<Paper>();
        engine::GameObject* headObject = engine::GameObject::Create("Head");
        auto* body = headObject->AddComponent<engine::Rigidbody>();
        body->useGravity(false);
        body->interpolation(engine::RigidbodyInterpolation::Interpolate);
        auto* head = headObject->AddComponent<PaperSection>();
        ASSERT_EQ(head->rb.get(), body);
        paper->head = head;
        body->position(Vector3(0, 0, 1));
        body->velocity(Vector3(0, 0, speed));

        // Fly past the point where the start section is taken away (its end plus the back
        // distance) and well on.
        const float removedAt = kSectionLength + path->backSectionsDistance;
        bool removed = false, straddled = false;
        float cameBackAt = -1.0f;
        for (int frame = 0; frame < 2400 && body->position().z < removedAt + 15.0f; ++frame) {
            Tick(1);
            // The body past the limit while its shown pose is still before it.
            if (headObject->transform()->position().z < removedAt && body->position().z > removedAt)
                straddled = true;
            const bool startFirst =
                !path->path.empty() && path->path.front()->section->name() == "SECTION_Start";
            if (!startFirst) removed = true;
            if (removed && startFirst && cameBackAt < 0.0f) cameBackAt = body->position().z;
        }
        EXPECT_LT(cameBackAt, 0.0f) << "the start section came back at head z " << cameBackAt;
        EXPECT_TRUE(straddled) << "the shown head never lagged its body across the limit";
        EXPECT_TRUE(removed) << "the start section was never taken away";
        EXPECT_GT(body->position().z, removedAt + 10.0f);
        EXPECT_EQ(path->startsPutBack, 0);
        EXPECT_EQ(path->putBack, 0) << "a head flying on asks for nothing behind it";
        // The chain behind the head is kept to the back distance and reaches it.
        const float back = body->position().z - path->backSectionsDistance;
        EXPECT_GE(path->path.front()->endPosition().z, back);
        EXPECT_LE(path->path.front()->startPosition().z, back);

        engine::Object::Destroy(pathObject);
        engine::Object::Destroy(paper->gameObject());
        engine::Object::Destroy(headObject);
        engine::Object::Destroy(startTemplate);
        engine::Object::Destroy(straightTemplate);
        Tick(8);
    }
}

}  // namespace
