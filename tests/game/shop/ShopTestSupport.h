#pragma once

#include "support/TempDir.h"

#include "engine/assets/Assets.h"
#include "engine/platform/Application.h"
#include "engine/platform/DataFiles.h"
#include "game/shop/Category.h"
#include "game/shop/ItemConfig.h"
#include "game/shop/Shop.h"
#include "game/shop/ShopLinks.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace shoptest {

/// A config with the fields the shop's logic reads.
inline Orvane::Shop::ItemConfigPtr Config(int id, double baseValue = 0.0, double maxValue = 1.0,
                                          bool enable = true) {
    auto config = std::make_shared<Orvane::Shop::ItemConfig>();
    config->id = id;
    config->name = "item " + std::to_string(id);
    config->baseValue = baseValue;
    config->maxValue = maxValue;
    config->enable = enable;
    return config;
}

/// A page with a coin payment priced by `equation`.
inline Orvane::Shop::PagePtr MakePage(int identifier, bool unlockRandomly = false,
                                      const std::string& equation = "100") {
    auto page = std::make_shared<Orvane::Shop::Page>();
    page->name = "page " + std::to_string(identifier);
    page->identifier = identifier;
    page->unlockRandomly = unlockRandomly;
    page->payment.usePayment = true;
    page->payment.equation = equation;
    return page;
}

/// A structure of categories, each holding the given pages.
inline Orvane::Shop::ShopStructure Structure(
    const std::vector<std::vector<Orvane::Shop::PagePtr>>& categories) {
    Orvane::Shop::ShopStructure structure;
    int index = 0;
    for (const auto& pages : categories) {
        auto category = std::make_shared<Orvane::Shop::Category>();
        category->name = "category " + std::to_string(index++);
        category->pages = pages;
        structure.categories.push_back(category);
    }
    return structure;
}

/// Every test gets its own data folder; the shop starts uninitialised (the process reset clears
/// it after each test).
class ShopTest : public ::testing::Test {
protected:
    ShopTest() { engine::Application::SetFolders(dir.path(), engine::Assets::root()); }

    std::string SavedText(const std::string& name) const {
        return engine::ReadTextFile(dir / (name + ".json"));
    }
    void Save(const std::string& name, const std::string& text) const {
        ASSERT_TRUE(engine::WriteFileAtomic(dir / (name + ".json"), text));
    }

    testsupport::TempDir dir{"shop"};
};

}  // namespace shoptest
