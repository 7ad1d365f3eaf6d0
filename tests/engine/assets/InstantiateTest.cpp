// Copies of live hierarchies: remapping, shared assets, lifecycle order and re-entrancy.

#include "AssetsFixture.h"

#include "engine/assets/Instantiate.h"
#include "engine/core/Transform.h"

namespace assets_test {
namespace {

// Copies live hierarchies with Instantiate and compares the copy with its original. One fixture
// builds a tree whose references point inside it, outside it and at a destroyed object, to show
// which of them are redirected to the copy. The other builds a tree of Recorder components, whose
// shared static log shows the order of Awake and OnEnable. That log has to be cleared after the
// originals are set up and before the copy is made, or the entries of both would mix. The
// remaining tests cover null originals and an Awake that itself instantiates.
GameObject* MakeChild(const char* name, GameObject* parent) {
    GameObject* go = GameObject::Create(name);
    go->transform()->SetParent(parent->transform(), false);
    return go;
}

// The originals stay reachable through these members, so a test can tell a reference that moved to
// the copy from one that still names the original.
class InstantiateRemap : public AssetsFixture {
protected:
    // Root (AllKinds) / Child (Other, Door) / Grandchild, and an Outside object (Other).
    void SetUp() override {
        root = GameObject::Create("Root");
        root->tag("Player");
        root->layer(4);
        root->transform()->position({5, 0, 0});
        child = MakeChild("Child", root);
        // With Root at (5, 0, 0) this puts Child at world (5, 1, 0), which differs from its local
        // position; the placement tests rely on the two being distinguishable.
        child->transform()->localPosition({0, 1, 0});
        grandchild = MakeChild("Grandchild", child);
        grandchild->SetActive(false);
        outside = GameObject::Create("Outside");
        other = child->AddComponent<Other>();
        other->value = 3;
        other->enabled(false);
        child->AddComponent<Door>();
        outsideOther = outside->AddComponent<Other>();
        GameObject* gone = GameObject::Create("Gone");

        k = root->AddComponent<AllKinds>();
        k->count = 9;
        k->label = "copied";
        k->curve = AnimationCurve::Linear(0, 0, 1, 4);
        k->target = child;
        k->other = other;
        k->anchor = grandchild->transform();
        // In order: inside the tree, soon destroyed, outside the tree. gone must still be alive
        // here, so that the middle entry is a reference that went dead and not one that began as
        // null.
        k->targets = {Ref<GameObject>(child), Ref<GameObject>(gone), Ref<GameObject>(outside)};
        k->others = {Ref<Other>(other), Ref<Other>(outsideOther)};
        k->material = Assets::Load<Material>("materials/red.json");
        k->mesh = Assets::Load<Mesh>("builtin:sphere");
        k->tuning.target = outside;
        // The first record keeps its defaults and only the second gets a target, so remapping has
        // to reach a field of a record inside a vector.
        k->tunings = {Tuning{}, Tuning{}};
        k->tunings[1].target = grandchild;
        k->onHit.Add(child, "Door", "Open");
        k->onHit.Add(outside, "", "Open");
        // Set to a non-zero value so that a copy starting again at 0 can be told from one that
        // took the value over.
        k->runtimeHits = 5;
        Object::DestroyImmediate(gone);  // the second entry now names nothing
    }

