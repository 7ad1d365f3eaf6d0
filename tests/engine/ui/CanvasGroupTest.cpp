// Canvas groups: the state in force combines down the tree and stops at a group that ignores
// its parents; disabled groups and inactive objects take no part.
#include "support/engine/TestScene.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/CanvasGroup.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

class CanvasGroupTest : public testsupport::SceneTest {
protected:
    // Without a parent the object becomes the root of its own tree; tests build from the top down
    // by passing the object made before.
    GameObject* Make(const char* name, GameObject* parent = nullptr) {
        GameObject* go = GameObject::Create(name);
        if (parent) go->transform()->SetParent(parent->transform(), false);
        return go;
    }
};

TEST_F(CanvasGroupTest, AnObjectOutsideEveryGroupIsOpaqueAndTakesInput) {
    EXPECT_EQ(CanvasGroup::Resolve(Make("Loose")), (CanvasGroupState{1.0f, true, true}));
    // Null gives the same neutral state as an object with no group above it.
    EXPECT_EQ(CanvasGroup::Resolve(nullptr), (CanvasGroupState{1.0f, true, true}));
}

TEST_F(CanvasGroupTest, ValuesCombineDownTheTreeUntilAGroupIgnoresItsParents) {
    GameObject* root = Make("Root");
    GameObject* panel = Make("Panel", root);
    GameObject* island = Make("Island", panel);
    // Has no group of its own, so whatever it resolves to comes from its ancestors.
    GameObject* leaf = Make("Leaf", island);
    auto* rootGroup = root->AddComponent<CanvasGroup>();
    rootGroup->alpha(0.5f);
    rootGroup->interactable(false);
    auto* panelGroup = panel->AddComponent<CanvasGroup>();
    panelGroup->alpha(0.5f);
    panelGroup->blocksRaycasts(false);
    auto* islandGroup = island->AddComponent<CanvasGroup>();
    // Only alpha is set here. Any false flag the leaf sees must therefore come from the root or
    // the panel.
    islandGroup->alpha(0.8f);

    struct Case {
        bool islandIgnores;
        CanvasGroupState leaf;
    };
    // Alphas multiply, 0.5 × 0.5 × 0.8 = 0.2, and a flag is true only if it is true in each group.
    // Once the island ignores its parents, its own values alone remain.
    const Case cases[] = {
        {false, {0.5f * 0.5f * 0.8f, false, false}},
        {true, {0.8f, true, true}},
    };
    for (const Case& c : cases) {
        islandGroup->ignoreParentGroups(c.islandIgnores);
        const CanvasGroupState state = CanvasGroup::Resolve(leaf);
        EXPECT_NEAR(state.alpha, c.leaf.alpha, 1e-6f) << "ignores parents: " << c.islandIgnores;
        EXPECT_EQ(state.interactable, c.leaf.interactable) << "ignores parents: " << c.islandIgnores;
        EXPECT_EQ(state.blocksRaycasts, c.leaf.blocksRaycasts) << "ignores parents: " << c.islandIgnores;
    }
    // The walk down the tree a renderer does gives the same answer as resolving from below.
    const CanvasGroupState walked = islandGroup->Combine(panelGroup->Combine(rootGroup->Combine({})));
    // The last row left the island ignoring its parents, so its Combine has to discard the state
    // passed in, and both sides come to 0.8 with both flags true.
    EXPECT_EQ(walked, CanvasGroup::Resolve(island));
}

TEST_F(CanvasGroupTest, DisabledGroupsAndInactiveObjectsTakeNoPart) {
    GameObject* root = Make("Root");
    GameObject* leaf = Make("Leaf", root);
    auto* group = root->AddComponent<CanvasGroup>();
    group->alpha(0.25f);
    group->interactable(false);
    EXPECT_FLOAT_EQ(CanvasGroup::Resolve(leaf).alpha, 0.25f);
    // A disabled group counts as absent, so the leaf goes back to the neutral state although the
    // group keeps its values.
    group->enabled(false);
    EXPECT_EQ(CanvasGroup::Resolve(leaf), (CanvasGroupState{1.0f, true, true}));
    group->enabled(true);
    group->alpha(3.0f);  // clamped when combined
    EXPECT_FLOAT_EQ(CanvasGroup::Resolve(leaf).alpha, 1.0f);
    // An alpha of 1 would also result if the group were still disabled. The false flag shows that
    // it is in force again and that the 1 comes from clamping 3.
    EXPECT_FALSE(CanvasGroup::Resolve(leaf).interactable);
}

}  // namespace
}  // namespace engine
