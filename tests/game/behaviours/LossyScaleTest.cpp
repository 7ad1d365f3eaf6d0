/*
 * Checks a component that keeps an object's world scale fixed by adjusting its local scale against
 * the parent's. The table covers single situations, run either through game frames or through a
 * direct edit-time call, and a separate test changes the parent's scale between frames. The
 * expected local scale is the wanted scale divided by the parent's, axis by axis.
 */
#include "BehavioursTestSupport.h"

#include "game/behaviours/LossyScale.h"

namespace behaviourstest {
namespace {

class LossyScaleTest : public BehavioursTest {};

struct ScaleCase {
    const char* name;
    Vector3 parentScale;
    Vector3 localScale;
    Vector3 wanted;
    bool executeInPlayMode;
    bool editorUpdate;  // run the edit-time upkeep instead of game frames
    // For the PerAxis case this is 1 / 2, 2 / 4 and 3 / 0.5, giving {0.5, 0.5, 6}. An axis on
    // which the parent is 0 keeps its local value, since no local scale could give the wanted one.
    Vector3 expectedLocal;
};

class LossyScaleCaseTest : public LossyScaleTest, public ::testing::WithParamInterface<ScaleCase> {};

TEST_P(LossyScaleCaseTest, SetsTheLocalScaleThatGivesTheWantedWorldScale) {
    const ScaleCase c = GetParam();
    engine::GameObject* parent = MakeObject("Parent");
    parent->transform()->localScale(c.parentScale);
    engine::GameObject* go = MakeChild(parent, "Kept");
    go->transform()->localScale(c.localScale);
    auto* keep = go->AddComponent<LossyScale>();
    keep->lossyScale = c.wanted;
    keep->executeInPlayMode = c.executeInPlayMode;
    if (c.editorUpdate)
        keep->EditorUpdate();
    else
        Tick(2, 0.02f);
    const Vector3 local = go->transform()->localScale();
    // Dividing by a flat axis would give infinity or NaN, so this is checked apart from the
    // expected value.
    EXPECT_TRUE(std::isfinite(local.x) && std::isfinite(local.y) && std::isfinite(local.z)) << local;
    EXPECT_VEC_NEAR(local, c.expectedLocal, 1e-5f);
    // The world scale is compared only where the component is expected to act and can succeed:
    // under a flat parent axis it stays 0 whatever the child does.
    if (c.expectedLocal != c.localScale && c.parentScale.x * c.parentScale.y * c.parentScale.z != 0.0f)
        EXPECT_VEC_NEAR(go->transform()->lossyScale(), c.wanted, 1e-5f);
}

INSTANTIATE_TEST_SUITE_P(
    LossyScale, LossyScaleCaseTest,
    ::testing::Values(
        ScaleCase{"UnderADoubledParent", {2, 2, 2}, {1, 1, 1}, {1, 1, 1}, true, false, {0.5f, 0.5f, 0.5f}},
        ScaleCase{"NotWhilePlayingByDefault", {2, 2, 2}, {1, 1, 1}, {1, 1, 1}, false, false, {1, 1, 1}},
        ScaleCase{"EditTimeUpkeep", {2, 2, 2}, {1, 1, 1}, {1, 1, 1}, false, true, {0.5f, 0.5f, 0.5f}},
        ScaleCase{"PerAxis", {2, 4, 0.5f}, {3, 1, 1}, {1, 2, 3}, true, false, {0.5f, 0.5f, 6}},
        ScaleCase{"FromAFlatLocalScale", {2, 2, 2}, {0, 1, 1}, {1, 1, 1}, true, false, {0.5f, 0.5f, 0.5f}},
        ScaleCase{"UnderAFlatParentAxis", {2, 0, 4}, {1, 1, 1}, {1, 1, 1}, true, false, {0.5f, 1, 0.25f}}),
    [](const ::testing::TestParamInfo<ScaleCase>& info) { return std::string(info.param.name); });

TEST_F(LossyScaleTest, FollowsAParentWhoseScaleChanges) {
    engine::GameObject* parent = MakeObject("Parent");
    engine::GameObject* go = MakeChild(parent, "Kept");
    auto* keep = go->AddComponent<LossyScale>();
    keep->executeInPlayMode = true;
    keep->lossyScale = {1, 1, 1};
    // The local scale must be worked out afresh each time: 0.5, then 4, then 1/3.
    for (float s : {2.0f, 0.25f, 3.0f}) {
        parent->transform()->localScale({s, s, s});
        Tick(1, 0.02f);
        EXPECT_VEC_NEAR(go->transform()->lossyScale(), Vector3::one, 1e-5f);
        EXPECT_VEC_NEAR(go->transform()->localScale(), Vector3::one / s, 1e-5f);
    }
}

}  // namespace
}  // namespace behaviourstest
