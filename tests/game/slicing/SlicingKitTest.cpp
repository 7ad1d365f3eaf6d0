/*
 * Steps a small scene to check how a cut request travels from a sliceable object to its outcome.
 * An accepted request raises the attempt callbacks inside the Slice call and leaves a worker on
 * the object; the result arrives on a later step or when the object is destroyed. The tests
 * therefore assert some things right after Slice and others after stepping, and that order
 * matters. Later tests reach Slice indirectly, through a moving trigger blade or a component that
 * works through a row of planes.
 */
#include "KitTestSupport.h"

#include "engine/assets/MethodRegistry.h"
#include "engine/core/Time.h"
#include "engine/physics/ConvexHullCollider.h"
#include "engine/physics/Physics.h"
#include "game/common/Menu.h"
#include "game/flow/managers/MenuManager.h"
#include "game/paper/flight/FlightController.h"
#include "game/slicing/PaperBlade.h"
#include "game/slicing/PreSlice.h"

#include <algorithm>
#include <cmath>

namespace kittest {
namespace {

/// Counts the calls a hook makes on it.
class HookCounter : public engine::GameBehaviour {
    PC_COMPONENT(HookCounter)
public:
    // Both hooks of the missed-cut test feed this one counter, so its value shows how far a
    // request has got: 1 after the attempt, 2 after the result.
    int calls = 0;
    void Count() { ++calls; }
    void Reflect(engine::Visitor&) {}
};
// The hooks name their target by the strings "HookCounter" and "Count", so both registrations have
// to match the names the tests pass.
PC_REGISTER_COMPONENT(HookCounter)
PC_REGISTER_METHOD(HookCounter, "Count", &HookCounter::Count)

/// Counts a sliceable's callbacks; unsubscribes when it goes (a cut still pending when the scene
/// ends is answered then).
struct Listener {
    // Rises for accepted requests alone; a refused one raises no attempt callback, which is how
    // the tests tell the two apart.
    int tries = 0;
    std::vector<SliceResult> done;
    // Held as references because a successful cut destroys the sliceable while the listener is
    // still alive; the destructor skips those that have gone.
    std::vector<engine::Ref<Sliceable>> attached;
    void Attach(Sliceable* s) {
        // The listener's address is both the subscription key and what the lambdas capture, so a
        // Listener must not be copied or moved after attaching: the callbacks would still write to
        // the old one.
        s->onSliceTry.Add(this, [this] { ++tries; });
        s->onSliced.Add(this, [this](const SliceResult& r) { done.push_back(r); });
        attached.emplace_back(s);
    }
    ~Listener() {
        for (const auto& ref : attached)
            if (Sliceable* s = ref.get()) {
                s->onSliceTry.RemoveAll(this);
                s->onSliced.RemoveAll(this);
            }
    }
};

TEST_F(KitTest, AnAcceptedCutMakesTwoPiecesWithBodiesHullsAndCapsAndCallsBackOnce) {
    Sliceable* cube = MakeCube("Box");
    auto* body = cube->gameObject()->AddComponent<engine::Rigidbody>();
    // Without gravity the velocities set below should still hold after the cut, so they can be
    // compared with those of the pieces.
    body->useGravity(false);
    body->mass(2.0f);
    body->velocity({1, 0, 0});
    body->angularVelocity({0, 0.5f, 0});
    // Turns false once the object is destroyed, which a raw pointer could not show.
    engine::Ref<GameObject> original(cube->gameObject());
    Listener listener;
    listener.Attach(cube);
    int callbacks = 0;
    SliceResult got;
    // The cube spans y -0.5 to 0.5, so a plane at 0.25 leaves a quarter above and three quarters
    // below. Unequal parts make a mix-up of the two sides show in the masses.
    cube->Slice(Plane(Vector3::up, Vector3(0, 0.25f, 0)), 0, [&](const SliceResult& r) {
        ++callbacks;
        got = r;
    });
    EXPECT_NE(cube->GetComponent<SliceWorker>(), nullptr)
        << "a worker sits on the object while the cut is pending";
    // The result must not arrive inside the Slice call; callers may rely on the request returning
    // first.
    EXPECT_EQ(callbacks, 0);
    Step(1);
    ASSERT_EQ(callbacks, 1);
    ASSERT_EQ(listener.done.size(), 1u);
    EXPECT_EQ(listener.tries, 1);
    ASSERT_TRUE(got.sliced);
    EXPECT_FALSE(original) << "the object that was cut goes at the end of the frame";
    Step(3);
    EXPECT_EQ(callbacks, 1) << "exactly one callback per accepted request";

    GameObject* pos = got.positive.get();
    GameObject* neg = got.negative.get();
    ASSERT_TRUE(pos && neg);
    EXPECT_EQ(pos->name(), "Box_sliced");
    EXPECT_EQ(neg->name(), "Box_sliced");
    // The cube moved 2 cm (and turned a hair) in the physics step before the cut.
    EXPECT_VEC_NEAR(got.cutPosition, Vector3(0.02f, 0.25f, 0), 1e-3f);
    EXPECT_NEAR(got.cutSize, 1.0f, 0.02f);
    // In the order of the loop below, positive side first: 2.0 * 0.25 = 0.5 and 2.0 * 0.75 = 1.5.
    const float masses[] = {2.0f * 0.25f, 2.0f * 0.75f};
    int i = 0;
    for (GameObject* piece : {pos, neg}) {
        SCOPED_TRACE(i);
        EXPECT_NE(piece->GetComponent<Sliceable>(), nullptr);
        EXPECT_EQ(piece->GetComponent<SliceWorker>(), nullptr);
        EXPECT_EQ(piece->GetComponent<engine::BoxCollider>(), nullptr);
        auto* hull = piece->GetComponent<engine::ConvexHullCollider>();
        ASSERT_NE(hull, nullptr);
        EXPECT_GE(hull->points().size(), 4u);
        EXPECT_LE(hull->points().size(), static_cast<size_t>(SlicingKit::kPieceHullPoints));
        auto* rb = piece->GetComponent<engine::Rigidbody>();
        ASSERT_NE(rb, nullptr);
        EXPECT_EQ(rb, (i == 0 ? got.positiveBody : got.negativeBody).get());
        EXPECT_NEAR(rb->mass(), masses[i], 1e-4f) << "mass shared by volume";
        auto* renderer = piece->GetComponent<engine::MeshRenderer>();
        // One material per sub-mesh: slot 0 for the old surface, slot 1 for the cap, matching the
        // two sub-meshes checked below.
        ASSERT_EQ(renderer->sharedMaterials().size(), 2u);
        EXPECT_EQ(renderer->sharedMaterials()[1].get(), capMaterial.get()) << "caps in the cut-face material";
        const engine::Mesh* mesh = piece->GetComponent<engine::MeshFilter>()->sharedMesh().get();
        ASSERT_EQ(mesh->subMeshCount(), 2);
        const std::vector<int>& cap = mesh->GetTriangles(1);
        float area = 0.0f;
        // Adds up half the cross product's length per triangle. Lengths are never negative, so
        // overlapping cap triangles push the sum above 1 and a hole pulls it below.
        for (size_t k = 0; k + 2 < cap.size(); k += 3) {
            const Vector3 a = mesh->vertices()[cap[k]], b = mesh->vertices()[cap[k + 1]],
                          c = mesh->vertices()[cap[k + 2]];
            area += Vector3::Cross(b - a, c - a).magnitude() * 0.5f;
        }
        EXPECT_NEAR(area, 1.0f, 1e-4f) << "the cap closes the unit square cross-section";
        ++i;
    }
    // Both move on as the object did (gravity off, no drag), and the halves sit apart.
    EXPECT_NEAR(got.positiveBody->velocity().x, 1.0f, 0.01f);
    EXPECT_NEAR(got.negativeBody->angularVelocity().y, 0.5f, 0.05f);
    // The upper part is centred near y = 0.375 and the lower near -0.125, on either side of the
    // plane at 0.25.
    EXPECT_GT(got.positiveBody->worldCenterOfMass().y, 0.25f);
    EXPECT_LT(got.negativeBody->worldCenterOfMass().y, 0.25f);
}

TEST_F(KitTest, AMissedCutStillRaisesTheAttemptCallbacksAndReportsNoCut) {
    Sliceable* cube = MakeCube("Box");
    GameObject* counterObject = GameObject::Create("Counter");
    auto* counter = counterObject->AddComponent<HookCounter>();
    cube->onSlicedTryEvent.Add(counterObject, "HookCounter", "Count");
    cube->onSlicedEvent.Add(counterObject, "HookCounter", "Count");
    Listener listener;
    listener.Attach(cube);
    // No callback is passed; the outcome is seen through the listener and the hooks.
    cube->Slice(MissingPlane(), 0, {});
    EXPECT_EQ(listener.tries, 1);
    EXPECT_EQ(counter->calls, 1) << "onSlicedTryEvent fired at once";
    Step(2);
    ASSERT_EQ(listener.done.size(), 1u);
    EXPECT_FALSE(listener.done[0].sliced);
    EXPECT_FALSE(listener.done[0].positive);
    EXPECT_EQ(counter->calls, 2) << "onSlicedEvent fired when the kit was done";
    EXPECT_EQ(ObjectsNamed("Box").size(), 1u) << "a missed cut leaves the object as it is";
    EXPECT_EQ(cube->GetComponent<SliceWorker>(), nullptr);
}

struct FilterCase {
    const char* what;
    int firstId, secondId;
    float gap;  // seconds between the two requests
    // How many of the two requests should get through.
    int accepted;
};

// The table fixes the rules: id 0 is anonymous and has to wait out a delay lying between 0.5 and
// 1.5 s, even after a request with an id. A repeated non-zero id is refused even after 2 s, while
// a different one passes after 0.1 s.
TEST_F(KitTest, TheDelayAndIdFilterDecideWhichRequestsAreAccepted) {
    const FilterCase cases[] = {
        {"anonymous 0.5 s apart", 0, 0, 0.5f, 1},          {"anonymous 1.5 s apart", 0, 0, 1.5f, 2},
        {"same id after the delay", 5, 5, 2.0f, 1},        {"another id at once", 5, 6, 0.1f, 2},
        {"anonymous after an id, at once", 5, 0, 0.1f, 1},
    };
    for (const FilterCase& c : cases) {
        SCOPED_TRACE(c.what);
        // A new cube per case, since the filter remembers the last request on the sliceable
        // itself.
        Sliceable* cube = MakeCube(std::string("Box ") + c.what);
        Listener listener;
        listener.Attach(cube);
        cube->Slice(MissingPlane(), c.firstId, {});
        // Turns the gap into whole frames, 0.5 s into 30 and 0.1 s into 6; rounding keeps a
        // quotient just under a whole number from losing a frame.
        Tick(static_cast<int>(std::lround(c.gap / (1.0f / 60.0f))), 1.0f / 60.0f);
        cube->Slice(MissingPlane(), c.secondId, {});
        Step(2);
        EXPECT_EQ(listener.tries, c.accepted);
        EXPECT_EQ(static_cast<int>(listener.done.size()), c.accepted);
        engine::Object::Destroy(cube->gameObject());
        Step(1);
    }
}

TEST_F(KitTest, ARequestWhileACutIsPendingIsIgnoredAndADisabledSliceableTakesNone) {
    Sliceable* cube = MakeCube("Box");
    Listener listener;
    listener.Attach(cube);
    cube->Slice(MissingPlane(), 1, {});
    // A different id would pass the filter, so what refuses this request is the cut still pending.
    // Id 3 below isolates the disabled state in the same way.
    cube->Slice(MissingPlane(), 2, {});
    EXPECT_EQ(listener.tries, 1);
    Step(1);
    cube->enabled(false);
    cube->Slice(MissingPlane(), 3, {});
    Step(1);
    EXPECT_EQ(listener.tries, 1);
    EXPECT_EQ(listener.done.size(), 1u);
}

TEST_F(KitTest, APieceInheritsTheFilterSoItIsNotCutAgainAtOnce) {
    Sliceable* cube = MakeCube("Box");
    SliceResult got;
    float cubeSliceTime = -1;  // read in the callback: the cut object is gone after the frame
    cube->Slice(Plane(Vector3::up, Vector3::zero), 0, [&](const SliceResult& r) {
        got = r;
        cubeSliceTime = cube->_lastSliceTime;
    });
    Step(1);
    ASSERT_TRUE(got.sliced);
    auto* piece = got.positive->GetComponent<Sliceable>();
    ASSERT_NE(piece, nullptr);
    // The piece takes over the time of the cut that made it, so its delay runs from that moment
    // and not from zero.
    EXPECT_FLOAT_EQ(piece->_lastSliceTime, cubeSliceTime);
    Listener listener;
    listener.Attach(piece);
    piece->Slice(Plane(Vector3::right, Vector3::zero), 0, {});
    EXPECT_EQ(listener.tries, 0) << "a fresh piece inside the blade is not cut again";
    Tick(70);
    piece->Slice(Plane(Vector3::right, Vector3::zero), 0, {});
    EXPECT_EQ(listener.tries, 1) << "after the delay the piece can be cut";
}

TEST_F(KitTest, TheObjectGoingAwayBeforeItsTurnStillAnswersTheRequest) {
    Sliceable* cube = MakeCube("Box");
    int callbacks = 0;
    // Starts true so that the false expected below can come from nothing but the callback.
    bool sliced = true;
    cube->Slice(Plane(Vector3::up, Vector3::zero), 0, [&](const SliceResult& r) {
        ++callbacks;
        sliced = r.sliced;
    });
    // No step has run, so the worker has not had its turn; the answer has to come from within the
    // destruction itself.
    engine::Object::DestroyImmediate(cube->gameObject());
    EXPECT_EQ(callbacks, 1);
    EXPECT_FALSE(sliced);
}

/// A blade: a body (no gravity) carrying a child with the trigger box and the PaperBlade, as on
/// the head.
engine::Rigidbody* MakeBlade(const Vector3& position, const Vector3& velocity) {
    // The body sits on the parent and the trigger on the child, so the blade moves with the head
    // and reports overlaps without pushing what it meets.
    GameObject* head = GameObject::Create("Head");
    head->transform()->position(position);
    auto* rb = head->AddComponent<engine::Rigidbody>();
    rb->useGravity(false);
    rb->velocity(velocity);
    GameObject* blade = GameObject::Create("Blade");
    blade->transform()->SetParent(head->transform(), false);
    auto* box = blade->AddComponent<engine::BoxCollider>();
    box->isTrigger(true);
    box->size({0.5f, 0.02f, 0.1f});
    blade->AddComponent<PaperBlade>();
    return rb;
}

TEST_F(KitTest, TheBladeCutsAThinSliceableAtTheStripsTopSpeedAndCutsEachObjectOnce) {
    const float topSpeed = FlightTuning{}.maxVelocity;
    // Keeps the test meaningful: at 10 units per second a 0.02 s physics step moves the blade 0.2,
    // more than its depth of 0.1 plus the slab's 0.02, so checking overlap at the end of steps
    // could miss the slab.
    ASSERT_GT(topSpeed, 10.0f);
    // A 2 cm slab across the blade's path, its centre a little above the blade's plane.
    Sliceable* slab = MakeCube("Slab", {0, 0.1f, 3.0f}, {1.0f, 1.0f, 0.02f});
    Listener listener;
    listener.Attach(slab);
    MakeBlade({0, 0, 0}, {0, 0, topSpeed});
    Step(30);
    EXPECT_EQ(listener.tries, 1) << "met at top speed, the thin slab is still cut";
    ASSERT_EQ(listener.done.size(), 1u);
    EXPECT_TRUE(listener.done[0].sliced);
    Step(30);
    // One cut leaves two pieces; any further cut would raise the count.
    EXPECT_EQ(ObjectsNamed("Slab").size(), 2u) << "its two pieces are not cut again by the blade";
}

TEST_F(KitTest, TheBladeCutsAlongItsUpThroughTheBoxCentre) {
    // The cube's centre is at y = 0.2 and the blade's at 0, so the zeros expected below show that
    // the cut follows the blade and not the middle of the cube.
    Sliceable* cube = MakeCube("Box", {0, 0.2f, 2.0f});
    Listener listener;
    listener.Attach(cube);
    MakeBlade({0, 0, 0}, {0, 0, 5});
    Step(40);
    ASSERT_EQ(listener.done.size(), 1u);
    const SliceResult& r = listener.done[0];
    ASSERT_TRUE(r.sliced);
    EXPECT_VEC_NEAR(r.plane.normal(), Vector3::up, 1e-5f);
    EXPECT_NEAR(r.plane.distance(), 0.0f, 1e-4f);
    EXPECT_NEAR(r.cutPosition.y, 0.0f, 1e-4f);
}

struct MenuCase {
    Menu menu;
    // Seconds spent in the menu before the blade is asked.
    float since;
    bool cuts;
};

TEST_F(KitTest, TheBladeCutsOnlyInPlayAndNotInTheFirstSecondOfGame) {
    // Has to come before the manager is created, as its presence changes the answer.
    EXPECT_TRUE(PaperBlade::CanCut()) << "without a menu manager the blade always cuts";
    auto* menu = GameObject::Create("Menu")->AddComponent<MenuManager>();
    Step(1);
    const MenuCase cases[] = {
        {Menu::Start, 2.0f, false}, {Menu::Game, 0.5f, false},     {Menu::Game, 1.2f, true},
        {Menu::Ending, 0.1f, true}, {Menu::GameOver, 2.0f, false}, {Menu::GameWon, 2.0f, false},
    };
    for (const MenuCase& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.menu));
        menu->SetMenu(c.menu, 0.0f, 0.0f);
        Step(1);
        ASSERT_EQ(menu->currentMenu(), c.menu);
        Tick(static_cast<int>(std::lround(c.since * 60.0f)), 1.0f / 60.0f);
        EXPECT_EQ(PaperBlade::CanCut(), c.cuts);
    }

