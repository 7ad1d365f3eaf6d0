/*
 * Checks cutting at two levels: PaperSection::Cut splits one section into a front part and a copy,
 * and Paper::Cut uses a cut position on the whole strip, keeps one side and drops the other. The
 * dropped side leaves paperSections but stays linked as its own chain, with a copied drawer
 * pointing at its first section, until its lifetime ends. The tests use sections 0.1 long and
 * compare links, joints, lengths and world positions before and after. SwapWithHead, which trades
 * the head's place with another section's, is tested alone.
 */
#include "PaperTestSupport.h"

#include "engine/physics/BoxCollider.h"
#include "engine/physics/HingeJoint.h"
#include "engine/physics/Rigidbody.h"
#include "game/paper/flight/FlightController.h"
#include "game/paper/visuals/PaperDrawer.h"

#include <string>

namespace papertest {
namespace {

// Adds ways to reach a dropped piece, which is no longer listed in paperSections: first its drawer
// copy, then the links from that drawer's first section.
class PaperCutTest : public PaperTest {
protected:
    /// A strip of `count` sections drawn by the shipped drawer on its own child object.
    Paper* MakeDrawnPaper(int count) {
        Paper* paper = MakePaper(count);
        EXPECT_TRUE(paper->paperDrawer);
        return paper;
    }

    /// The drawers under the strip other than its own.
    static std::vector<PaperDrawer*> DrawerCopies(const Paper& paper) {
        std::vector<PaperDrawer*> out;
        // Inactive objects are searched too, so a switched-off copy would also be counted.
        for (PaperDrawer* d : paper.gameObject()->GetComponentsInChildren<PaperDrawer>(true))
            if (d != paper.paperDrawer.get()) out.push_back(d);
        return out;
    }

