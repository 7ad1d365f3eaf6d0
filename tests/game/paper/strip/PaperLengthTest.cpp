/*
 * Checks how a strip's sections and its logical length change when length is added or removed at
 * either end, by whole sections or by an amount. The table test runs a setup and an operation on a
 * fresh strip, then compares section count, logical length and the length of each section. The two
 * measures part above the cap: the logical length keeps growing, while the sections stop at 100 of
 * 0.1 each, which cover 10.0. The remaining tests look at which section objects survive a removal
 * above the cap, at the length event and at the head's template.
 */
#include "PaperTestSupport.h"

#include <functional>
#include <set>

namespace papertest {

PC_REGISTER_COMPONENT(ParticlesStandIn)

namespace {

// One row of the table. Setup and operation run in turn on the same new strip, and the expected
// values describe it after both.
struct LengthCase {
    const char* name;
    std::function<void(Paper&)> setup;
    std::function<void(Paper&)> operation;
    int sections;
    float lenght;
    std::vector<float> lenghts;  // empty: every section 0.1 long
};

class PaperLengthTest : public PaperTest {};

// The section count follows the logical length up to the cap. After a request for 120 sections
// there are 100 and the length is 12.0; taking 25 off leaves 9.5, so only 5 real sections go, the
// other 20 having existed in the length alone.
TEST_F(PaperLengthTest, LengthAndSectionOperationsFollowTheModel) {
    const auto none = [](Paper&) {};
    // An amount that is no multiple of 0.1 leaves one short section at the end being worked on:
    // 0.25 on an empty strip gives 0.1, 0.1 and 0.05, while 0.25 off the head end of five sections
    // leaves 0.05 in front. A negative amount turns adding into removing, but a negative target
    // length changes nothing.
    const LengthCase cases[] = {
        {"150 sections on an empty strip stop at the cap",
         none,
         [](Paper& p) { p.AddSections(150); },
         100,
         15.0f,
         {}},
        {"removing 30 while L is 5 above the cap removes no section",
         [](Paper& p) { p.AddSections(150); },
         [](Paper& p) { p.RemoveSections(30); },
         100,
         12.0f,
         {}},
        {"removing 30 at the head end above the cap refills the tail",
         [](Paper& p) { p.AddSections(150); },
         [](Paper& p) { p.RemoveSections(30, false); },
         100,
         12.0f,
         {}},
        {"an overflow of exactly two sections counts two",
         [](Paper& p) { p.AddSections(98); },
         [](Paper& p) { p.AddSections(4); },
         100,
         10.2f,
         {}},
        {"growth at the front pushes the overflow out of the tail",
         [](Paper& p) { p.AddSections(98); },
         [](Paper& p) { p.AddSections(4, false); },
         100,
         10.2f,
         {}},
        {"removing below the cap removes the physical overflow first",
         [](Paper& p) { p.AddSections(120); },
         [](Paper& p) { p.RemoveSections(25); },
         95,
         9.5f,
         {}},
        {"a negative count removes",
         [](Paper& p) { p.AddSections(5); },
         [](Paper& p) { p.AddSections(-2); },
         3,
         0.3f,
         {}},
        {"removing more sections than exist stops at none",
         [](Paper& p) { p.AddSections(3); },
         [](Paper& p) { p.RemoveSections(10); },
         0,
         0.0f,
         {}},
        {"0.25 on an empty strip makes the head and two sections",
         none,
         [](Paper& p) { p.AddLenght(0.25f, true); },
         3,
         0.25f,
         {0.1f, 0.1f, 0.05f}},
        {"0.05 more tops the short tail up",
         [](Paper& p) { p.AddLenght(0.25f, true); },
         [](Paper& p) { p.AddLenght(0.05f, true); },
         3,
         0.3f,
         {0.1f, 0.1f, 0.1f}},
        {"0.25 off sections of 0.1 removes two and shrinks the third",
         [](Paper& p) { p.AddSections(5); },
         [](Paper& p) { p.RemoveLenght(0.25f, true); },
         3,
         0.25f,
         {0.1f, 0.1f, 0.05f}},
        {"0.25 off the head end shrinks the head",
         [](Paper& p) { p.AddSections(5); },
         [](Paper& p) { p.RemoveLenght(0.25f, false); },
         3,
         0.25f,
         {0.05f, 0.1f, 0.1f}},
        {"length added above the cap is only logical",
         [](Paper& p) { p.AddSections(100); },
         [](Paper& p) { p.AddLenght(0.35f, true); },
         100,
         10.35f,
         {}},
        {"length removed above the cap removes only what brings P to L",
         [](Paper& p) { p.AddSections(110); },
         [](Paper& p) { p.RemoveLenght(1.5f, true); },
         95,
         9.5f,
         {}},
        {"SetLenght at the head end grows from the front",
         [](Paper& p) { p.AddSections(2); },
         [](Paper& p) { p.SetLenght(0.35f, false); },
         4,
         0.35f,
         {0.05f, 0.1f, 0.1f, 0.1f}},
        {"a negative SetLenght is ignored",
         [](Paper& p) { p.AddSections(2); },
         [](Paper& p) { p.SetLenght(-1.0f, true); },
         2,
         0.2f,
         {}},
        {"a negative AddLenght removes",
         [](Paper& p) { p.AddSections(3); },
         [](Paper& p) { p.AddLenght(-0.15f, true); },
         2,
         0.15f,
         {0.1f, 0.05f}},
    };
    for (const LengthCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Without a count the strip starts with no sections, so a row's numbers depend on its own
        // setup alone.
        Paper* paper = MakePaper();
        ASSERT_NE(paper, nullptr);
        c.setup(*paper);
        c.operation(*paper);
        EXPECT_EQ(static_cast<int>(paper->paperSections.size()), c.sections);
        EXPECT_NEAR(paper->GetLenght(), c.lenght, 1e-4f);
        const std::vector<float> got = Lenghts(*paper);
        for (size_t i = 0; i < got.size(); ++i) {
            // The count check above does not stop the test, so there may be more sections here
            // than the row lists; at() then throws instead of reading past the end.
            const float want = c.lenghts.empty() ? 0.1f : c.lenghts.at(i);
            EXPECT_NEAR(got[i], want, 1e-5f) << "section " << i;
        }
        ExpectConsistent(*paper);
        // Destroyed at once, so that this strip is gone before the next row makes its own.
        engine::Object::DestroyImmediate(paper->gameObject());
    }
}

TEST_F(PaperLengthTest, HeadEndRemovalAboveTheCapKeepsTheHeadAndReplacesTheSecondPlaces) {
    Paper* paper = MakePaper(150);
    PaperSection* head = paper->head.get();
    // A copy of the references, not of the sections: an entry turns false when its section is
    // destroyed, which shows later who survived.
    std::vector<engine::Ref<PaperSection>> before = paper->paperSections;

    // The length falls from 15.0 to 12.0, still above the 10.0 that 100 sections cover, so the 30
    // sections lost at the front are made up at the tail. The 69 survivors behind the head move to
    // places 1 to 69, and the new ones take 70 to 99.
    paper->RemoveSections(30, false);

    EXPECT_EQ(paper->paperSections.front().get(), head);
    // The 30 sections right behind the head went; the 30 at the tail are new.
    for (int i = 1; i <= 30; ++i)
        EXPECT_FALSE(before[i]) << "section " << i << " should be gone";
    for (int i = 31; i < 100; ++i)
        EXPECT_TRUE(before[i]) << "section " << i << " should remain";
    // Only living sections are collected, because a new section may be given the memory address of
    // a destroyed one and would then wrongly pass for old.
    std::set<PaperSection*> old;
    for (const auto& s : before)
        if (s) old.insert(s.get());
    for (int i = 70; i < 100; ++i)
        EXPECT_EQ(old.count(paper->paperSections[i].get()), 0u) << "section " << i << " should be new";
    ExpectConsistent(*paper);
}

TEST_F(PaperLengthTest, LengthEventCarriesTheSignedChangeOfTheLogicalLength) {
    Paper* paper = MakePaper();
    std::vector<float> deltas;
    paper->onPaperLenghtChange.Add(paper, [&](float d) { deltas.push_back(d); });

    paper->AddLenght(0.25f, true);
    paper->RemoveLenght(0.1f, true);
    // The length stands at 0.25 - 0.1 = 0.15 here, so a target of 0.5 is reported as a change of
    // +0.35.
    paper->SetLenght(0.5f, false);
    paper->SetLenght(0.5f, false);  // no change: no event
    paper->AddSections(2);          // whole sections raise no length event

    // Three events from five calls prove the last two silent, and the assert guards the indexing
    // below.
    ASSERT_EQ(deltas.size(), 3u);
    EXPECT_FLOAT_EQ(deltas[0], 0.25f);
    EXPECT_FLOAT_EQ(deltas[1], -0.1f);
    EXPECT_NEAR(deltas[2], 0.35f, 1e-6f);
}

TEST_F(PaperLengthTest, FirstSectionIsTheHeadFromTheHeadTemplate) {
    Paper* paper = MakePaper();
    paper->AddLenght(0.25f, true);

    ASSERT_EQ(paper->paperSections.size(), 3u);
    PaperSection* head = paper->head.get();
    EXPECT_EQ(head->gameObject()->name(), "PaperHead");
    EXPECT_TRUE(head->isHead());
    EXPECT_NE(head->transform()->Find("Blade"), nullptr);
    EXPECT_EQ(paper->paperSections[1]->gameObject()->name(), "PaperSection");
    // Every section has the strip's cross-section, the head included.
    for (const auto& s : paper->paperSections) {
        // Only width and thickness are compared, since the length differs along the strip: the
        // tail is 0.05 long here.
        EXPECT_FLOAT_EQ(s->size.x, 0.5f);
        EXPECT_FLOAT_EQ(s->size.y, 0.02f);
    }
    // The blade box follows the head's size.
    auto* blade = head->transform()->Find("Blade")->gameObject()->GetComponent<engine::BoxCollider>();
    EXPECT_VEC_NEAR(blade->size(), Vector3(0.5f, 0.02f, 0.1f), 1e-6f);
}

}  // namespace
}  // namespace papertest
