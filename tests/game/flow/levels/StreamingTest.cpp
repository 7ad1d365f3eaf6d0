/*
 * Checks how a path keeps a chain of sections around the strip's head: it appends sections up to a
 * distance ahead, drops or restores them behind, and tracks the section the head is in. A test
 * makes a path, gives it sections by hand, by a forced template, by a numbered source or by hooks,
 * then moves the head with HeadAt and runs frames with Tick. Afterwards it reads the chain,
 * sectionNumber and the current section, which have to agree with each other. Menus, a missing
 * strip and templates that cannot be used are covered as cases where the chain must stop changing
 * or growing.
 */
#include "StreamingTestSupport.h"

#include "engine/core/Format.h"

#include <cmath>
#include <utility>
#include <vector>

namespace streamingtest {
namespace {

constexpr float kNaN = MenuManager::kDelayOfType;

/// Section n of the numbered source is 4, 7 or 10 long.
float LengthOf(int n) {
    // Number -1 gives 7 and number 3 gives 4. The abs matters because the remainder of a negative
    // number is not positive in C++: without it, -2 would give a length of -2.
    return 4.0f + 3.0f * static_cast<float>(std::abs(n) % 3);
}

class AdvancedPathTest : public StreamingTest {
protected:
    /// A numbered path over sections minNumber..maxNumber, each built from its own template.
    NumberedPath* MakeNumbered(int minNumber, int maxNumber) {
        return MakePath<NumberedPath>([&](NumberedPath& p) {
            p.minNumber = minNumber;
            p.maxNumber = maxNumber;
            // Called when the path wants section n. It captures the fixture, so templates_ must
            // live as long as the path streams.
            p.source = [this](int n) -> SectionObject {
                auto it = templates_.find(n);
                // A template is made on the first request and reused later, so a section that was
                // dropped and comes back has the same length as before.
                if (it == templates_.end())
                    it = templates_.emplace(n, MakeTemplate(engine::Fmt("S{}", n), LengthOf(n))).first;
                return it->second;
            };
        });
    }

    /// Checks everything the streaming promises about the chain around head z.
    static void ExpectStreamedAround(const NumberedPath& p, float z) {
        SCOPED_TRACE(engine::Fmt("head z {}", z));
        const int count = static_cast<int>(p.path.size());
        ASSERT_GT(count, 0);
        for (int i = 0; i < count; ++i) {
            const Section* s = p.path[static_cast<size_t>(i)]->section.get();
            ASSERT_NE(s, nullptr);
            // sectionNumber is the number the next section in front will take. With 5 sections and
            // sectionNumber 8, the chain must hold numbers 3 to 7.
            EXPECT_EQ(NumberOf(s), p.sectionNumber() - count + i) << "numbering of element " << i;
            if (i > 0) {
                EXPECT_NEAR(p.path[static_cast<size_t>(i)]->startPosition().z,
                            p.path[static_cast<size_t>(i - 1)]->endPosition().z, 1e-3f);
            }
        }
        const auto& first = *p.path.front();
        const auto& last = *p.path.back();
        // The front reaches the distance without a section starting beyond it.
        EXPECT_GE(last.endPosition().z, z + p.frontSectionsDistance);
        // Together with the check above, the last section spans the front limit. With the head at
        // 0 and a distance of 50, it may start at 50 at the latest and must end at 50 or later.
        EXPECT_LE(last.startPosition().z, z + p.frontSectionsDistance);
        // The back is kept to the distance and filled up to it (down to the first number).
        EXPECT_GE(first.endPosition().z, z - p.backSectionsDistance);
        // Nothing comes before minNumber, so a chain that begins there may end short of the back
        // distance.
        if (NumberOf(first.section.get()) > p.minNumber) {
            EXPECT_LE(first.startPosition().z, z - p.backSectionsDistance);
        }
        // The current section holds the head.
        ASSERT_GE(p.currentSectionID(), 0);
        ASSERT_LT(p.currentSectionID(), count);
        const auto& current = *p.path[static_cast<size_t>(p.currentSectionID())];
        // The index and the section pointer must agree, even after sections were removed or
        // inserted in front of the current one in the vector.
        EXPECT_EQ(p.currentSection(), current.section.get());
        EXPECT_LE(current.startPosition().z, z + 1e-3f);
        EXPECT_GE(current.endPosition().z, z - 1e-3f);
    }