    /// The chain from `first` along nextSection.
    static std::vector<PaperSection*> Chain(PaperSection* first) {
        std::vector<PaperSection*> out;
        // The cap ends the walk if the links ever form a loop, so a broken chain fails a
        // comparison instead of hanging the test.
        for (PaperSection* s = first; s && out.size() < 1000; s = s->nextSection.get())
            out.push_back(s);
        return out;
    }
};

TEST_F(PaperCutTest, CutKeepsTheFrontAndDropsTheBackAsOneFallingChain) {
    Paper* paper = MakeDrawnPaper(5);
    Step();
    PaperSection* head = paper->head.get();
    // Held as Ref because these sections are destroyed later in the test; a Ref then tests false,
    // where a raw pointer could not be checked.
    engine::Ref<PaperSection> s3 = paper->paperSections[3];
    engine::Ref<PaperSection> s4 = paper->paperSections[4];

    // 0.25 falls 0.05 into section 2. The front keeps 0.1 + 0.1 + 0.05, and the back drops 0.05 +
    // 0.1 + 0.1.
    ASSERT_TRUE(paper->Cut(0.25f, false, 5.0f));

    ASSERT_EQ(paper->paperSections.size(), 3u);
    EXPECT_EQ(paper->paperSections[0].get(), head);
    const std::vector<float> lenghts = Lenghts(*paper);
    EXPECT_NEAR(lenghts[2], 0.05f, 1e-5f);
    EXPECT_NEAR(paper->GetLenght(), 0.25f, 1e-5f);
    ExpectConsistent(*paper);

    const std::vector<PaperDrawer*> copies = DrawerCopies(*paper);
    ASSERT_EQ(copies.size(), 1u);
    engine::Ref<PaperSection> cutted = copies[0]->firstSection;
    ASSERT_TRUE(cutted);
    EXPECT_EQ(cutted->gameObject()->name(), "PaperSection_Cutted");
    EXPECT_NEAR(cutted->lenght(), 0.05f, 1e-5f);
    EXPECT_EQ(Chain(cutted.get()), (std::vector<PaperSection*>{cutted.get(), s3.get(), s4.get()}));
    // The joint of the section behind the cut has to move to the copy; left on the old body, it
    // would tie the dropped piece to the kept one.
    EXPECT_EQ(s3->joint->connectedBody(), cutted->rb.get());
    EXPECT_FALSE(cutted->joint);
    EXPECT_EQ(paper->paperDrawer->firstSection.get(), head);

    // Gravity comes on after the cut, and the head is fixed in place, so the kept piece stays up
    // while the dropped one falls.
    engine::Physics::gravity = {0, -9.81f, 0};
    paper->head->rb->isKinematic(true);
    const float startY = s3->transform()->position().y;
    Step(50);  // 1 s
    // Free fall covers about 4.9 units in one second, so a drop of more than 1 leaves a wide
    // margin.
    EXPECT_LT(s3->transform()->position().y, startY - 1.0f);
    EXPECT_LT((BackEnd(*cutted) - FrontEnd(*s3)).magnitude(), 0.005f) << "the dropped piece stays one chain";
    // 245 steps of 0.02 s since the cut, just short of the 5 s lifetime, so the piece must still
    // exist and be joined.
    Step(195);  // 4.9 s
    ASSERT_TRUE(cutted);
    ASSERT_TRUE(s4);
    ASSERT_TRUE(s3->joint);
    EXPECT_EQ(s3->joint->connectedBody(), cutted->rb.get());
    // Now 5.1 s since the cut: the whole dropped chain is gone, and the kept strip is untouched.
    Step(10);
    EXPECT_FALSE(cutted);
    EXPECT_FALSE(s3);
    EXPECT_FALSE(s4);
    EXPECT_EQ(paper->paperSections.size(), 3u);
}

TEST_F(PaperCutTest, CutKeepingTheBackMovesTheHeadToTheBackPiece) {
    Paper* paper = MakeDrawnPaper(5);
    Step();
    PaperSection* head = paper->head.get();
    engine::Ref<PaperSection> s1 = paper->paperSections[1];
    PaperSection* s3 = paper->paperSections[3].get();
    PaperSection* s4 = paper->paperSections[4].get();
    // The cut lies 0.25 from the front, which is 0.05 behind the end of section 1 at 0.2. It is
    // worked out before the cut, because the head moves.
    const Vector3 cutPoint = BackEnd(*paper->paperSections[1]) - head->transform()->forward() * 0.05f;

    ASSERT_TRUE(paper->Cut(0.25f, true, 5.0f));

    ASSERT_EQ(paper->paperSections.size(), 3u);
    // The head object survives whichever side is kept. Here it takes the place and the 0.05 length
    // of the back part of section 2, followed by the old sections 3 and 4.
    EXPECT_EQ(paper->paperSections[0].get(), head);
    EXPECT_EQ(paper->paperSections[1].get(), s3);
    EXPECT_EQ(paper->paperSections[2].get(), s4);
    EXPECT_NEAR(head->lenght(), 0.05f, 1e-5f);
    EXPECT_VEC_NEAR(FrontEnd(*head), cutPoint, 1e-4f);
    EXPECT_NEAR(paper->GetLenght(), 0.25f, 1e-5f);
    ExpectConsistent(*paper);

    const std::vector<PaperDrawer*> copies = DrawerCopies(*paper);
    ASSERT_EQ(copies.size(), 1u);
    PaperSection* dropped = copies[0]->firstSection.get();
    ASSERT_NE(dropped, nullptr);
    EXPECT_EQ(dropped->gameObject()->name(), "PaperSection_Cutted");
    EXPECT_EQ(Chain(dropped).size(), 3u);
    EXPECT_EQ(Chain(dropped)[1], s1.get());
    // 5.25 s in frames of 0.25 s, past the 5 s lifetime.
    Tick(21, 0.25f);
    EXPECT_FALSE(s1);
    EXPECT_EQ(paper->paperSections.size(), 3u);
}

TEST_F(PaperCutTest, RefusedCutsChangeNothing) {
    struct Case {
        const char* name;
        // Lambdas without captures convert to this plain function pointer, which lets one table
        // cover the overloads taking a length, an index and a section.
        bool (*cut)(Paper&);
    };
    // The strip is 0.5 long, so 0.0 and 0.5 are its two ends, and 0.1 into section 4 is the back
    // end again. A cut there would leave one side with no length.
    const Case cases[] = {
        {"at the front end of the head", [](Paper& p) { return p.Cut(0.0f, false, 5.0f); }},
        {"past the tail", [](Paper& p) { return p.Cut(0.5f, false, 5.0f); }},
        {"at the back end of the tail", [](Paper& p) { return p.Cut(4, 0.1f, false, 5.0f); }},
        {"a negative index", [](Paper& p) { return p.Cut(-1, 0.05f, false, 5.0f); }},
        {"an index past the tail", [](Paper& p) { return p.Cut(5, 0.05f, true, 5.0f); }},
        {"no section",
         [](Paper& p) { return p.Cut(static_cast<PaperSection*>(nullptr), 0.05f, false, 5.0f); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Paper* paper = MakeDrawnPaper(5);
        const std::vector<engine::Ref<PaperSection>> before = paper->paperSections;
        // The child count would reveal a copy that was made and then left behind by a refused cut.
        const int children = paper->sectionsHolder->childCount();

        EXPECT_FALSE(c.cut(*paper));

        EXPECT_EQ(paper->paperSections, before);
        EXPECT_EQ(paper->sectionsHolder->childCount(), children);
        EXPECT_TRUE(DrawerCopies(*paper).empty());
        EXPECT_NEAR(paper->GetLenght(), 0.5f, 1e-5f);
        ExpectConsistent(*paper);
        // Removed at once, so the next case does not share the scene with this strip.
        engine::Object::DestroyImmediate(paper->gameObject());
    }
}

TEST_F(PaperCutTest, SectionCutSplitsIntoAFrontPartAndACuttedCopy) {
    Paper* paper = MakePaper(3);
    Step();
    PaperSection* s = paper->paperSections[1].get();
    PaperSection* next = paper->paperSections[2].get();
    // Both world-space ends are noted first: the split must leave the outer ends where they were
    // and open the gap in the links alone.
    const Vector3 front = FrontEnd(*s);
    const Vector3 back = BackEnd(*s);

    PaperSection* frontPart = nullptr;
    PaperSection* backPart = nullptr;
    ASSERT_TRUE(s->Cut(0.03f, frontPart, backPart));

    // The original object becomes the front part, so pointers to it stay valid; the back part is
    // the new object.
    EXPECT_EQ(frontPart, s);
    ASSERT_NE(backPart, nullptr);
    EXPECT_NE(backPart, s);
    EXPECT_EQ(backPart->gameObject()->name(), "PaperSection_Cutted");
    EXPECT_EQ(backPart->transform()->parent(), s->transform()->parent());
    EXPECT_NEAR(s->lenght(), 0.03f, 1e-6f);
    EXPECT_NEAR(backPart->lenght(), 0.07f, 1e-6f);
    EXPECT_FLOAT_EQ(backPart->size.x, 0.5f);
    EXPECT_VEC_NEAR(FrontEnd(*s), front, 1e-5f);
    EXPECT_VEC_NEAR(BackEnd(*backPart), back, 1e-5f);
    // The copy's body must agree with its transform straight after the cut, with no physics step
    // in between.
    EXPECT_VEC_NEAR(backPart->rbPosition(), backPart->transform()->position(), 1e-5f);
    EXPECT_FALSE(s->nextSection);
    EXPECT_FALSE(backPart->prevSection);
    EXPECT_FALSE(backPart->joint);
    EXPECT_EQ(backPart->nextSection.get(), next);
    EXPECT_EQ(next->prevSection.get(), backPart);
    EXPECT_EQ(next->joint->connectedBody(), backPart->rb.get());
    // The anchor sits at the back end of the new neighbour, in its local space: half of 0.07 is
    // 0.035. Half of the uncut length, 0.05, would leave a gap at the joint.
    EXPECT_VEC_NEAR(next->joint->connectedAnchor(), Vector3(0, 0, -0.035f), 1e-6f);
}

TEST_F(PaperCutTest, SectionCutAtAnEndWithoutANeighbourIsRefused) {
    Paper* paper = MakePaper(3);
    PaperSection* front = nullptr;
    PaperSection* back = nullptr;
    // Nothing lies in front of the head at 0.0 or behind the tail at 0.1, its full length, so
    // there are no two sides to separate.
    EXPECT_FALSE(paper->head->Cut(0.0f, front, back));
    EXPECT_FALSE(paper->paperSections[2]->Cut(0.1f, front, back));
    EXPECT_EQ(paper->paperSections[2]->prevSection.get(), paper->paperSections[1].get());
    EXPECT_EQ(paper->head->nextSection.get(), paper->paperSections[1].get());
}

TEST_F(PaperCutTest, ACopyOfTheHeadNeitherFliesNorSlices) {
    Paper* paper = MakePaper(3);
    PaperSection* head = paper->head.get();
    // Added before the cut so that the copy of the head carries a flight controller as well.
    head->gameObject()->AddComponent<FlightController>();
    Step();

    // The cut goes through the head itself: 0.04 of it stays as the whole strip, and its other
    // 0.06 leaves with the two sections behind.
    ASSERT_TRUE(paper->Cut(0.04f, false, 5.0f));

    EXPECT_EQ(paper->paperSections.size(), 1u);
    EXPECT_NEAR(head->lenght(), 0.04f, 1e-6f);
    engine::GameObject* copy = nullptr;
    // The copy is found by name, which is the original's name with a suffix.
    for (engine::Transform* child : paper->sectionsHolder->children())
        if (child->gameObject()->name() == "PaperHead_Cutted") copy = child->gameObject();
    ASSERT_NE(copy, nullptr);
    // The copy has the head's components, so its flight and its blade's collider must be off,
    // while those of the real head stay on.
    EXPECT_FALSE(copy->GetComponent<FlightController>()->enabled());
    EXPECT_TRUE(head->GetComponent<FlightController>()->enabled());
    EXPECT_FALSE(
        copy->transform()->Find("Blade")->gameObject()->GetComponent<engine::BoxCollider>()->enabled());
    EXPECT_TRUE(
        head->transform()->Find("Blade")->gameObject()->GetComponent<engine::BoxCollider>()->enabled());
}

TEST_F(PaperCutTest, SwapWithHeadExchangesPosesAndLeavesTheHeadInFront) {
    Paper* paper = MakePaper(3);
    Step();
    PaperSection* head = paper->head.get();
    PaperSection* second = paper->paperSections[1].get();
    PaperSection* third = paper->paperSections[2].get();
    // A different length and different velocities make the exchange visible; two equal sections
    // would look the same after the swap.
    head->SetLenght(0.06f, true);
    head->rb->velocity({1, 0, 0});
    second->rb->velocity({0, 2, 0});
    // Read after the shortening, so these are the positions that the swap itself has to exchange.
    const Vector3 headPosition = head->rbPosition();
    const Vector3 secondPosition = second->rbPosition();

    second->SwapWithHead(head);

    EXPECT_VEC_NEAR(head->rbPosition(), secondPosition, 1e-5f);
    EXPECT_VEC_NEAR(second->rbPosition(), headPosition, 1e-5f);
    // Length and velocity belong to the place in the strip, not to the object, so the head takes
    // over 0.1 and the second section's motion.
    EXPECT_NEAR(head->lenght(), 0.1f, 1e-6f);
    EXPECT_NEAR(second->lenght(), 0.06f, 1e-6f);
    EXPECT_VEC_NEAR(head->rb->velocity(), Vector3(0, 2, 0), 1e-5f);
    EXPECT_VEC_NEAR(second->rb->velocity(), Vector3(1, 0, 0), 1e-5f);
    // The head is the front of the chain; the other section stands detached in front of it.
    EXPECT_FALSE(head->prevSection);
    EXPECT_EQ(head->nextSection.get(), third);
    EXPECT_EQ(third->prevSection.get(), head);
    EXPECT_EQ(third->joint->connectedBody(), head->rb.get());
    EXPECT_FALSE(second->prevSection);
    EXPECT_FALSE(second->nextSection);
}

}  // namespace
}  // namespace papertest
