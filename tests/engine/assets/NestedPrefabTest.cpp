// Prefabs placed inside other prefabs, with overrides.

#include "AssetsFixture.h"

#include "engine/assets/Instantiate.h"
#include "engine/core/Transform.h"

namespace assets_test {
namespace {

GameObject* At(GameObject* root, const char* path) {
    Transform* t = root->transform()->Find(path);
    return t ? t->gameObject() : nullptr;
}

TEST_F(AssetsFixture, NestedInstancesTakeTheirOverridesAndResolveReferencesPerFile) {
    LogCapture cap;
    GameObject* outer = Build("prefabs/outer.json");
    ASSERT_NE(outer, nullptr);
    ASSERT_EQ(outer->transform()->childCount(), 3);
    GameObject* marker = At(outer, "Marker");
    GameObject* first = At(outer, "First");
    GameObject* second = outer->transform()->GetChild(2)->gameObject();
    ASSERT_NE(marker, nullptr);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(second->name(), "Inner");  // no "name" on the instance: the prefab's own

    // First: renamed, moved, three overrides; the inner file's own reference ("Pivot") resolves
    // inside this instance.
    auto* k1 = first->GetComponent<AllKinds>();
    ASSERT_NE(k1, nullptr);
    EXPECT_EQ(first->transform()->localPosition(), (Vector3{1, 0, 0}));
    EXPECT_EQ(k1->count, 5);
    EXPECT_FLOAT_EQ(k1->speed, 2.0f);         // from the inner file
    EXPECT_EQ(k1->tuning.count, 9);           // overridden sub-field
    EXPECT_FLOAT_EQ(k1->tuning.speed, 3.0f);  // sibling sub-field kept
    EXPECT_EQ(k1->target.get(), At(first, "Pivot"));
    EXPECT_EQ(At(first, "Pivot")->GetComponent<Other>()->value, 20);

    // Second: its override's reference is a path in the outer file.
    auto* k2 = second->GetComponent<AllKinds>();
    ASSERT_NE(k2, nullptr);
    EXPECT_EQ(k2->count, 1);
    EXPECT_EQ(k2->target.get(), marker);
    EXPECT_EQ(second->transform()->localPosition(), (Vector3{2, 0, 0}));
    EXPECT_FALSE(second->activeSelf());
    EXPECT_FALSE(k2->awoken());
    EXPECT_TRUE(k1->awoken());
    EXPECT_EQ(At(second, "Pivot")->GetComponent<Other>()->value, 10);

    EXPECT_EQ(cap.Count("ASSETS:"), 0) << cap.Text();
}

TEST_F(AssetsFixture, OverridesReachIntoInstancesOfInstances) {
    GameObject* deep = Build("prefabs/deep.json");
    ASSERT_NE(deep, nullptr);
    GameObject* pivot = At(deep, "Outer/First/Pivot");
    ASSERT_NE(pivot, nullptr);
    EXPECT_EQ(pivot->GetComponent<Other>()->value, 30);
    EXPECT_EQ(At(deep, "Outer/Marker")->tag(), "Finish");
    // The middle file's own overrides still apply underneath.
    EXPECT_EQ(At(deep, "Outer/First")->GetComponent<AllKinds>()->count, 5);
    EXPECT_EQ(At(deep, "Outer/Inner")->GetComponent<AllKinds>()->target.get(), At(deep, "Outer/Marker"));
}

TEST_F(AssetsFixture, PrefabAssetsAreSharedAndEachBuildIsFresh) {
    Asset<Prefab> a = Assets::Load<Prefab>("prefabs/outer.json");
    Asset<Prefab> b = Assets::Load<Prefab>("prefabs/outer.json");
    ASSERT_TRUE(a);
    EXPECT_EQ(a.shared(), b.shared());
    GameObject* x = Instantiate(a);
    GameObject* y = Instantiate(a, Vector3{0, 5, 0}, Quaternion::identity);
    ASSERT_NE(x, nullptr);
    ASSERT_NE(y, nullptr);
    EXPECT_EQ(x->name(), "Outer(Clone)");
    EXPECT_EQ(y->transform()->position(), (Vector3{0, 5, 0}));
    // References of each build point into that build.
    EXPECT_EQ(At(y, "Inner")->GetComponent<AllKinds>()->target.get(), At(y, "Marker"));
    EXPECT_EQ(At(x, "Inner")->GetComponent<AllKinds>()->target.get(), At(x, "Marker"));
}

}  // namespace
}  // namespace assets_test