    // In the scene: touched 0.5 s into Game nothing is cut.
    menu->SetMenu(Menu::Game, 0.0f, 0.0f);
    // The last case left another menu showing, so going back to Game starts its first second
    // afresh.
    Step(1);
    Sliceable* cube = MakeCube("Box", {0, 0.1f, 1.0f});
    Listener listener;
    listener.Attach(cube);
    MakeBlade({0, 0, 0}, {0, 0, 4});
    // At speed 4, 25 steps of 0.02 s carry the blade 2 units, right through the cube from z = 0.5
    // to 1.5, and still end within that first second.
    Step(25);
    EXPECT_EQ(listener.tries, 0);
}

TEST_F(KitTest, PreSliceCutsTenPlanesHalfAUnitApartOneAfterAnother) {
    GameObject* root = GameObject::Create("Stack");
    root->transform()->position({0, 1, 0});
    auto* pre = root->AddComponent<PreSlice>();
    // GetPlane with the defaults: normal world forward, from -2.25 to +2.25 around the object.
    for (int i = 0; i < 10; ++i) {
        const Plane p = pre->GetPlane(i);
        EXPECT_VEC_NEAR(p.normal(), Vector3::forward, 1e-5f);
        // A plane's points satisfy normal . p + distance = 0, so the position along the normal is
        // the negated distance: -2.25 for i = 0 and 2.25 for i = 9.
        EXPECT_NEAR(-p.distance(), -2.25f + 0.5f * static_cast<float>(i), 1e-5f) << i;
    }
    // Five units long, from z = -2.5 to 2.5, so all ten planes cross it and 0.25 is left over at
    // each end.
    Sliceable* log = MakeCube("Log", {0, 1, 0}, {1, 1, 5});
    log->gameObject()->AddComponent<engine::Rigidbody>()->isKinematic(true);  // the stack stays put
    log->transform()->SetParent(root->transform(), true);
    int maxWorkers = 0;
    for (int frame = 0; frame < 40; ++frame) {
        Step(1);
        // Counted after each frame, so two cuts pending side by side would show up in the maximum.
        int workers = static_cast<int>(engine::FindObjectsOfType<SliceWorker>().size());
        maxWorkers = std::max(maxWorkers, workers);
    }
    EXPECT_EQ(pre->index, 10);
    EXPECT_TRUE(pre->ready);
    EXPECT_LE(maxWorkers, 1) << "one cut at a time";
    const std::vector<GameObject*> slices = ObjectsNamed("Log");
    // Each cut turns one piece into two, so ten cuts make 1 + 10 = 11.
    ASSERT_EQ(slices.size(), 11u);
    // Ten slices of 0.5 between the planes plus two ends of 0.25; none carries a pending cut.
    std::vector<float> thickness;
    for (GameObject* s : slices) {
        const engine::Bounds b = s->GetComponent<engine::MeshFilter>()->sharedMesh()->bounds();
        // Mesh bounds are in the unscaled space of the unit cube; the log's z scale of 5 brings
        // them to world size, for example 0.1 * 5 = 0.5.
        thickness.push_back(b.size().z * 5.0f);
    }
    // Pieces come in no promised order; sorting puts the two thin ends first.
    std::sort(thickness.begin(), thickness.end());
    EXPECT_NEAR(thickness.front(), 0.25f, 1e-3f);
    EXPECT_NEAR(thickness[1], 0.25f, 1e-3f);
    for (size_t k = 2; k < thickness.size(); ++k)
        EXPECT_NEAR(thickness[k], 0.5f, 1e-3f) << k;
}

}  // namespace
}  // namespace kittest
