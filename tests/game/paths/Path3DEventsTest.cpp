/*
 * Checks what a path reports about its sections: the added and removed events, the section ids,
 * the index lookup and the refusal of bad indices. A listener component turns each event into a
 * line of text that includes the chain's state at that moment, so comparing the lines checks both
 * the order of events and when they are raised. Ids come from one static counter, which the id
 * test follows across two paths.
 */
#include "PathsTestSupport.h"

#include "engine/core/Format.h"

#include <set>
#include <string>
#include <vector>

namespace pathstest {
namespace {

class Path3DEventsTest : public PathTest {};

/// Writes each event of a path as a line: "added B at 1 of 2", "removed B, 1 left, visible".
class PathListener : public engine::GameBehaviour {
public:
    std::vector<std::string> lines;
    Path3D* path = nullptr;

    void Listen(Path3D* p) {
        // Set before subscribing, because both handlers read the chain through this pointer.
        path = p;
        p->OnPathElementAdded.Add(this, &PathListener::OnAdded);
        p->OnPathElementRemoved.Add(this, &PathListener::OnRemoved);
    }
    // Runs when the new element is already in the chain, so the index and the size both count it.
    void OnAdded(Path3D::PathElementPtr e) {
        lines.push_back(engine::Fmt("added {} at {} of {}", TemplateName(e), path->IndexOf(e->section.get()),
                                    path->path.size()));
    }
    void OnRemoved(Path3D::PathElementPtr e) {
        // Read during the event: the element has left the chain by then, hence index -1 in the
        // expected lines, but its object still exists.
        const bool visible = e->transform.IsAlive();
        lines.push_back(engine::Fmt("removed {} at {}, {} left{}", TemplateName(e),
                                    path->IndexOf(e->section.get()), path->path.size(),
                                    visible ? ", visible" : ""));
    }
    static std::string TemplateName(const Path3D::PathElementPtr& e) {
        // Cuts by the prefix's length without comparing it, so "SECTION_A" gives "A". A name
        // shorter than the prefix would make substr throw.
        return e->section->name().substr(std::string("SECTION_").size());
    }
};

TEST_F(Path3DEventsTest, EachInsertionAndRemovalIsAnnouncedOnceInOrder) {
    Path3D* path = MakePath();
    auto* listener = engine::GameObject::Create("Listener")->AddComponent<PathListener>();
    listener->Listen(path);

    path->Add(MakeTemplate(Straight("A")));
    path->Add(MakeTemplate(Straight("B")));
    // The chain goes from A B to C A B here, and to C D A B with the next insertion. RemoveAt(2)
    // therefore takes A, and RemoveLast takes B.
    path->Insert(MakeTemplate(Straight("C")), 0, {}, true);
    path->Insert(MakeTemplate(Straight("D")), 1);
    Tick(2);
    path->RemoveAt(2);
    path->RemoveLast();
    path->Add(MakeTemplate(RightTurn("E")));
    // Empties the chain C D E from the back, one event per section. The second call finds nothing
    // to remove and must stay silent.
    path->RemoveAll();
    path->RemoveAll();
    Settle();

    EXPECT_EQ(listener->lines, (std::vector<std::string>{
                                   "added A at 0 of 1",
                                   "added B at 1 of 2",
                                   "added C at 0 of 3",
                                   "added D at 1 of 4",
                                   "removed A at -1, 3 left, visible",
                                   "removed B at -1, 2 left, visible",
                                   "added E at 2 of 3",
                                   "removed E at -1, 2 left, visible",
                                   "removed D at -1, 1 left, visible",
                                   "removed C at -1, 0 left, visible",
                               }));
}

TEST_F(Path3DEventsTest, AddedEventCarriesTheReturnedSection) {
    Path3D* path = MakePath();
    Path3D::PathElementPtr heard;
    // The lambda writes to a local by reference, so the path must raise no added event once this
    // test's body has ended.
    path->OnPathElementAdded.Add(static_cast<engine::Object*>(nullptr),
                                 [&](Path3D::PathElementPtr e) { heard = e; });
    Section* s = path->Add(MakeTemplate(Straight("A")));
    ASSERT_NE(heard, nullptr);
    EXPECT_EQ(heard->section.get(), s);
    EXPECT_EQ(heard->transform.get(), s->transform());
    // Pointer equality: the event hands out the element stored in the chain, not a copy of it.
    EXPECT_EQ(heard, path->last());
}

TEST_F(Path3DEventsTest, SectionIdsAreUniqueAcrossPathsAndResets) {
    Path3D* main = MakePath("Main");
    Path3D* scenery = MakePath("Scenery");
    engine::GameObject* piece = MakeTemplate(Straight("Piece"));

    std::vector<int> ids;
    // The counter is static, so earlier tests in the same process may have moved it on; the
    // expected ids are relative to this value.
    const int firstId = Path3D::IDseter;
    auto take = [&](Section* s) {
        // A failed assertion leaves only the lambda. The test goes on, and the comparison of ids
        // then fails on the missing entry.
        ASSERT_NE(s, nullptr);
        ids.push_back(s->sectionID());
    };
    take(main->Add(piece));
    take(scenery->Add(piece));
    take(main->Insert(piece, 0, {}, true));
    main->RemoveAll();  // a level reset
    scenery->RemoveAll();
    Settle();
    take(main->Add(piece));
    engine::LogCapture cap;
    // The chain holds one section at this point, so 7 is out of range. The next Add must get
    // firstId + 4, with no gap left by the refusal.
    EXPECT_EQ(main->Insert(piece, 7), nullptr);  // refused: takes no id
    take(scenery->Add(piece));

    EXPECT_EQ(ids, (std::vector<int>{firstId, firstId + 1, firstId + 2, firstId + 3, firstId + 4}));
    EXPECT_EQ(Path3D::IDseter, firstId + 5);
}

TEST_F(Path3DEventsTest, IndexOfFindsSectionsOfThisPathOnly) {
    Path3D* path = MakePath();
    Path3D* other = MakePath("Other");
    engine::GameObject* piece = MakeTemplate(Straight("Piece"));
    Section* a = path->Add(piece);
    Section* b = path->Add(piece);
    Section* c = path->Insert(piece, 0, {}, true);
    Section* elsewhere = other->Add(piece);
    engine::GameObject* loose = MakeTemplate(Straight("Loose"));
    // Active, unlike the template's own section, which stays inactive; neither belongs to the
    // path, so both give -1.
    loose->SetActive(true);

    struct Case {
        const char* name;
        const Section* section;
        int index;
    };
    const Case cases[] = {
        {"inserted at the front", c, 0},
        {"first added", a, 1},
        {"second added", b, 2},
        {"none", nullptr, -1},
        {"another path's section", elsewhere, -1},
        {"a section never put into a path", loose->GetComponent<Section>(), -1},
        {"the template's own section", piece->GetComponent<Section>(), -1},
    };
    for (const Case& cs : cases) {
        SCOPED_TRACE(cs.name);
        EXPECT_EQ(path->IndexOf(cs.section), cs.index);
    }
    // Takes a out of c a b, so b moves from index 2 to 1. No frame has run since, yet a is already
    // unknown to the path.
    path->RemoveAt(1);
    EXPECT_EQ(path->IndexOf(a), -1);
    EXPECT_EQ(path->IndexOf(b), 1);
}

TEST_F(Path3DEventsTest, IndicesOutsideTheChainAreRefusedAndLogged) {
    Path3D* path = MakePath();
    engine::GameObject* piece = MakeTemplate(Straight("Piece"));
    path->Add(piece);
    path->Add(piece);
    Settle();
    // Subscribed after the two Adds, so any line it holds comes from a call that should have been
    // refused.
    auto* listener = engine::GameObject::Create("Listener")->AddComponent<PathListener>();
    listener->Listen(path);

    engine::LogCapture cap;
    // With two sections, insertion accepts 0 to 2, where 2 appends, and removal accepts 0 to 1.
    // The calls use the nearest values outside each range.
    EXPECT_EQ(path->Insert(piece, -1), nullptr);
    EXPECT_EQ(path->Insert(piece, 3), nullptr);
    path->RemoveAt(-1);
    path->RemoveAt(2);
    EXPECT_EQ(cap.Count("PATHS: [Path] Path3D.Insert: index"), 2) << cap.Text();
    EXPECT_EQ(cap.Count("PATHS: [Path] Path3D.RemoveAt: index"), 2) << cap.Text();
    EXPECT_EQ(path->path.size(), 2u);
    EXPECT_TRUE(listener->lines.empty());
    // A frame passes before counting children, so an object created or destroyed by a refused call
    // would show up here.
    Tick();
    EXPECT_EQ(path->transform()->childCount(), 2);
}

}  // namespace
}  // namespace pathstest
