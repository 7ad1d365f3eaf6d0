/*
 * Turns a canvas's reference resolution and the current screen size into a scale factor, and keeps
 * a process-wide list of enabled canvases. OnEnable and OnDisable maintain that list;
 * CollectCanvases filters it down to active root canvases and sorts them for drawing. The
 * rectangle and the point mapping both derive from scaleFactor(), which is computed afresh on each
 * call, so a resized screen takes effect without any notification.
 */
#include "engine/ui/Canvas.h"

#include "engine/assets/Visitor.h"
#include "engine/core/GameObject.h"
#include "engine/core/ProcessState.h"
#include "engine/core/Transform.h"
#include "engine/input/Screen.h"

#include <algorithm>
#include <cmath>

namespace engine {

PC_REGISTER_COMPONENT(Canvas)

namespace {

/// Enabled canvases in enable order; freed ones read as none and are skipped.
std::vector<Ref<Canvas>>& EnabledCanvases() {
    static std::vector<Ref<Canvas>> canvases;
    return canvases;
}

PC_PROCESS_STATE_RESET(Engine, "ui.canvases", [] { EnabledCanvases().clear(); });

}  // namespace

float Canvas::scaleFactor() const {
    const float w = static_cast<float>(Screen::width());
    const float h = static_cast<float>(Screen::height());
    // A reference side of zero or less has no usable ratio or logarithm, so the canvas falls back
    // to one pixel per unit.
    if (referenceResolution_.x <= 0.0f || referenceResolution_.y <= 0.0f) return 1.0f;
    const float match = std::clamp(matchWidthOrHeight_, 0.0f, 1.0f);
    const float logWidth = std::log2(w / referenceResolution_.x);
    const float logHeight = std::log2(h / referenceResolution_.y);
    // For a 540 × 1920 view and a 1080 × 1920 reference the logs are -1 and 0; a match of 0.5
    // gives 2^-0.5, about 0.71, the geometric mean of 0.5 and 1.
    return std::exp2(logWidth + (logHeight - logWidth) * match);
}

Rect Canvas::rect() const {
    const float scale = scaleFactor();
    const float w = static_cast<float>(Screen::width()) / scale;
    const float h = static_cast<float>(Screen::height()) / scale;
    return {-w * 0.5f, -h * 0.5f, w, h};
}

bool Canvas::isRootCanvas() const {
    const Transform* parent = transform() ? transform()->parent() : nullptr;
    // The search starts at the parent, so the canvas's own rect transform does not count against
    // it.
    for (; parent; parent = parent->parent())
        if (parent->gameObject() && parent->gameObject()->GetComponent<RectTransform>()) return false;
    return true;
}

Vector2 Canvas::CanvasToScreen(const Vector2& point) const {
    const float scale = scaleFactor();
    return {static_cast<float>(Screen::width()) * 0.5f + point.x * scale,
            static_cast<float>(Screen::height()) * 0.5f + point.y * scale};
}

std::vector<Canvas*> Canvas::allCanvases() {
    std::vector<Canvas*> out;
    CollectCanvases(out);
    return out;
}

void Canvas::CollectCanvases(std::vector<Canvas*>& out) {
    out.clear();
    for (const Ref<Canvas>& ref : EnabledCanvases()) {
        Canvas* canvas = ref.get();
        if (canvas && canvas->isActiveAndEnabled() && canvas->isRootCanvas()) out.push_back(canvas);
    }
    // Stable by sorting order; an insertion sort needs no buffer (a scene has a few canvases).
    for (size_t i = 1; i < out.size(); ++i)
        for (size_t j = i; j > 0 && out[j]->sortingOrder() < out[j - 1]->sortingOrder(); --j)
            std::swap(out[j], out[j - 1]);
}

void Canvas::OnEnable() {
    auto& canvases = EnabledCanvases();
    // Dropping an earlier entry for this canvas keeps it listed once and moves it to the end,
    // which is its place among equal sorting orders; dead references are swept out on the same
    // pass.
    std::erase_if(canvases, [this](const Ref<Canvas>& ref) { return !ref || ref.get() == this; });
    canvases.emplace_back(this);
}

void Canvas::OnDisable() {
    std::erase_if(EnabledCanvases(), [this](const Ref<Canvas>& ref) { return !ref || ref.get() == this; });
}

void Canvas::Reflect(Visitor& v) {
    v.Field("referenceResolution", referenceResolution_);
    v.Field("matchWidthOrHeight", matchWidthOrHeight_);
    v.Field("sortingOrder", sortingOrder_);
}

}  // namespace engine