    // Templates made so far, by section number.
    std::map<int, engine::GameObject*> templates_;
};

TEST_F(AdvancedPathTest, DefaultsAreFiftyAheadAndTwentyBehindWithStreamingOn) {
    for (AdvancedPath* p : {static_cast<AdvancedPath*>(MakePath<AdvancedPath>("A")),
                            static_cast<AdvancedPath*>(MakePath<GamePath>("G")),
                            static_cast<AdvancedPath*>(MakePath<BackgroundPath>("B"))}) {
        SCOPED_TRACE(p->name());
        EXPECT_EQ(p->frontSectionsDistance, 50.0f);
        EXPECT_TRUE(p->allowFrontRemoving);
        EXPECT_EQ(p->backSectionsDistance, 20.0f);
        EXPECT_TRUE(p->allowBackAdding);
        EXPECT_TRUE(p->auto_());
        EXPECT_EQ(p->sectionNumber(), 0);
        // Before the first frame the index is already 0 while currentSection is null, so the index
        // alone does not show that the path has a section.
        EXPECT_EQ(p->currentSectionID(), 0);
        EXPECT_EQ(p->currentSection(), nullptr);
        EXPECT_EQ(p->GetNextSection(), SectionObject{});
        EXPECT_EQ(p->GetPrevSection(), SectionObject{});
    }
}

TEST_F(AdvancedPathTest, AFreshPathAppendsUntilItsLastSectionEndsFiftyAhead) {
    struct Case {
        float length;
        int appended;
        float lastEnd;
    };
    // The 10 long Start comes first. Length 7 needs six more, since five end at 45 and six at 52;
    // length 12.5 needs four, since three end at 47.5. Length 10 ends at exactly 50, which is
    // enough.
    const Case cases[] = {{10, 4, 50}, {7, 6, 52}, {12.5f, 4, 60}, {45, 1, 55}};
    for (const Case& c : cases) {
        SCOPED_TRACE(engine::Fmt("length {}", c.length));
        GamePath* p = MakePath<GamePath>();
        p->nextSectionForced(MakeTemplate("Forced", c.length));
        p->Add(MakeTemplate("Start", 10));
        HeadAt(0);
        Tick();
        ASSERT_EQ(static_cast<int>(p->path.size()), 1 + c.appended);
        // Start was put in with Add and is not counted; the number grows with the sections the
        // path streams in itself.
        EXPECT_EQ(p->sectionNumber(), c.appended);
        EXPECT_NEAR(p->last()->endPosition().z, c.lastEnd, 1e-3f);
        // No previous section is forced, so nothing is put in before Start.
        EXPECT_EQ(p->path[0]->section->name(), "SECTION_Start");
        for (size_t i = 1; i < p->path.size(); ++i)
            EXPECT_EQ(p->path[i]->section->name(), "SECTION_Forced");
        // Nothing more is needed while the head stays.
        Tick(3);
        EXPECT_EQ(static_cast<int>(p->path.size()), 1 + c.appended);
        engine::Object::Destroy(p->gameObject());
        Settle();
    }
}

TEST_F(AdvancedPathTest, SectionsAppearAheadAndVanishBehindAsTheHeadMovesAlongZ) {
    NumberedPath* p = MakeNumbered(-1, 1000);
    float z = 0;
    HeadAt(z);
    Tick(2);  // the first frame builds the chain; the next finds the head in it
    ExpectStreamedAround(*p, z);
    // Section -1 is 7 long and cannot fill the 20 behind the head, but it is the lowest number
    // there is.
    EXPECT_EQ(NumberOf(p->first()->section.get()), -1);

    int lastNumberSeen = NumberOf(p->last()->section.get());
    for (int frame = 0; frame < 100; ++frame) {
        // A step of 3 is shorter than the shortest section, 4, so the head does not jump over a
        // whole section in one frame.
        z += 3.0f;
        HeadAt(z);
        Tick();
        ExpectStreamedAround(*p, z);
        // An ASSERT inside the helper returns from the helper alone, so the loop has to stop
        // itself.
        if (HasFatalFailure()) return;
        // New numbers only ever appear at the front while going forward.
        EXPECT_GE(NumberOf(p->last()->section.get()), lastNumberSeen);
        lastNumberSeen = NumberOf(p->last()->section.get());
    }
    EXPECT_GT(NumberOf(p->first()->section.get()), 10) << "sections far behind are gone";

    // Going back puts the earlier sections in again behind and takes away those ahead.
    for (int frame = 0; frame < 100; ++frame) {
        // One hundred steps back undo the 300 gained above and bring the head to z 0 again, where
        // the chain must begin at -1 as at the start.
        z -= 3.0f;
        HeadAt(z);
        Tick();
        ExpectStreamedAround(*p, z);
        if (HasFatalFailure()) return;
    }
    EXPECT_EQ(NumberOf(p->first()->section.get()), -1);

    // Removed sections are destroyed once they have sunk away; only the chain is left.
    Settle();
    EXPECT_EQ(p->transform()->childCount(), static_cast<int>(p->path.size()));
}

TEST_F(AdvancedPathTest, TheRemovalLimitsAreInclusive) {
    struct Case {
        const char* name;
        float head;
        bool allowFrontRemoving;
        int count;
        float firstStart, lastEnd;
        int sectionNumber, currentSectionID;
    };
    // Six straight sections of 10 from z 0 to 60; sectionNumber starts at 6.
    const Case cases[] = {
        {"last starts exactly 50 ahead: kept", 0, true, 6, 0, 60, 6, 0},
        {"last starts beyond 50 ahead: removed", -0.5f, true, 5, 0, 50, 5, 0},
        {"front removing off", -0.5f, false, 6, 0, 60, 6, 0},
        {"first ends exactly 20 behind: kept", 30, true, 6, 0, 60, 6, 2},
        {"first ends beyond 20 behind: removed", 30.5f, true, 5, 10, 60, 6, 2},
        {"two behind", 45, true, 4, 20, 60, 6, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AdvancedPath* p = MakePath<AdvancedPath>();
        p->allowFrontRemoving = c.allowFrontRemoving;
        Lay(p, {10, 10, 10, 10, 10, 10});
        // Laying sections by hand does not count them, so the number is set to match. Removal at
        // the front then takes it down to 5, while removal behind leaves it at 6.
        p->sectionNumber(6);
        HeadAt(c.head);
        Tick();
        ASSERT_EQ(static_cast<int>(p->path.size()), c.count);
        EXPECT_NEAR(p->first()->startPosition().z, c.firstStart, 1e-4f);
        EXPECT_NEAR(p->last()->endPosition().z, c.lastEnd, 1e-4f);
        EXPECT_EQ(p->sectionNumber(), c.sectionNumber);
        // Removal behind shifts the index. At head 45 the head is in the fifth section, index 4;
        // the two ending at 10 and 20 lie beyond the limit of 25 and go, which leaves index 2.
        EXPECT_EQ(p->currentSectionID(), c.currentSectionID);
        // The index still designates the section the head is in.
        EXPECT_EQ(p->path[static_cast<size_t>(p->currentSectionID())]->section.get(), p->currentSection());
        engine::Object::Destroy(p->gameObject());
        Settle();
    }
}

TEST_F(AdvancedPathTest, WithoutANextSectionTheChainStopsGrowing) {
    GamePath* p = MakePath<GamePath>();  // no level manager, nothing forced
    p->Add(MakeTemplate("Start", 10));
    HeadAt(0);
    Tick(4);
    EXPECT_EQ(p->path.size(), 1u);
    // A request that yields no section must not use up a number.
    EXPECT_EQ(p->sectionNumber(), 0);
}

TEST_F(AdvancedPathTest, TheHeadOnAJointIsInTheEarlierSection) {
    AdvancedPath* p = MakePath<AdvancedPath>();
    const std::vector<Section*> s = Lay(p, {10, 10, 10, 10, 10, 10});
    p->auto_(false);  // the chain stays as laid
    struct Case {
        float z;
        int current;
    };
    // A head before the chain counts as in the first section and one past its end as in the last,
    // so -5 gives 0 and 300 gives 5.
    const Case cases[] = {{-5, 0}, {0, 0}, {5, 0}, {10, 0}, {10.25f, 1}, {20, 1}, {55, 5}, {60, 5}, {300, 5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(engine::Fmt("z {}", c.z));
        HeadAt(c.z);
        Tick();
        EXPECT_EQ(p->currentSectionID(), c.current);
        EXPECT_EQ(p->currentSection(), s[static_cast<size_t>(c.current)]);
        EXPECT_TRUE(p->IsOnSection(s[static_cast<size_t>(c.current)]));
    }
    // No frame runs after this move: IsOnSection compares with the head as it is now, while the
    // current index still dates from the last frame.
    HeadAt(10);
    EXPECT_TRUE(p->IsOnSection(0));
    EXPECT_TRUE(p->IsOnSection(1));  // both hold the joint; the scan takes the earlier
    EXPECT_FALSE(p->IsOnSection(2));
    EXPECT_FALSE(p->IsOnSection(-1));
    EXPECT_FALSE(p->IsOnSection(6));
    EXPECT_FALSE(p->IsOnSection(static_cast<const Section*>(nullptr)));
    EXPECT_EQ(p->path.size(), 6u);
}

TEST_F(AdvancedPathTest, WithoutAStripNothingIsTrackedOrStreamed) {
    engine::Object::Destroy(paper->gameObject());
    // The strip goes away in this frame; the path is made afterwards, so it has never seen one.
    Tick();
    ASSERT_FALSE(Paper::main);
    GamePath* p = MakePath<GamePath>();
    // A next section is at hand, so the missing strip is what keeps the path empty.
    p->nextSectionForced(MakeTemplate("Forced", 10));
    Tick(2);
    EXPECT_TRUE(p->path.empty());
    EXPECT_EQ(p->currentSection(), nullptr);
    p->Add(MakeTemplate("Start", 10));
    EXPECT_FALSE(p->IsOnSection(0));
    Tick(2);
    EXPECT_EQ(p->path.size(), 1u);
    EXPECT_EQ(p->currentSection(), nullptr);
}

TEST_F(AdvancedPathTest, OnSectionChangedIsRaisedOncePerChangeWithTheSectionLeft) {
    AdvancedPath* p = MakePath<AdvancedPath>();
    Lay(p, {10, 10, 10});
    p->auto_(false);
    std::vector<std::pair<std::string, std::string>> seen;
    p->onSectionChanged.Add(
        static_cast<engine::Object*>(nullptr), [&seen](Section* current, Section* previous) {
            seen.emplace_back(current ? current->name() : "none", previous ? previous->name() : "none");
        });
    // Six frames give four changes: 6 and the second 15 stay in the same section. The jump from 25
    // to 5 is one change from S2 to S0 and does not mention S1.
    for (float z : {5.0f, 6.0f, 15.0f, 15.0f, 25.0f, 5.0f}) {
        HeadAt(z);
        Tick();
    }
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"SECTION_S0", "none"},
        {"SECTION_S1", "SECTION_S0"},
        {"SECTION_S2", "SECTION_S1"},
        {"SECTION_S0", "SECTION_S2"},
    };
    EXPECT_EQ(seen, expected);
    // Once the change has been raised, previousSection catches up with currentSection, so the next
    // frame does not raise it again.
    EXPECT_EQ(p->previousSection(), p->currentSection());
}

TEST_F(AdvancedPathTest, ALostOrWonLevelFreezesTrackingAndStreaming) {
    for (Menu over : {Menu::GameOver, Menu::GameWon}) {
        SCOPED_TRACE(over == Menu::GameOver ? "GameOver" : "GameWon");
        MenuManager* menu = MakeMenuManager();
        GamePath* p = MakePath<GamePath>();
        p->nextSectionForced(MakeTemplate("Forced", 10));
        p->Add(MakeTemplate("Start", 10));
        HeadAt(5);
        Tick();  // the menu starts, the path subscribes and streams
        menu->SetMenu(Menu::Game, kNaN, kNaN);
        Tick();
        const size_t count = p->path.size();
        const Section* current = p->currentSection();
        ASSERT_GT(count, 1u);
        ASSERT_NE(current, nullptr);
        int changes = 0;
        p->onSectionChanged.Add(static_cast<engine::Object*>(nullptr),
                                [&changes](Section*, Section*) { ++changes; });

        // The path reacts within this call, before a frame runs: streaming is off, and IsOnSection
        // says no although the head at 5 is inside Start.
        menu->SetMenu(over, kNaN, kNaN);
        EXPECT_FALSE(p->auto_());
        EXPECT_FALSE(p->IsOnSection(0));
        // At 200 the head is far past the chain, so a path that was not frozen would append,
        // remove and change its section.
        HeadAt(200);
        Tick(3);
        EXPECT_EQ(p->path.size(), count);
        EXPECT_EQ(p->currentSection(), current);
        EXPECT_EQ(changes, 0);

        // Any other menu switches streaming on again.
        menu->SetMenu(Menu::Start, kNaN, kNaN);
        EXPECT_TRUE(p->auto_());
        // One frame catches up with the whole jump: the chain grows until it ends at 250 or later
        // and the sections far behind go. The many sections passed count as a single change.
        Tick();
        EXPECT_GE(p->last()->endPosition().z, 250.0f);
        EXPECT_LE(p->first()->endPosition().z, 200.0f);
        EXPECT_EQ(changes, 1);

        // Both go before the next round, which makes its own menu manager and path.
        engine::Object::Destroy(p->gameObject());
        engine::Object::Destroy(menu->gameObject());
        Settle();
    }
}

TEST_F(AdvancedPathTest, AChainThatNeverReachesTheDistanceIsStoppedEachFrameAndReported) {
    GamePath* p = MakePath<GamePath>();
    // Each forced section turns a quarter right: the chain circles and never gets 50 ahead.
    p->nextSectionForced(MakeTemplate("Turn", 5, Vector3(0, 90, 0)));
    // With front removing off, the counts below come from the limit per frame alone.
    p->allowFrontRemoving = false;
    HeadAt(0);
    engine::LogCapture cap;
    Tick();
    // The limit ends a loop that would otherwise never finish, as four quarter turns of 5 lead
    // back to where they began. The next frame goes on from there and adds as many again, but the
    // message is logged once.
    EXPECT_EQ(static_cast<int>(p->path.size()), AdvancedPath::kMaxSectionsPerFrame);
    EXPECT_EQ(p->sectionNumber(), AdvancedPath::kMaxSectionsPerFrame);
    EXPECT_TRUE(cap.Contains("still does not reach the wanted distance")) << cap.Text();
    Tick();
    EXPECT_EQ(static_cast<int>(p->path.size()), 2 * AdvancedPath::kMaxSectionsPerFrame);
    EXPECT_EQ(cap.Count("still does not reach the wanted distance"), 1);
}

TEST_F(AdvancedPathTest, ATemplateThatCannotBePlacedStopsTheFrontWithoutTakingANumber) {
    GamePath* p = MakePath<GamePath>();
    // The template has a section component but no start or end tag to join it by.
    engine::GameObject* noTags = engine::GameObject::Create("NoTags");
    noTags->SetActive(false);
    noTags->AddComponent<AdvancedSection>();
    p->nextSectionForced(noTags);
    p->Add(MakeTemplate("Start", 10));
    HeadAt(0);
    engine::LogCapture cap;
    // The path may try again in each frame, but the chain and the number must stay as they were,
    // and the log must name the template.
    Tick(3);
    EXPECT_EQ(p->path.size(), 1u);
    EXPECT_EQ(p->sectionNumber(), 0);
    EXPECT_TRUE(cap.Contains("NoTags")) << cap.Text();
}

TEST_F(AdvancedPathTest, GamePathForcedSectionsWinOverTheLevelAndTheStripSeesTheCurrentSection) {
    GamePath* p = MakePath<GamePath>();
    p->Add(MakeTemplate("Middle", 10));
    p->prevSectionForced(MakeTemplate("Back", 10));
    p->nextSectionForced(MakeTemplate("Front", 10));
    HeadAt(5);
    Tick();
    EXPECT_EQ(p->first()->section->name(), "SECTION_Back");
    // The limit behind is -15. One Back section starts at -10, which is not enough, so a second
    // one starting at -20 is needed.
    EXPECT_LE(p->first()->startPosition().z, 5.0f - 20.0f);
    EXPECT_EQ(p->last()->section->name(), "SECTION_Front");
    EXPECT_EQ(GamePath::main.get(), p);
    ASSERT_NE(p->currentSection(), nullptr);
    // Sections put in before Middle shift its index, yet it must be the current one by the end of
    // the same frame.
    EXPECT_EQ(p->currentSection()->name(), "SECTION_Middle");

    engine::Object::Destroy(p->gameObject());
    // After this frame the static reference to the main path must be empty again.
    Tick();
    EXPECT_FALSE(GamePath::main);
}

TEST_F(AdvancedPathTest, BackgroundPathStreamsOnlyWhatItsManagerHandsOut) {
    BackgroundPath* p = MakePath<BackgroundPath>();
    HeadAt(0);
    Tick(2);
    EXPECT_TRUE(p->path.empty());

    engine::GameObject* scenery = MakeTemplate("Scenery", 25);
    engine::GameObject* owner = engine::GameObject::Create("BackgroundManager");
    // The hooks are static, so they are set on the class and reach the path that has been waiting
    // empty since the frames above.
    BackgroundPath::nextSectionHook.Set(owner, [scenery] { return SectionObject(scenery); });
    BackgroundPath::prevSectionHook.Set(owner, [scenery] { return SectionObject(scenery); });
    // One frame fills both directions: two sections of 25 end at 50 in front, and one starting at
    // -25 covers the 20 behind.
    Tick();
    ASSERT_FALSE(p->path.empty());
    EXPECT_GE(p->last()->endPosition().z, 50.0f);
    EXPECT_LE(p->first()->startPosition().z, -20.0f);
    EXPECT_EQ(p->last()->section->name(), "SECTION_Scenery");
}

}  // namespace
}  // namespace streamingtest