    GameObject* root = nullptr;
    GameObject* child = nullptr;
    GameObject* grandchild = nullptr;
    GameObject* outside = nullptr;
    Other* other = nullptr;
    Other* outsideOther = nullptr;
    AllKinds* k = nullptr;
};

TEST_F(InstantiateRemap, InsideReferencesFollowTheCopyOutsideOnesStay) {
    GameObject* copy = Instantiate(root);
    ASSERT_NE(copy, nullptr);
    ASSERT_NE(copy, root);
    // Only the root of the copy gets the "(Clone)" suffix. Children keep their names, which is why
    // the path lookups below work on the copy.
    EXPECT_EQ(copy->name(), "Root(Clone)");
    EXPECT_EQ(copy->tag(), "Player");
    EXPECT_EQ(copy->layer(), 4);
    EXPECT_EQ(copy->transform()->position(), (Vector3{5, 0, 0}));
    GameObject* copyChild = copy->transform()->Find("Child")->gameObject();
    GameObject* copyGrandchild = copy->transform()->Find("Child/Grandchild")->gameObject();
    EXPECT_EQ(copyChild->name(), "Child");
    EXPECT_EQ(copyChild->transform()->localPosition(), (Vector3{0, 1, 0}));
    EXPECT_FALSE(copyGrandchild->activeSelf());

    auto* c = copy->GetComponent<AllKinds>();
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->count, 9);
    EXPECT_EQ(c->label, "copied");
    // The line runs from 0 at time 0 to 4 at time 1, so halfway it gives 2.
    EXPECT_FLOAT_EQ(c->curve.Evaluate(0.5f), 2.0f);
    // Unlike count, which arrives as 9, the original's 5 is not carried over.
    EXPECT_EQ(c->runtimeHits, 0);

    // Object is the common base of game objects, components and transforms, so one table can
    // compare references of all three kinds by address.
    struct Case {
        const char* what;
        Object* got;
        Object* expected;
    };
    const Case cases[] = {
        {"object inside", c->target.get(), copyChild},
        {"component on a child", c->other.get(), copyChild->GetComponent<Other>()},
        {"transform on a grandchild", c->anchor.get(), copyGrandchild->transform()},
        {"vector entry inside", c->targets[0].get(), copyChild},
        {"vector entry that names nothing", c->targets[1].get(), nullptr},
        {"vector entry outside", c->targets[2].get(), outside},
        {"component vector inside", c->others[0].get(), copyChild->GetComponent<Other>()},
        {"component vector outside", c->others[1].get(), outsideOther},
        {"record field outside", c->tuning.target.get(), outside},
        {"record in a vector, inside", c->tunings[1].target.get(), copyGrandchild},
        {"hook target inside", c->onHit.calls[0].target.get(), copyChild},
        {"hook target outside", c->onHit.calls[1].target.get(), outside},
    };
    ASSERT_EQ(c->targets.size(), 3u);
    ASSERT_EQ(c->others.size(), 2u);
    ASSERT_EQ(c->tunings.size(), 2u);
    ASSERT_EQ(c->onHit.calls.size(), 2u);
    for (const Case& t : cases) {
        EXPECT_EQ(t.got, t.expected) << t.what;
    }
    EXPECT_NE(c->other.get(), other);

    // Assets are shared, not copied.
    EXPECT_EQ(c->material.shared(), k->material.shared());
    EXPECT_EQ(c->mesh.shared(), k->mesh.shared());
    // The path has to travel with the shared asset, because the writer stores an asset reference
    // as its path.
    EXPECT_EQ(c->material.path(), "materials/red.json");

    // Component state travels too.
    Other* copyOther = copyChild->GetComponent<Other>();
    EXPECT_EQ(copyOther->value, 3);
    EXPECT_FALSE(copyOther->enabled());

    // The copied hook calls the copy's door, not the original's.
    c->onHit.Invoke();
    EXPECT_EQ(copyChild->GetComponent<Door>()->calls, (std::vector<std::string>{"Open"}));
    EXPECT_TRUE(child->GetComponent<Door>()->calls.empty());
}

TEST_F(InstantiateRemap, ComponentOriginalGivesTheMatchingComponentOfTheCopy) {
    // Passing a component copies its whole game object, here Child with everything below it, and
    // returns the component in the copy that corresponds to the one passed.
    Other* copy = Instantiate(other);
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, other);
    EXPECT_EQ(copy->value, 3);
    EXPECT_EQ(copy->gameObject()->name(), "Child(Clone)");
    // The original sits under Root, but without a parent argument the copy becomes a root itself.
    // Its position is then Root's (5, 0, 0) plus the local (0, 1, 0).
    EXPECT_EQ(copy->gameObject()->transform()->parent(), nullptr);
    // A child copied on its own starts at its original's world pose.
    EXPECT_EQ(copy->transform()->position(), (Vector3{5, 1, 0}));

