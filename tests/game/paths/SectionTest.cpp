/*
 * Checks how a Section turns its StartTag and EndTag descendants into joint poses, and how Path3D
 * builds its chain from such sections. In the single-section tests a root stays inactive while its
 * parts are attached, activation makes the section read the tags, and a frame later the tag
 * objects are gone unless debug is set. From then on the joints live in the section's own fields,
 * which is why a copy or a path can use it without tags. The last tests hand prefabs, woken
 * sections and unusable templates to Path3D::Add.
 */
#include "PathsTestSupport.h"

#include "engine/assets/Instantiate.h"
#include "engine/assets/Prefab.h"
#include "game/paths/KillTweenOnDisable.h"
#include "game/paths/SectionObject.h"

namespace pathstest {
namespace {

class SectionTest : public PathTest {};

// Wakes a template's copy the way a scene does: activate it.
Section* Wake(engine::GameObject* root) {
    // Activation is the moment the section reads its tags, so every tag must already be attached
    // when this runs.
    root->SetActive(true);
    return root->GetComponent<Section>();
}

TEST_F(SectionTest, ReadsBothJointsFromItsTagsAndDropsTheTagsUnlessDebug) {
    struct Case {
        Shape shape;
        bool debug;
    };
    // Offset and RightTurn run in both modes, so the joints must come out the same whether or not
    // the tags are kept.
    const Case cases[] = {
        {Straight(), false}, {RightTurn(), false}, {Offset(), false}, {Offset(), true}, {RightTurn(), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shape.name + (c.debug ? " debug" : ""));
        Section* s = Wake(MakeTemplate(c.shape, c.debug));
        EXPECT_VEC_NEAR(s->startLocalPosition(), c.shape.start.position, 1e-5f);
        EXPECT_VEC_NEAR(s->endLocalPosition(), c.shape.end.position, 1e-5f);
        EXPECT_ROT_NEAR(s->startLocalRotation(), Quaternion::Euler(c.shape.start.euler));
        EXPECT_ROT_NEAR(s->endLocalRotation(), Quaternion::Euler(c.shape.end.euler));
        EXPECT_TRUE(s->hasJoints());
        // The tags are counted only after a frame has run. The joints above are read before it,
        // straight after activation.
        Tick();
        EXPECT_EQ(s->transform()->childCount(), c.debug ? 2 : 0);
        EXPECT_EQ(s->GetComponentInChildren<StartTag>(true) != nullptr, c.debug);
        EXPECT_EQ(s->GetComponentInChildren<EndTag>(true) != nullptr, c.debug);
    }
}

TEST_F(SectionTest, TagPlacedDeeperIsMeasuredFromTheRoot) {
    engine::GameObject* root = engine::GameObject::Create("Deep");
    root->SetActive(false);
    auto* section = root->AddComponent<Section>();
    engine::GameObject* holder = AddChild(root, "Holder", {{0, 0, 5}, {0, 90, 0}});
    // The scale stretches the tag's offset from 3 to 6 but must leave the joint's rotation
    // untouched.
    holder->transform()->localScale({2, 2, 2});
    AddTag<EndTag>(holder, "End", {{0, 0, 3}, {0, 0, 90}});
    AddTag<StartTag>(root, "Start", {{0, 0, 0}, {0, 0, 0}});
    Wake(root);

    // (0,0,5) + R(y 90) * (2 * (0,0,3)) = (6,0,5).
    EXPECT_VEC_NEAR(section->endPos, Vector3(6, 0, 5), 1e-4f);
    // The holder's turn comes first and the tag's own second. Rotations do not commute, so the
    // swapped product would be a different pose.
    EXPECT_ROT_NEAR(section->endRot, Quaternion::Euler(0, 90, 0) * Quaternion::Euler(0, 0, 90));
}

TEST_F(SectionTest, MissingTagsAreReportedAndTheSectionHasNoJoints) {
    // The capture has to exist before Wake, because the missing tags are reported during
    // activation.
    engine::LogCapture cap;
    engine::GameObject* root = engine::GameObject::Create("Bare");
    root->SetActive(false);
    auto* section = root->AddComponent<Section>();
    Wake(root);
    EXPECT_TRUE(cap.Contains("PATHS: [Bare] Section: no StartTag among its descendants")) << cap.Text();
    EXPECT_TRUE(cap.Contains("PATHS: [Bare] Section: no EndTag among its descendants")) << cap.Text();
    EXPECT_FALSE(section->hasJoints());
}

TEST_F(SectionTest, StartTagOnTheRootItselfIsTheRootPoseAndTheSectionSurvives) {
    engine::GameObject* root = engine::GameObject::Create("SelfTagged");
    root->SetActive(false);
    auto* section = root->AddComponent<Section>();
    root->AddComponent<StartTag>();
    AddTag<EndTag>(root, "End", {{0, 0, 4}, {0, 0, 0}});
    Wake(root);
    Tick();
    engine::Ref<Section> ref(section);
    // The start tag sits on the section's own object, so destroying the tag's whole object would
    // take the section with it. The assert ends the test before the reads below touch a dead
    // section.
    ASSERT_TRUE(ref.IsAlive());
    EXPECT_VEC_NEAR(section->startPos, Vector3::zero, 1e-6f);
    EXPECT_ROT_NEAR(section->startRot, Quaternion::identity);
    // On the root only the tag component goes, while the End child disappears as an object.
    EXPECT_EQ(root->GetComponent<StartTag>(), nullptr);
    EXPECT_EQ(root->transform()->childCount(), 0);
}

TEST_F(SectionTest, CopyOfASectionThatReadItsTagsKeepsItsJoints) {
    const Shape shape = Offset("Woken");
    Section* original = Wake(MakeTemplate(shape));
    Tick();  // its tags are gone now
    ASSERT_EQ(original->transform()->childCount(), 0);

    engine::LogCapture cap;
    Section* copy = engine::Instantiate(original);
    ASSERT_NE(copy, nullptr);
    // The copy has no tags to find either. Silence in the log shows that it used the joints it
    // carried over and did not look for tags again.
    EXPECT_EQ(cap.Count("PATHS:"), 0) << cap.Text();
    EXPECT_TRUE(copy->hasJoints());
    EXPECT_VEC_NEAR(copy->startPos, shape.start.position, 1e-5f);
    EXPECT_VEC_NEAR(copy->endPos, shape.end.position, 1e-5f);
    EXPECT_ROT_NEAR(copy->endRot, Quaternion::Euler(shape.end.euler));

    // Such a section is a usable template too.
    Path3D* path = MakePath();
    // Adding the same object twice gives the path an inner joint to compare, and shows that a
    // template is not used up by being added.
    ASSERT_NE(path->Add(original->gameObject()), nullptr);
    ASSERT_NE(path->Add(original->gameObject()), nullptr);
    Settle();
    ExpectJointToJoint(*path);
}

TEST_F(SectionTest, PrefabTemplateIsBuiltNamedAndPlaced) {
    auto prefab = engine::Prefab::Parse(R"({
        "name": "Ramp",
        "components": [ { "type": "Section" } ],
        "children": [
            { "name": "Start", "components": [ { "type": "StartTag" } ] },
            { "name": "End", "transform": { "position": [0, 2, 12], "euler": [-10, 0, 0] },
              "components": [ { "type": "EndTag" } ] }
        ]
    })",
                                        "sections/ramp.json");
    ASSERT_NE(prefab, nullptr);
    // The name is taken from the prefab's root object, "Ramp", and not from the file name "ramp".
    const SectionObject ramp(engine::Asset<engine::Prefab>("sections/ramp.json", prefab));
    EXPECT_EQ(ramp.name(), "Ramp");

