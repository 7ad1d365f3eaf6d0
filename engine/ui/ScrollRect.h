#pragma once

#include "engine/assets/Hook.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/ui/PointerHandler.h"
#include "engine/ui/RectTransform.h"

namespace engine {

class Visitor;

/// A view that a drag moves its content through, horizontally or vertically. Paged, the
/// content is a row (or column) of pages as wide (or high) as the viewport: page i shows when
/// the content's anchored position is -i page sizes along the axis (0 on the first page). A drag
/// follows the finger (stretching past the ends with resistance); on release the view settles
/// on the nearest page, or on the next one in the swipe's direction after a swipe, and reports
/// the new page. Not paged, the content is dragged freely within its ends.
class ScrollRect : public Behaviour, public PointerHandler {
    PC_COMPONENT(ScrollRect)
public:
    /// The moving content (a child of the viewport).
    RectTransform* content() const { return content_.get(); }
    void content(RectTransform* value) { content_ = Ref<RectTransform>(value); }
    /// The window the content shows through (default: this object's rect transform).
    RectTransform* viewport() const;
    void viewport(RectTransform* value) { viewport_ = Ref<RectTransform>(value); }
    /// Scrolls along x (true) or y.
    bool horizontal() const { return horizontal_; }
    void horizontal(bool value) { horizontal_ = value; }
    /// Settles on pages.
    bool paged() const { return paged_; }
    void paged(bool value) { paged_ = value; }
    /// Number of pages (0: the content's active children).
    int pageCount() const;
    void pageCount(int value) { pageCount_ = value; }
    /// Seconds the settling takes to close most of the way (an exponential approach).
    float snapTime() const { return snapTime_; }
    void snapTime(float value) { snapTime_ = value; }

    /// Clamped, a drag stops at the ends instead of stretching past them (a single page then
    /// does not move at all).
    bool clamped() const { return clamped_; }
    void clamped(bool value) { clamped_ = value; }
    /// Whether drags move the content (false: they are ignored; GoToPage still works).
    bool interactable() const { return interactable_; }
    void interactable(bool value) { interactable_ = value; }

    /// The page shown or being settled on.
    int currentPage() const { return page_; }
    /// Goes to page (clamped); at once, or settling there over time.
    void GoToPage(int page, bool animate = true);
    /// Whether a drag or the settling is under way.
    bool isMoving() const { return dragging_ || settling_; }

    /// Wired calls run when the page changes (with the page as an int argument when they take none).
    Hook onPageChanged;
    /// Subscribers added in code, with the new page.
    Event<int> onPageChangedEvent;

    bool WantsDrag() const override { return true; }
    void OnBeginDrag(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;
    void OnEndDrag(PointerEventData& e) override;
    void OnSwipe(PointerEventData& e) override;
    void Update() override;

    /// The serialised settings: content, viewport, horizontal, paged, pageCount, snapTime,
    /// onPageChanged, clamped, interactable.
    void Reflect(Visitor& v);

private:
    int Axis() const { return horizontal_ ? 0 : 1; }
    float PageSize() const;
    /// Content position (along the axis) of page i.
    float PagePosition(int page) const;
    float Position() const;
    void SetPosition(float value);
    /// Canvas units per game-view pixel at the content.
    float UnitsPerPixel() const;
    void SetPage(int page);

    Ref<RectTransform> content_;
    Ref<RectTransform> viewport_;
    bool horizontal_ = true;
    bool paged_ = true;
    int pageCount_ = 0;
    float snapTime_ = 0.12f;
    bool clamped_ = false;
    bool interactable_ = true;

    int page_ = 0;
    int dragStartPage_ = 0;
    bool dragging_ = false;
    bool settling_ = false;
    float dragStartPosition_ = 0.0f;
    float target_ = 0.0f;
};

}  // namespace engine