    Transform* t = Instantiate(grandchild->transform());
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->gameObject()->name(), "Grandchild(Clone)");
    EXPECT_FALSE(t->gameObject()->activeSelf());
}

TEST_F(InstantiateRemap, ParentAndPoseOverloadsPlaceTheCopy) {
    GameObject* holder = GameObject::Create("Holder");
    // Placed away from the origin, so that a local pose and a world pose give different numbers
    // under it.
    holder->transform()->position({0, 0, 10});
    GameObject* under = Instantiate(child, holder->transform());
    ASSERT_NE(under, nullptr);
    EXPECT_EQ(under->transform()->parent(), holder->transform());
    // With only a parent given, the local pose is kept and the world pose changes: the copy ends
    // up at (0, 1, 10), not at Child's old (5, 1, 0).
    EXPECT_EQ(under->transform()->localPosition(), (Vector3{0, 1, 0}));

    const Quaternion turn = Quaternion::Euler(0, 90, 0);
    GameObject* placed = Instantiate(root, Vector3{1, 2, 3}, turn, holder->transform());
    ASSERT_NE(placed, nullptr);
    EXPECT_EQ(placed->transform()->parent(), holder->transform());
    // An explicit pose is in world space even when a parent is given. Under Holder at z = 10 the
    // copy's local position must therefore be (1, 2, -7).
    EXPECT_EQ(placed->transform()->position(), (Vector3{1, 2, 3}));
    EXPECT_EQ(placed->transform()->rotation(), turn);
}

TEST_F(InstantiateRemap, UnregisteredComponentsAreReportedAndLeftOut) {
    // Declared inside the test and never registered, so Instantiate has no description to copy it
    // by. The rest of the object must still be copied.
    struct Unlisted : GameBehaviour {};
    root->AddComponent<Unlisted>();
    LogCapture cap;
    GameObject* copy = Instantiate(root);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetComponent<Unlisted>(), nullptr);
    EXPECT_NE(copy->GetComponent<AllKinds>(), nullptr);
    EXPECT_EQ(cap.Count("is not a registered component; not copied"), 1) << cap.Text();
}

TEST_F(AssetsFixture, NullOriginalIsLoggedNotFatal) {
    LogCapture cap;
    // The casts pick the overload, since a bare nullptr has no object type to deduce. Each of the
    // three calls must log exactly once and return null.
    EXPECT_EQ(Instantiate(static_cast<GameObject*>(nullptr)), nullptr);
    EXPECT_EQ(Instantiate(static_cast<Other*>(nullptr)), nullptr);
    EXPECT_EQ(Instantiate(Asset<Prefab>()), nullptr);
    EXPECT_EQ(cap.Count("ASSETS: Instantiate"), 3) << cap.Text();
}

// A: Recorder (peer = B) / B: Recorder / C (inactive): Recorder.
class InstantiateLifecycle : public AssetsFixture {
protected:
    void SetUp() override {
        a = GameObject::Create("A");
        b = MakeChild("B", a);
        c = MakeChild("C", a);
        c->SetActive(false);
        a->AddComponent<Recorder>()->peer = b;
        b->AddComponent<Recorder>();
        c->AddComponent<Recorder>();
        // Has to come last: Recorders added to active objects may already have written to the
        // shared log.
        Recorder::log.clear();
    }
    GameObject* a = nullptr;
    GameObject* b = nullptr;
    GameObject* c = nullptr;
};