    Path3D* path = MakePath();
    Section* a = path->Add(ramp);
    Section* b = path->Add(ramp);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    // The path names the copy it places by putting SECTION_ in front of the template's name.
    EXPECT_EQ(a->name(), "SECTION_Ramp");
    EXPECT_VEC_NEAR(a->endPos, Vector3(0, 2, 12), 1e-5f);
    EXPECT_ROT_NEAR(a->endRot, Quaternion::Euler(-10, 0, 0));
    EXPECT_NE(a->GetComponent<KillTweenOnDisable>(), nullptr);
    Settle();
    ExpectJointToJoint(*path);
    EXPECT_EQ(a->transform()->childCount(), 0);
}

TEST_F(SectionTest, TemplatesThatCannotBePlacedAreRefusedWithoutTakingAnId) {
    engine::GameObject* noSection = engine::GameObject::Create("NoSection");
    noSection->SetActive(false);
    AddTag<StartTag>(noSection, "Start", {});
    AddTag<EndTag>(noSection, "End", {{0, 0, 10}, {}});

    engine::GameObject* noTags = engine::GameObject::Create("NoTags");
    noTags->SetActive(false);
    noTags->AddComponent<Section>();

    Path3D* path = MakePath();
    // The two templates fail for opposite reasons, tags without a Section and a Section without
    // tags, yet both are refused with the same message.
    for (engine::GameObject* bad : {noSection, noTags}) {
        SCOPED_TRACE(bad->name());
        engine::LogCapture cap;
        // IDseter is shared by all paths and earlier tests may have moved it, so it is compared
        // with its value just before the call and not with a constant.
        const int nextId = Path3D::IDseter;
        EXPECT_EQ(path->Add(bad), nullptr);
        EXPECT_TRUE(cap.Contains("Path3D.Insert: template \"" + bad->name() + "\" has no Section"))
            << cap.Text();
        EXPECT_TRUE(path->path.empty());
        EXPECT_EQ(Path3D::IDseter, nextId);
        // A copy made before the refusal must not stay behind under the path, so the children are
        // counted after a frame.
        Tick();
        EXPECT_EQ(path->transform()->childCount(), 0);
    }
    EXPECT_EQ(path->Add(nullptr), nullptr);
}

}  // namespace
}  // namespace pathstest
