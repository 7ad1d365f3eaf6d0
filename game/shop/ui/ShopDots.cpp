/*
 * Shows the position within a category as a row of dots and the page name as a title, both driven
 * by the shop's static events. A category change sets how many dots are active and marks the
 * current one; a page change only moves the mark. The dots form a pool that grows to the largest
 * category seen and is reused, with the surplus switched off. The dots list and the icons list are
 * filled together, so the same index refers to the same dot in both.
 */
#include "game/shop/ui/ShopDots.h"

#include "engine/assets/Visitor.h"
#include "engine/core/Format.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/shop/Shop.h"

#include <algorithm>

namespace Orvane::Shop::UI {

PC_REGISTER_COMPONENT(ShopDots)
PC_REGISTER_COMPONENT(ShopTitle)

void ShopDots::Awake() {
    if (!container) {
        engine::GameObject* made = engine::GameObject::Create("Dots");
        made->transform()->SetParent(transform(), false);
        auto* rt = made->AddComponent<engine::RectTransform>();
        // Anchors at opposite corners with a zero sizeDelta stretch the container over its whole
        // parent.
        rt->anchorMin({0.0f, 0.0f});
        rt->anchorMax({1.0f, 1.0f});
        rt->sizeDelta({0.0f, 0.0f});
        container = made;
    }
    // Stays hidden until a category with more than one page arrives.
    container->SetActive(false);
    Shop::categoryChanged.Add(this, &ShopDots::OnCategoryChanged);
    Shop::pageChanged.Add(this, &ShopDots::OnPageChanged);
}

void ShopDots::OnDestroy() {
    Shop::categoryChanged.RemoveAll(this);
    Shop::pageChanged.RemoveAll(this);
}

void ShopDots::OnCategoryChanged(const CategoryPtr& category, int pageIndex) {
    if (!category) return;
    engine::GameObject* holder = container.get();
    if (!holder) return;
    const int pages = static_cast<int>(category->pages.size());
    // Only the missing dots are made. After a category of four pages, one of two pages creates
    // nothing and leaves dots 2 and 3 inactive below.
    while (static_cast<int>(dots.size()) < pages) {
        const int index = static_cast<int>(dots.size());
        engine::GameObject* dot = engine::GameObject::Create(engine::Fmt("dot {}", index));
        dot->transform()->SetParent(holder->transform(), false);
        dot->transform()->localScale(engine::Vector3::one);
        auto* rt = dot->AddComponent<engine::RectTransform>();
        rt->sizeDelta({dotSize, dotSize});
        auto* image = dot->AddComponent<engine::Image>();
        // The dots are only an indicator, so they must not catch touches meant for what lies
        // behind them.
        image->raycastTarget(false);
        image->preserveAspect(true);
        dots.emplace_back(dot);
        icons.emplace_back(image);
    }
    for (size_t i = 0; i < dots.size(); ++i)
        if (engine::GameObject* dot = dots[i].get()) dot->SetActive(static_cast<int>(i) < pages);
    shown_ = pages;
    Mark(pageIndex);
    holder->SetActive(pages > 1);
}

void ShopDots::OnPageChanged(const PagePtr& page, const CategoryPtr& category) {
    engine::GameObject* holder = container.get();
    // A hidden row or a single page has no mark to move, so the event is dropped; the next
    // category change sets the mark afresh.
    if (!holder || !holder->activeSelf() || shown_ < 2 || !category) return;
    const auto it = std::find(category->pages.begin(), category->pages.end(), page);
    // A page that does not belong to the given category leaves the mark where it was.
    if (it == category->pages.end()) return;
    Mark(static_cast<int>(it - category->pages.begin()));
}

void ShopDots::Mark(int pageIndex) {
    // Goes through the whole pool, inactive dots included. An index outside the pool gives every
    // dot the outline sprite.
    for (size_t i = 0; i < icons.size(); ++i)
        if (engine::Image* image = icons[i].get())
            image->sprite(static_cast<int>(i) == pageIndex ? circleSprite : outlineSprite);
}

void ShopDots::Reflect(engine::Visitor& v) {
    v.Field("outlineSprite", outlineSprite);
    v.Field("circleSprite", circleSprite);
    v.Field("dotSize", dotSize);
    v.Field("container", container);
}

void ShopTitle::Awake() {
    Shop::pageChanged.Add(this, [this](const PagePtr& page, const CategoryPtr&) {
        // Without a page the previous title stays.
        if (engine::Text* label = title.get(); label && page) label->text(page->name);
    });
}

void ShopTitle::OnDestroy() {
    Shop::pageChanged.RemoveAll(this);
}

void ShopTitle::Reflect(engine::Visitor& v) {
    v.Field("title", title);
}

}  // namespace Orvane::Shop::UI