TEST_F(InstantiateLifecycle, AwakeRunsOnTheFinishedCopyInHierarchyOrder) {
    GameObject* copy = Instantiate(a);
    ASSERT_NE(copy, nullptr);
    // Each object finishes Awake and OnEnable before the next one starts, parent before child. C
    // is missing because it was copied as inactive.
    EXPECT_EQ(Recorder::log,
              (std::vector<std::string>{"A(Clone):Awake", "A(Clone):OnEnable", "B:Awake", "B:OnEnable"}));
    // Awake already saw the peer remapped to the copy's own B.
    auto* rec = copy->GetComponent<Recorder>();
    EXPECT_TRUE(rec->peerWasSibling);
    EXPECT_EQ(rec->peer.get(), copy->transform()->Find("B")->gameObject());

    // The inactive child wakes when it is activated.
    Recorder::log.clear();
    copy->transform()->Find("C")->gameObject()->SetActive(true);
    EXPECT_EQ(Recorder::log, (std::vector<std::string>{"C:Awake", "C:OnEnable"}));
}

TEST_F(InstantiateLifecycle, InactiveOriginalGivesAnInactiveCopyThatWakesOnActivation) {
    // This can write to the log too, so the log is cleared again before copying.
    a->SetActive(false);
    Recorder::log.clear();
    GameObject* copy = Instantiate(a);
    ASSERT_NE(copy, nullptr);
    EXPECT_FALSE(copy->activeSelf());
    EXPECT_TRUE(Recorder::log.empty());
    EXPECT_FALSE(copy->GetComponent<Recorder>()->awoken());
    // Activating the root wakes A and B only; C has its own inactive flag, which the copy kept.
    copy->SetActive(true);
    EXPECT_EQ(Recorder::log,
              (std::vector<std::string>{"A(Clone):Awake", "A(Clone):OnEnable", "B:Awake", "B:OnEnable"}));
}

TEST_F(AssetsFixture, AwakeThatInstantiatesRunsOnceForEveryObject) {
    Asset<Prefab> spawner = Assets::Load<Prefab>("prefabs/spawner.json");
    ASSERT_TRUE(spawner);
    GameObject* made = Instantiate(spawner);
    ASSERT_NE(made, nullptr);
    // The spark is created inside the spawner's Awake, so its own pair of entries falls between
    // the spawner's Awake and OnEnable. It ends up as a child of the spawner, yet the walk that
    // goes on to Tail must not wake it a second time.
    EXPECT_EQ(Recorder::log,
              (std::vector<std::string>{"Spawner(Clone):Awake", "Spark(Clone):Awake", "Spark(Clone):OnEnable",
                                        "Spawner(Clone):OnEnable", "Tail:Awake", "Tail:OnEnable"}));
    EXPECT_TRUE(made->transform()->Find("Tail")->GetComponent<Recorder>()->peerWasSibling);
    ASSERT_NE(made->transform()->Find("Spark(Clone)"), nullptr);

    // Copying the live spawner copies its spark, and the copy's Awake spawns one more.
    Recorder::log.clear();
    GameObject* copy = Instantiate(made);
    ASSERT_NE(copy, nullptr);
    int sparks = 0;
    for (Transform* t : copy->transform()->children())
        if (t->gameObject()->name() == "Spark(Clone)") ++sparks;
    // One spark came with the copied children and the other was made by the Awake of the copy.
    EXPECT_EQ(sparks, 2);
    int awakes = 0;
    for (const std::string& line : Recorder::log)
        if (line.ends_with(":Awake")) ++awakes;
    EXPECT_EQ(awakes, 4) << ::testing::PrintToString(
        Recorder::log);  // copy root, copied spark, new spark, tail
    // A total of four would also result if one Recorder woke twice and another never did; this
    // loop rules out the second half of that.
    for (const auto* r : copy->GetComponentsInChildren<Recorder>(true))
        EXPECT_TRUE(r->awoken());
}

}  // namespace
}  // namespace assets_test
