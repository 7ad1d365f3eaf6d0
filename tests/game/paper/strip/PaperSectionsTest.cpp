/*
 * Checks that the chain of sections stays whole while sections are inserted, removed, released,
 * rebuilt or cloned. The head object keeps the front place when something is inserted or removed
 * at index 0: it moves, and the section behind it is the one made or destroyed. Most tests hold
 * references to sections across the change, since these turn false on destruction, and finish by
 * checking the strip's consistency. When a removed object goes depends on the moment: at once
 * outside a physics step, at the end of the frame inside one.
 */
#include "PaperTestSupport.h"

#include "engine/physics/HingeJoint.h"
#include "engine/physics/Rigidbody.h"
#include "game/paper/joints/Planer.h"

#include <string>
#include <utility>

namespace papertest {
namespace {

class PaperSectionsTest : public PaperTest {};

/// Removes the tail section from inside a physics step.
class RemoveInStep : public engine::GameBehaviour {
public:
    engine::Ref<Paper> paper;
    engine::Ref<PaperSection> removed;
    bool pendingInStep = false;
    bool done = false;
    void FixedUpdate() override {
        // Acts once only, however many physics steps follow, and does nothing until a strip has
        // been assigned.
        if (done || !paper) return;
        done = true;
        // Taken before the removal, because afterwards back() names a different section.
        removed = paper->paperSections.back();
        paper->RemovePaperSection(true);
        // True only if the section still exists right after its removal and is waiting to be
        // destroyed; a section destroyed on the spot gives false.
        pendingInStep = removed && removed->IsDestroyPending();
    }
};

TEST_F(PaperSectionsTest, InsertingInFrontOfTheHeadKeepsTheHeadObjectAndMovesItForward) {
    Paper* paper = MakePaper(3);
    Step();
    PaperSection* head = paper->head.get();
    PaperSection* second = paper->paperSections[1].get();
    const Vector3 headPosition = head->transform()->position();
    const Vector3 forward = head->transform()->forward();
    std::vector<std::pair<PaperSection*, int>> added;
    paper->onPaperSectionAdded.Add(paper, [&](PaperSection* s, int i) { added.emplace_back(s, i); });

    // The head moves one section length, 0.1, forward and the new section fills the place it left,
    // so the list reads head, new, old second, old third.
    paper->InsertPaperSection(0);

    ASSERT_EQ(paper->paperSections.size(), 4u);
    EXPECT_EQ(paper->paperSections[0].get(), head);
    PaperSection* inserted = paper->paperSections[1].get();
    EXPECT_NE(inserted, second);
    EXPECT_EQ(paper->paperSections[2].get(), second);
    EXPECT_VEC_NEAR(head->rbPosition(), headPosition + forward * 0.1f, 1e-4f);
    EXPECT_VEC_NEAR(inserted->rbPosition(), headPosition, 1e-4f);
    ASSERT_EQ(added.size(), 1u);
    EXPECT_EQ(added[0].first, inserted);
    // The event reports the index that was asked for, 0, although the new section sits at 1 in the
    // list.
    EXPECT_EQ(added[0].second, 0);
    // The new section is jointed to the head; the head stays free at its front.
    ASSERT_TRUE(inserted->joint);
    EXPECT_EQ(inserted->joint->connectedBody(), head->rb.get());
    // An infinite break force means that no load can tear the new section from the head.
    EXPECT_EQ(inserted->joint->breakForce(), engine::Mathf::Infinity);
    EXPECT_EQ(head->gameObject()->transform()->GetSiblingIndex(), 0);
    ExpectConsistent(*paper, false);
}

TEST_F(PaperSectionsTest, RemovingIndexZeroKeepsTheHeadObjectAndRemovesTheSecondOne) {
    Paper* paper = MakePaper(3);
    Step();
    PaperSection* head = paper->head.get();
    engine::Ref<PaperSection> second = paper->paperSections[1];
    PaperSection* third = paper->paperSections[2].get();
    // Read now, since the second section no longer exists after the removal.
    const Vector3 secondPosition = second->rbPosition();
    std::vector<std::pair<PaperSection*, int>> removed;
    paper->onPaperSectionRemoved.Add(paper, [&](PaperSection* s, int i) { removed.emplace_back(s, i); });

    paper->RemovePaperSection(0, true);

    ASSERT_EQ(paper->paperSections.size(), 2u);
    EXPECT_EQ(paper->paperSections[0].get(), head);
    EXPECT_EQ(paper->paperSections[1].get(), third);
    EXPECT_FALSE(second) << "the second section's object is destroyed at once outside a physics step";
    EXPECT_VEC_NEAR(head->rbPosition(), secondPosition, 1e-4f);
    // The third section hung on the destroyed one, so its joint has to be tied to the head or the
    // chain would be cut.
    EXPECT_EQ(third->joint->connectedBody(), head->rb.get());
    ASSERT_EQ(removed.size(), 1u);
    // The event names the head and index 0, although the object destroyed is the second section's.
    EXPECT_EQ(removed[0].first, head);
    EXPECT_EQ(removed[0].second, 0);
    ExpectConsistent(*paper, false);
}

TEST_F(PaperSectionsTest, ReleasedSectionsFallLooseWithoutTheirStrip) {
    Paper* paper = MakePaper(4);
    Step();
    engine::Ref<PaperSection> tail = paper->paperSections[3];
    engine::Ref<PaperSection> third = paper->paperSections[2];
    // Set on purpose, so that finding no constraints later shows that the release cleared them.
    tail->rb->constraints(engine::RigidbodyConstraints::FreezeRotation);

    // The last argument, false, lets the two tail sections go as loose objects instead of
    // destroying them, which is why their references stay valid below.
    paper->RemoveSections(2, true, false);

    ASSERT_EQ(paper->paperSections.size(), 2u);
    for (const auto& s : {tail, third}) {
        ASSERT_TRUE(s);
        EXPECT_FALSE(s->paper);
        EXPECT_FALSE(s->planer->enabled());
        EXPECT_EQ(s->rb->constraints(), engine::RigidbodyConstraints::None);
        ASSERT_TRUE(s->joint);
        // With a break force of zero the joint gives way under the first load once physics runs,
        // so it still exists here but is gone after the steps below.
        EXPECT_EQ(s->joint->breakForce(), 0.0f);
    }
    EXPECT_FALSE(paper->paperSections[1]->nextSection);
    EXPECT_NEAR(paper->GetLenght(), 0.2f, 1e-5f);
    ExpectConsistent(*paper);

    // Turned on only after the state checks, so that the fall measured next starts from a known
    // height.
    engine::Physics::gravity = {0, -9.81f, 0};
    const float startY = third->transform()->position().y;
    Step(10);
    EXPECT_LT(third->transform()->position().y, startY - 0.01f);
    EXPECT_FALSE(third->joint) << "a broken joint goes away";
}

TEST_F(PaperSectionsTest, RemovalInsideAPhysicsStepDestroysAtTheEndOfTheFrame) {
    Paper* paper = MakePaper(3);
    auto* remover = engine::GameObject::Create("Remover")->AddComponent<RemoveInStep>();
    remover->paper = paper;

    // One call covers both the physics step, in which the removal happens, and the end of the
    // frame, at which the object goes.
    Step();

    EXPECT_TRUE(remover->done);
    EXPECT_TRUE(remover->pendingInStep) << "still there, waiting for the end of the frame";
    EXPECT_FALSE(remover->removed) << "gone once the frame is over";
    EXPECT_EQ(paper->paperSections.size(), 2u);
}

TEST_F(PaperSectionsTest, ClearDestroysEverySectionFromTheTail) {
    Paper* paper = MakePaper(3);
    std::vector<int> order;
    paper->onPaperSectionRemoved.Add(paper, [&](PaperSection*, int i) { order.push_back(i); });
    std::vector<engine::Ref<PaperSection>> before = paper->paperSections;

    paper->Clear();

    EXPECT_TRUE(paper->paperSections.empty());
    EXPECT_FALSE(paper->head);
    // Sections leave from the tail, so each reported index is the last one at that moment and the
    // head goes last.
    EXPECT_EQ(order, (std::vector<int>{2, 1, 0}));
    for (const auto& s : before)
        EXPECT_FALSE(s);
}

TEST_F(PaperSectionsTest, EditTimeUpkeepRebuildsTheStripFromItsLength) {
    Paper* paper = MakePaper();
    paper->transform()->position({1, 2, 3});
    engine::GameObject* stray = engine::GameObject::Create("Stray");
    stray->transform()->SetParent(paper->sectionsHolder.get());
    engine::Ref<engine::GameObject> strayRef(stray);
    // Only the wanted length is set, with no sections yet; 0.35 has to become three sections of
    // 0.1 and a tail of 0.05.
    paper->paperSize.z = 0.35f;
    paper->solverIterations = 9;

    paper->EditorUpdate();

    EXPECT_FALSE(strayRef);
    ASSERT_EQ(paper->paperSections.size(), 4u);
    const std::vector<float> lenghts = Lenghts(*paper);
    EXPECT_NEAR(lenghts[3], 0.05f, 1e-5f);
    EXPECT_FLOAT_EQ(paper->paperSize.z, 0.35f);
    // The strip starts at its own transform: the head's front end lies there, not the head's
    // centre.
    EXPECT_VEC_NEAR(FrontEnd(*paper->head), Vector3(1, 2, 3), 1e-5f);
    EXPECT_EQ(paper->paperSections[1]->rb->solverIterations(), 9);
    ExpectConsistent(*paper);

    // A second pass over a sound strip changes nothing; a lost section is dropped and re-made.
    engine::Object::DestroyImmediate(paper->paperSections[2]->gameObject());
    paper->ButtonRefreshAll();
    ASSERT_EQ(paper->paperSections.size(), 4u);
    // The real length is back at the full 0.35, so the replacement has made good what the lost
    // section took away.
    EXPECT_NEAR(paper->GetRealLenght(), 0.35f, 1e-5f);
    ExpectConsistent(*paper);

    paper->ButtonRecreate();
    EXPECT_EQ(paper->paperSections.size(), 4u);
    ExpectConsistent(*paper);
}

TEST_F(PaperSectionsTest, ACloneOfAStripKeepsItsOwnChain) {
    Paper* paper = MakePaper(3);
    // A reference rather than the raw pointer, because the original strip is destroyed before the
    // test ends.
    engine::Ref<Paper> original(paper);
    engine::GameObject* copy = engine::Instantiate(paper->gameObject());
    Paper* clone = copy->GetComponent<Paper>();

    ASSERT_EQ(clone->paperSections.size(), 3u);
    // The clone is the main strip as soon as it is made, yet the original is only required to be
    // gone after the step below.
    EXPECT_EQ(Paper::main.get(), clone);
    for (size_t i = 0; i < 3; ++i) {
        PaperSection* s = clone->paperSections[i].get();
        EXPECT_TRUE(s->transform()->IsChildOf(copy->transform()));
        EXPECT_EQ(s->paper.get(), clone);
    }
    EXPECT_EQ(clone->head.get(), clone->paperSections[0].get());
    // The links and the joint must lead to the clone's own sections; any still pointing into the
    // original would be left without a target when that strip goes.
    EXPECT_EQ(clone->paperSections[1]->prevSection.get(), clone->paperSections[0].get());
    EXPECT_EQ(clone->paperSections[1]->joint->connectedBody(), clone->paperSections[0]->rb.get());
    Step();
    EXPECT_FALSE(original) << "a new strip replaces the old main one";
}

}  // namespace
}  // namespace papertest
