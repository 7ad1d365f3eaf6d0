// Paged scrolling. Along the scroll axis the content's anchored position p runs from 0 (first
// page) down to -(n - 1)·w (last page, w the viewport's size). A drag sets p from where it
// started plus the finger's travel in canvas units; past either end only a third of the travel
// counts. Release picks the nearest page; a swipe then moves one page from the page the drag
// started on, in the swipe's direction. Settling closes the gap exponentially (time constant
// snapTime, on the unscaled clock so that it works while the game is paused).
#include "engine/ui/ScrollRect.h"

#include "engine/assets/Visitor.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/ui/CanvasFrame.h"

#include <algorithm>
#include <cmath>

namespace engine {

PC_REGISTER_COMPONENT(ScrollRect)

namespace {

/// Share of the travel past an end that moves the content.
constexpr float kOverscrollResistance = 0.33f;

}  // namespace

RectTransform* ScrollRect::viewport() const {
    if (RectTransform* v = viewport_.get()) return v;
    return GetComponent<RectTransform>();
}

int ScrollRect::pageCount() const {
    if (pageCount_ > 0) return pageCount_;
    const RectTransform* c = content_.get();
    if (!c) return 1;
    int n = 0;
    for (const Transform* child : c->transform()->children())
        if (child->gameObject() && child->gameObject()->activeSelf()) ++n;
    return std::max(1, n);
}

float ScrollRect::PageSize() const {
    const RectTransform* v = viewport();
    return v ? v->rect().size()[Axis()] : 0.0f;
}

float ScrollRect::PagePosition(int page) const {
    // Pages advance to the right, or downwards (content moves up: positive y).
    return horizontal_ ? -static_cast<float>(page) * PageSize() : static_cast<float>(page) * PageSize();
}

float ScrollRect::Position() const {
    const RectTransform* c = content_.get();
    return c ? c->anchoredPosition()[Axis()] : 0.0f;
}

void ScrollRect::SetPosition(float value) {
    RectTransform* c = content_.get();
    if (!c) return;
    Vector2 p = c->anchoredPosition();
    p[Axis()] = value;
    c->anchoredPosition(p);
}

float ScrollRect::UnitsPerPixel() const {
    UiAffine toScreen;
    const RectTransform* c = content_.get();
    const GameObject* parent =
        c && c->transform()->parent() ? c->transform()->parent()->gameObject() : gameObject();
    if (!CanvasFrame::ScreenTransform(parent, toScreen)) return 1.0f;
    const float scale = toScreen.Scale();
    return scale > 0.0f ? 1.0f / scale : 1.0f;
}

void ScrollRect::SetPage(int page) {
    page = std::clamp(page, 0, pageCount() - 1);
    target_ = PagePosition(page);
    settling_ = true;
    if (page == page_) return;
    page_ = page;
    if (!onPageChanged.empty()) {
        Hook wired = onPageChanged;
        for (HookCall& call : wired.calls)
            if (call.argument.kind == HookArgument::Kind::None) call.argument = HookArgument::Int(page);
        wired.Invoke();
    }
    onPageChangedEvent.Invoke(page);
}

void ScrollRect::GoToPage(int page, bool animate) {
    SetPage(page);
    if (!animate) {
        SetPosition(target_);
        settling_ = false;
    }
}

void ScrollRect::OnBeginDrag(PointerEventData& e) {
    if (!interactable_) return;
    dragging_ = true;
    settling_ = false;
    dragStartPage_ = page_;
    dragStartPosition_ = Position();
    OnDrag(e);
}

void ScrollRect::OnDrag(PointerEventData& e) {
    if (!dragging_) return;
    const float travel = (e.position - e.pressPosition)[Axis()] * UnitsPerPixel();
    float p = dragStartPosition_ + travel;
    // The ends along the axis: 0 and the last page's (or the content's far end).
    float lo = PagePosition(pageCount() - 1), hi = 0.0f;
    if (!paged_) {
        const RectTransform* c = content_.get();
        const float overflow = c ? std::max(0.0f, c->rect().size()[Axis()] - PageSize()) : 0.0f;
        lo = horizontal_ ? -overflow : 0.0f;
        hi = horizontal_ ? 0.0f : overflow;
    }
    if (lo > hi) std::swap(lo, hi);
    const float resistance = clamped_ ? 0.0f : kOverscrollResistance;
    if (p > hi) p = hi + (p - hi) * resistance;
    if (p < lo) p = lo + (p - lo) * resistance;
    SetPosition(p);
}

void ScrollRect::OnEndDrag(PointerEventData& e) {
    if (!dragging_) return;
    OnDrag(e);
    dragging_ = false;
    if (paged_) {
        const float size = PageSize();
        const float along = horizontal_ ? -Position() : Position();
        SetPage(size > 0.0f ? static_cast<int>(std::lround(along / size)) : 0);
    } else {
        float lo = horizontal_ ? -1e30f : 0.0f, hi = horizontal_ ? 0.0f : 1e30f;
        if (const RectTransform* c = content_.get()) {
            const float overflow = std::max(0.0f, c->rect().size()[Axis()] - PageSize());
            lo = horizontal_ ? -overflow : 0.0f;
            hi = horizontal_ ? 0.0f : overflow;
        }
        target_ = std::clamp(Position(), lo, hi);
        settling_ = true;
    }
}

void ScrollRect::OnSwipe(PointerEventData& e) {
    if (!paged_ || !interactable_) return;
    const float v = e.velocity[Axis()];
    // A swipe left (or up) shows the next page.
    const int step = horizontal_ ? (v < 0.0f ? 1 : -1) : (v > 0.0f ? 1 : -1);
    SetPage(dragStartPage_ + step);
}

void ScrollRect::Update() {
    if (dragging_ || !settling_) return;
    const float dt = Time::unscaledDeltaTime;
    const float p = Position();
    const float k = snapTime_ > 0.0f ? 1.0f - std::exp(-dt / snapTime_) : 1.0f;
    float next = p + (target_ - p) * k;
    if (std::abs(target_ - next) < 0.5f) {
        next = target_;
        settling_ = false;
    }
    SetPosition(next);
}

void ScrollRect::Reflect(Visitor& v) {
    v.Field("content", content_);
    v.Field("viewport", viewport_);
    v.Field("horizontal", horizontal_);
    v.Field("paged", paged_);
    v.Field("pageCount", pageCount_);
    v.Field("snapTime", snapTime_);
    v.Field("onPageChanged", onPageChanged);
    v.Field("clamped", clamped_);
    v.Field("interactable", interactable_);
}

}  // namespace engine
