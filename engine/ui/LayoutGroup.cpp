// Layout groups place children by writing their rect transforms with top-left anchors and pivot:
// anchoredPosition is then the child's top-left corner relative to the group's top-left corner
// (y negative downwards), and sizeDelta its size.
#include "engine/ui/LayoutGroup.h"

#include "engine/assets/Visitor.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <cmath>

namespace engine {

PC_REGISTER_COMPONENT(GridLayoutGroup)
PC_REGISTER_COMPONENT(HorizontalLayoutGroup)
PC_REGISTER_COMPONENT(VerticalLayoutGroup)
PC_REGISTER_COMPONENT(LayoutElement)

namespace {

/// Puts `child` with its top-left corner at (x, -y) from the parent's top-left, size w × h.
void Place(RectTransform& child, float x, float y, float w, float h) {
    // With both anchors on one point, sizeDelta is the child's full size and does not depend on
    // the parent's size.
    child.anchorMin({0.0f, 1.0f});
    child.anchorMax({0.0f, 1.0f});
    const Vector2 pivot = child.pivot();
    child.sizeDelta({w, h});
    // The child keeps its own pivot, so the position is shifted from the top-left corner to the
    // pivot. For x = 10, y = 20, size 100 × 40 and a centred pivot, it is (60, -40).
    child.anchoredPosition({x + pivot.x * w, -y - (1.0f - pivot.y) * h});
}

}  // namespace

// Keeps the order of the transform's children, which becomes the placing order. Inactive children
// and those without a rect transform take no room.
std::vector<RectTransform*> LayoutGroup::LayoutChildren() const {
    std::vector<RectTransform*> out;
    for (Transform* child : transform()->children()) {
        GameObject* go = child->gameObject();
        if (!go || !go->activeSelf()) continue;
        RectTransform* rt = go->GetComponent<RectTransform>();
        if (!rt) continue;
        const LayoutElement* element = go->GetComponent<LayoutElement>();
        // A disabled LayoutElement is disregarded, so its ignoreLayout does not take the child out
        // of the layout.
        if (element && element->isActiveAndEnabled() && element->ignoreLayout()) continue;
        out.push_back(rt);
    }
    return out;
}

// Splits the enum value into column and row, so its values must run row by row, three to a row.
// Value 5 gives (1, 0.5): right edge, middle row.
Vector2 LayoutGroup::AlignmentFraction() const {
    const int a = static_cast<int>(childAlignment_);
    return {static_cast<float>(a % 3) * 0.5f, static_cast<float>(a / 3) * 0.5f};
}

void LayoutGroup::ReflectLayout(Visitor& v) {
    v.Field("padding", padding_);
    v.Field("childAlignment", childAlignment_);
}

void GridLayoutGroup::SetLayout() {
    const RectTransform* own = GetComponent<RectTransform>();
    if (!own) return;
    const std::vector<RectTransform*> children = LayoutChildren();
    if (children.empty()) return;
    const Rect rect = own->rect();
    // Padding is x left, y bottom, z right, w top.
    const float innerW = rect.width - padding_.x - padding_.z;
    const float innerH = rect.height - padding_.y - padding_.w;
    const int n = static_cast<int>(children.size());
    const float stepX = cellSize_.x + spacing_.x, stepY = cellSize_.y + spacing_.y;
    int columns = 1;
    if (constraint_ == GridConstraint::FixedColumnCount) {
        columns = std::max(1, constraintCount_);
    } else if (constraint_ == GridConstraint::FixedRowCount) {
        const int rows = std::max(1, constraintCount_);
        // Rounds up so that the children fit in the wanted rows: 7 children in 3 rows need 3
        // columns.
        columns = (n + rows - 1) / rows;
    } else if (stepX > 0.0f) {
        // One spacing is added because a row has one gap fewer than cells. With an inner width of
        // 320, cells of 100 and spacing 10, 330 / 110 gives 3 columns. The small term keeps
        // rounding from losing a column that just fits; a step of zero or less leaves one column.
        columns = std::max(1, static_cast<int>(std::floor((innerW + spacing_.x + 1e-3f) / stepX)));
    }
    // Caps the block at the columns really filled, so that two children in a space for five are
    // still centred as two.
    columns = std::min(columns, n);
    const int rows = (n + columns - 1) / columns;
    const float blockW = static_cast<float>(columns) * stepX - spacing_.x;
    const float blockH = static_cast<float>(rows) * stepY - spacing_.y;
    const Vector2 align = AlignmentFraction();
    // Shares out the space left around the block: 400 inside, a block of 320 and centre alignment
    // start 40 past the padding. A block too large makes this negative and sticks out instead of
    // shrinking.
    const float left = padding_.x + (innerW - blockW) * align.x;
    const float top = padding_.w + (innerH - blockH) * align.y;
    for (int i = 0; i < n; ++i) {
        const int col = i % columns, row = i / columns;
        Place(*children[static_cast<size_t>(i)], left + static_cast<float>(col) * stepX,
              top + static_cast<float>(row) * stepY, cellSize_.x, cellSize_.y);
    }
}

void GridLayoutGroup::Reflect(Visitor& v) {
    ReflectLayout(v);
    v.Field("cellSize", cellSize_);
    v.Field("spacing", spacing_);
    v.Field("constraint", constraint_);
    v.Field("constraintCount", constraintCount_);
}

// Works in two passes: the first settles the sizes along the line, the second places the children.
// The sizes must all be known first, since both the flexible shares and the alignment depend on
// their total.
void HorizontalOrVerticalLayoutGroup::Arrange(bool horizontal) {
    const RectTransform* own = GetComponent<RectTransform>();
    if (!own) return;
    const std::vector<RectTransform*> children = LayoutChildren();
    if (children.empty()) return;
    const Rect rect = own->rect();
    const float innerW = rect.width - padding_.x - padding_.z;
    const float innerH = rect.height - padding_.y - padding_.w;
    const int axis = horizontal ? 0 : 1;
    const float inner[2] = {innerW, innerH};
    // Main-axis sizes: preferred (or present) size, at least the minimum, plus a flexible share.
    std::vector<float> sizes, flex;
    float total = 0.0f, flexTotal = 0.0f;
    for (RectTransform* child : children) {
        const LayoutElement* e = child->GetComponent<LayoutElement>();
        if (e && !e->isActiveAndEnabled()) e = nullptr;
        // The present size stands unless the element gives a preferred size of 0 or more. The
        // minimum is applied afterwards, so it wins over a smaller preferred size.
        float size = child->rect().size()[axis];
        if (e) {
            const float preferred = horizontal ? e->preferredWidth() : e->preferredHeight();
            const float minimum = horizontal ? e->minWidth() : e->minHeight();
            if (preferred >= 0.0f) size = preferred;
            if (minimum >= 0.0f) size = std::max(size, minimum);
        }
        // Negative flexible values count as 0, so they cannot take space away from the other
        // children.
        const float f = e ? std::max(0.0f, horizontal ? e->flexibleWidth() : e->flexibleHeight()) : 0.0f;
        sizes.push_back(size);
        flex.push_back(f);
        total += size;
        flexTotal += f;
    }
    // The early return for an empty list keeps this unsigned subtraction from wrapping.
    total += spacing_ * static_cast<float>(children.size() - 1);
    // With 300 inside, two children of 50 and spacing 20, the spare is 180. Flexible values 1 and
    // 2 add 60 and 120, giving 110 and 170, which fill the line with the gap.
    const float spare = inner[axis] - total;
    if (spare > 0.0f && flexTotal > 0.0f)
        for (size_t i = 0; i < sizes.size(); ++i)
            sizes[i] += spare * flex[i] / flexTotal;
    // Once flexible children have taken the spare space, the line fills the inner size and
    // alignment along it has no effect. When the total is too large, sizes are kept and the line
    // overflows.
    const float used = flexTotal > 0.0f && spare > 0.0f ? inner[axis] : total;
    const Vector2 align = AlignmentFraction();
    float pen =
        (horizontal ? padding_.x + (innerW - used) * align.x : padding_.w + (innerH - used) * align.y);
    for (size_t i = 0; i < children.size(); ++i) {
        RectTransform& child = *children[i];
        // Read before Place overwrites the child's size.
        const Vector2 present = child.rect().size();
        const float crossInner = horizontal ? innerH : innerW;
        const float cross = controlChildSize_ ? crossInner : present[1 - axis];
        // Zero when controlChildSize_ is set, as the child then spans the whole cross axis.
        const float crossOffset = (crossInner - cross) * (horizontal ? align.y : align.x);
        if (horizontal)
            Place(child, pen, padding_.w + crossOffset, sizes[i], cross);
        else
            Place(child, padding_.x + crossOffset, pen, cross, sizes[i]);
        // Uses the final size, including the flexible share, so the next child starts after the
        // real end of this one.
        pen += sizes[i] + spacing_;
    }
}

void HorizontalOrVerticalLayoutGroup::ReflectLine(Visitor& v) {
    ReflectLayout(v);
    v.Field("spacing", spacing_);
    v.Field("controlChildSize", controlChildSize_);
}

void LayoutElement::Reflect(Visitor& v) {
    v.Field("ignoreLayout", ignoreLayout_);
    v.Field("minWidth", minWidth_);
    v.Field("minHeight", minHeight_);
    v.Field("preferredWidth", preferredWidth_);
    v.Field("preferredHeight", preferredHeight_);
    v.Field("flexibleWidth", flexibleWidth_);
    v.Field("flexibleHeight", flexibleHeight_);
}

}  // namespace engine
