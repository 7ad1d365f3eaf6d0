/*
 * Copies shop categories and passes the shop layout through a visitor. Lists of shared pointers
 * are visited as lists of plain values, then written back into the existing objects, so pointers
 * held elsewhere see the new contents.
 */
#include "game/shop/Category.h"

#include "engine/assets/TypeRegistry.h"
#include "engine/assets/Visitor.h"

namespace Orvane::Shop {

PC_REGISTER_RECORD(ShopStructureScriptable)

std::shared_ptr<Category> Category::Copy() const {
    auto copy = std::make_shared<Category>();
    copy->name = name;
    copy->icon = icon;
    copy->pages = pages;
    return copy;
}

void Category::Reflect(engine::Visitor& v) {
    v.Field("name", name);
    v.Field("icon", icon);
    // The pages are shared objects; the visit works on plain copies and writes them back into the
    // same objects, so that a page keeps its identity.
    std::vector<Page> plain;
    plain.reserve(pages.size());
    for (const PagePtr& page : pages)
        plain.push_back(page ? *page : Page());
    v.Field("pages", plain);
    pages.resize(plain.size());
    // With two pages held and three after the visit, the first two are overwritten in place and
    // the third is created. A null entry also becomes a real object.
    for (size_t i = 0; i < plain.size(); ++i) {
        if (!pages[i]) pages[i] = std::make_shared<Page>();
        *pages[i] = plain[i];
    }
}

void ShopStructure::Reflect(engine::Visitor& v) {
    std::vector<Category> plain;
    plain.reserve(categories.size());
    // Copying a category copies its page pointers, so the plain copy still refers to the same Page
    // objects.
    for (const CategoryPtr& category : categories)
        plain.push_back(category ? *category : Category());
    v.Field("categories", plain);
    categories.resize(plain.size());
    for (size_t i = 0; i < plain.size(); ++i) {
        if (!categories[i]) categories[i] = std::make_shared<Category>();
        *categories[i] = plain[i];
    }
}

void ShopStructureScriptable::Reflect(engine::Visitor& v) {
    v.Field("uniqueId", uniqueId);
    v.Field("shopStructure", shopStructure);
}

}  // namespace Orvane::Shop
