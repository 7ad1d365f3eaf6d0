#pragma once

#include "engine/assets/TypeRegistry.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "game/shop/Item.h"

namespace engine {
class CanvasGroup;
class Image;
class Visitor;
}  // namespace engine

namespace Orvane::Shop::UI {

/// A pop-up with the icon of the item just unlocked; Close() hides it.
class ItemViewer : public engine::GameBehaviour {
    PC_COMPONENT(ItemViewer)
public:
    engine::Ref<engine::Image> image;
    /// Shows and hides the pop-up (default: the one on this object).
    engine::Ref<engine::CanvasGroup> canvasGroup;

    /// Hides the pop-up.
    void Close();
    /// Whether it is shown.
    bool IsShown() const;

    void Awake() override;
    void OnDestroy() override;
    void Reflect(engine::Visitor& v);

private:
    void Display(bool on);
};

/// The icon of the item a page's next purchase unlocks.
class NextItemViewer : public engine::GameBehaviour {
    PC_COMPONENT(NextItemViewer)
public:
    /// Page whose pre-selected item is shown; -1 hides the viewer.
    int pageId = -1;
    engine::Ref<engine::Image> icon;

    /// Shows the pre-selected item of the page (or hides itself).
    void Refresh();

    void Start() override;
    void OnDestroy() override;
    void Reflect(engine::Visitor& v);
};

}  // namespace Orvane::Shop::UI
