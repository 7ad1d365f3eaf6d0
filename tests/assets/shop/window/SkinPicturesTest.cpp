// Every shipped skin drawn as the shop shows it (the studio's icon pose, through the GL back end):
// the model shows, and no two skins look alike, in shape or in colour. Skipped where no GL
// context can be made.
#include "support/engine/VideoDriver.h"
#include "tools/skins/SkinStudio.h"

#include "engine/assets/Assets.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <string>
#include <vector>

namespace {

struct Picture {
    std::string name;
    skins::Portrait portrait;
};

/// Covered pixels of both pictures over covered pixels of either (their silhouettes' overlap).
float SilhouetteOverlap(const skins::Portrait& a, const skins::Portrait& b) {
    size_t both = 0;
    size_t either = 0;
    for (size_t i = 3; i < a.rgba.size() && i < b.rgba.size(); i += 4) {
        const bool inA = a.rgba[i] >= 128;
        const bool inB = b.rgba[i] >= 128;
        both += inA && inB ? 1 : 0;
        either += inA || inB ? 1 : 0;
    }
    return either ? static_cast<float>(both) / static_cast<float>(either) : 1.0f;
}

/// Share of the pixels covered by either picture where the two visibly differ: covered in one
/// only, or of colours a quarter of the range apart in some channel.
float VisiblyDifferent(const skins::Portrait& a, const skins::Portrait& b) {
    size_t differ = 0;
    size_t either = 0;
    for (size_t i = 0; i + 3 < a.rgba.size() && i + 3 < b.rgba.size(); i += 4) {
        const bool inA = a.rgba[i + 3] >= 128;
        const bool inB = b.rgba[i + 3] >= 128;
        if (!inA && !inB) continue;
        ++either;
        bool apart = inA != inB;
        for (size_t c = 0; c < 3 && !apart; ++c)
            apart = std::abs(static_cast<int>(a.rgba[i + c]) - static_cast<int>(b.rgba[i + c])) > 64;
        differ += apart ? 1 : 0;
    }
    return either ? static_cast<float>(differ) / static_cast<float>(either) : 0.0f;
}

class SkinPicturesTest : public ::testing::Test {
protected:
    void SetUp() override {
        PC_SKIP_WITHOUT_GL();
        driver_.emplace();
        std::string error;
        ASSERT_TRUE(studio_.Open(96, error)) << error;
        std::ifstream in(engine::Assets::FullPath("shop/skins.json"));
        const nlohmann::json list = nlohmann::json::parse(in, nullptr, false);
        ASSERT_TRUE(list.is_object() && list.contains("items"));
        for (const auto& item : list["items"]) {
            Picture p;
            p.name = item.value("name", "");
            ASSERT_TRUE(studio_.Render(item.value("preview3D", ""), skins::PortraitPose{}, p.portrait, error))
                << p.name << ": " << error;
            pictures_.push_back(std::move(p));
        }
    }

    std::optional<testsupport::VideoDriverGuard> driver_;
    skins::SkinStudio studio_;
    std::vector<Picture> pictures_;
};

TEST_F(SkinPicturesTest, EverySkinShowsInItsTile) {
    ASSERT_EQ(pictures_.size(), 9u);
    for (const Picture& p : pictures_) {
        // A blade across its tile on a slant: a good part of the tile, never all of it, and
        // clear of the tile's edges all round.
        EXPECT_GT(p.portrait.Coverage(), 0.05f) << p.name;
        EXPECT_LT(p.portrait.Coverage(), 0.5f) << p.name;
        const int side = p.portrait.side;
        int touching = 0;
        for (int k = 0; k < side; ++k)
            for (const int i : {k, (side - 1) * side + k, k * side, k * side + side - 1})
                touching += p.portrait.rgba[static_cast<size_t>(i) * 4 + 3] >= 128 ? 1 : 0;
        EXPECT_EQ(touching, 0) << p.name << " is cut off by the tile's edge";
    }
}

TEST_F(SkinPicturesTest, NoTwoSkinsLookAlike) {
    ASSERT_EQ(pictures_.size(), 9u);
    for (size_t i = 0; i < pictures_.size(); ++i) {
        for (size_t j = i + 1; j < pictures_.size(); ++j) {
            const skins::Portrait& a = pictures_[i].portrait;
            const skins::Portrait& b = pictures_[j].portrait;
            const std::string pair = pictures_[i].name + " and " + pictures_[j].name;
            // Every blade lies across its tile the same way, so their outlines overlap a lot;
            // a copy of a shape in another colour would overlap all but entirely.
            EXPECT_LT(SilhouetteOverlap(a, b), 0.92f) << pair << " have one shape";
            // Most of what either shows is visibly different in the other.
            EXPECT_GT(VisiblyDifferent(a, b), 0.5f) << pair << " look alike";
        }
    }
}

}  // namespace
