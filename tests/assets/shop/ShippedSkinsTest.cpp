// The shipped blade skins: the skin list, and for each skin its model (a mesh with one material
// per sub-mesh, sized and placed as the head's blade), its own trail colours and its icon.
#include "support/engine/TestScene.h"

#include "engine/assets/Assets.h"
#include "engine/assets/Instantiate.h"
#include "engine/assets/Prefab.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/PngFile.h"
#include "engine/render/TrailRenderer.h"
#include "engine/ui/Sprite.h"
#include "game/shop/skins/SkinItem.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

namespace {

/// The shipped skin list as the skin shop reads it.
const Orvane::Shop::SkinItems* ShippedSkins() {
    engine::Asset<Orvane::Shop::SkinItems> list =
        engine::Assets::Load<Orvane::Shop::SkinItems>("shop/skins.json");
    return list.get();
}

TEST(ShippedSkinList, NineEnabledSkinsWithIdsZeroToEightAndOnlyTheFirstOwnedFromTheStart) {
    engine::LogCapture cap;
    const Orvane::Shop::SkinItems* list = ShippedSkins();
    ASSERT_NE(list, nullptr) << cap.Text();
    EXPECT_EQ(cap.Count("ASSETS:"), 0) << cap.Text();
    ASSERT_EQ(list->items.size(), 9u);
    std::set<std::string> names;
    std::set<std::string> models;
    std::set<std::string> icons;
    for (size_t i = 0; i < list->items.size(); ++i) {
        const Orvane::Shop::SkinItem& s = *list->items[i];
        SCOPED_TRACE(s.name);
        EXPECT_EQ(s.id, static_cast<int>(i));
        EXPECT_TRUE(s.enable);
        EXPECT_FALSE(s.name.empty());
        EXPECT_TRUE(s.icon) << s.icon.path();
        EXPECT_TRUE(s.preview3D) << s.preview3D.path();
        names.insert(s.name);
        models.insert(s.preview3D.path());
        icons.insert(s.icon.path());
        // Owned means the amount starts at the unlocking amount: the first skin only, so that
        // the blade is never bare at the first launch.
        EXPECT_EQ(s.baseValue >= s.maxValue, i == 0);
    }
    EXPECT_EQ(names.size(), 9u);
    EXPECT_EQ(models.size(), 9u);
    EXPECT_EQ(icons.size(), 9u);
}

class ShippedSkinTest : public testsupport::SceneTest, public ::testing::WithParamInterface<int> {
protected:
    /// The skin under test (a default one when the list is short, which the list's own test
    /// reports).
    Orvane::Shop::SkinItem Skin() const {
        const Orvane::Shop::SkinItems* list = ShippedSkins();
        const auto i = static_cast<size_t>(GetParam());
        if (!list || i >= list->items.size()) return {};
        return *list->items[i];
    }
};

TEST_P(ShippedSkinTest, TheModelLoadsCleanlyWithAMaterialForEverySubMesh) {
    const Orvane::Shop::SkinItem skin = Skin();
    engine::LogCapture cap;
    const engine::Asset<engine::Prefab>& prefab = skin.preview3D;
    ASSERT_TRUE(prefab) << skin.name;
    engine::GameObject* model = engine::Instantiate(prefab);
    ASSERT_NE(model, nullptr);
    Tick(2);
    EXPECT_EQ(cap.Count("ASSETS:"), 0) << cap.Text();

    auto* filter = model->GetComponent<engine::MeshFilter>();
    auto* renderer = model->GetComponent<engine::MeshRenderer>();
    ASSERT_NE(filter, nullptr);
    ASSERT_NE(renderer, nullptr);
    const engine::Mesh* mesh = filter->sharedMesh().get();
    ASSERT_NE(mesh, nullptr);
    ASSERT_GT(mesh->subMeshCount(), 0);
    ASSERT_EQ(renderer->sharedMaterials().size(), static_cast<size_t>(mesh->subMeshCount()));
    for (int s = 0; s < mesh->subMeshCount(); ++s) {
        EXPECT_GE(mesh->GetTriangles(s).size(), 3u) << "sub-mesh " << s;
        EXPECT_NE(renderer->sharedMaterials()[static_cast<size_t>(s)].get(), nullptr) << "material " << s;
    }
}

TEST_P(ShippedSkinTest, TheModelFillsTheBladesPlaceOnTheHead) {
    const Orvane::Shop::SkinItem skin = Skin();
    const engine::Asset<engine::Prefab>& prefab = skin.preview3D;
    ASSERT_TRUE(prefab) << skin.name;
    engine::GameObject* model = engine::Instantiate(prefab);
    ASSERT_NE(model, nullptr);
    auto* filter = model->GetComponent<engine::MeshFilter>();
    ASSERT_TRUE(filter && filter->sharedMesh());
    const engine::Bounds& b = filter->sharedMesh()->bounds();
    // Across the strip (0.5 wide) a little wider than it, centred; thin; at the head's front,
    // where the default blade sits (0.04 to 0.13 ahead of the head's centre).
    EXPECT_GE(b.size().x, 0.55f);
    EXPECT_LE(b.size().x, 0.75f);
    EXPECT_NEAR(b.center().x, 0.0f, 0.05f);
    EXPECT_LE(b.size().y, 0.1f);
    EXPECT_LE(b.size().z, 0.2f);
    EXPECT_GE(b.min().z, -0.06f);
    EXPECT_LE(b.max().z, 0.2f);
    EXPECT_GE(b.max().z, 0.1f);
}

TEST_P(ShippedSkinTest, TheIconIsACoveredSpriteOfTheSkinSheet) {
    const Orvane::Shop::SkinItem skin = Skin();
    const engine::Asset<engine::Sprite>& icon = skin.icon;
    ASSERT_TRUE(icon) << skin.name;
    ASSERT_TRUE(icon->texture) << skin.name;
    int w = 0;
    int h = 0;
    std::vector<uint8_t> rgba;
    std::string error;
    ASSERT_TRUE(engine::PngFile::Read(engine::Assets::FullPath(icon->texture.path()), w, h, rgba, error))
        << error;
    const engine::Rect r = icon->rect;
    ASSERT_GT(r.width, 64.0f);
    ASSERT_GT(r.height, 64.0f);
    size_t covered = 0;
    size_t total = 0;
    // The rect counts rows from the bottom; the PNG from the top.
    for (int y = static_cast<int>(r.yMin()); y < static_cast<int>(r.yMax()); ++y) {
        for (int x = static_cast<int>(r.xMin()); x < static_cast<int>(r.xMax()); ++x) {
            const size_t row = static_cast<size_t>(h - 1 - y);
            covered += rgba[(row * static_cast<size_t>(w) + static_cast<size_t>(x)) * 4 + 3] >= 128 ? 1 : 0;
            ++total;
        }
    }
    // A blade drawn across its tile on a slant covers a good part of it, never all of it.
    const double share = static_cast<double>(covered) / static_cast<double>(total);
    EXPECT_GT(share, 0.05) << skin.name;
    EXPECT_LT(share, 0.6) << skin.name;
}

INSTANTIATE_TEST_SUITE_P(Skins, ShippedSkinTest, ::testing::Range(0, 9));

TEST(ShippedSkinTrails, EverySkinFliesWithATrailOfItsOwnColours) {
    testsupport::TestScene scene;
    std::vector<engine::Gradient> seen;
    const Orvane::Shop::SkinItems* list = ShippedSkins();
    ASSERT_NE(list, nullptr);
    for (const auto& skin : list->items) {
        SCOPED_TRACE(skin->name);
        const engine::Asset<engine::Prefab>& prefab = skin->preview3D;
        ASSERT_TRUE(prefab);
        engine::GameObject* model = engine::Instantiate(prefab);
        ASSERT_NE(model, nullptr);
        const std::vector<engine::TrailRenderer*> trails =
            model->GetComponentsInChildren<engine::TrailRenderer>();
        ASSERT_EQ(trails.size(), 1u);
        const engine::Gradient& g = trails[0]->colorGradient();
        // It fades out along its length, as the head's own trail does.
        EXPECT_GT(g.Evaluate(0.0f).a, 0.3f);
        EXPECT_LT(g.Evaluate(1.0f).a, 0.05f);
        for (const engine::Gradient& other : seen) {
            float d = 0.0f;
            for (float t : {0.0f, 0.5f, 1.0f}) {
                const engine::Color a = g.Evaluate(t);
                const engine::Color b = other.Evaluate(t);
                d += std::fabs(a.r - b.r) + std::fabs(a.g - b.g) + std::fabs(a.b - b.b);
            }
            EXPECT_GT(d, 0.3f) << "two skins share a trail colour";
        }
        seen.push_back(g);
    }
    EXPECT_EQ(seen.size(), 9u);
}

}  // namespace
