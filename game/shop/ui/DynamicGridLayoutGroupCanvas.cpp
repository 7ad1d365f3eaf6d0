/*
 * Fits square cells into a container by measuring it again each frame. Init and the reflected
 * fields supply the row and column counts, CellSide turns them and the measured size into one side
 * length, and Resize writes that to the grid. Without a grid or a rectangle to measure, Resize
 * changes nothing.
 */
#include "game/shop/ui/DynamicGridLayoutGroupCanvas.h"

#include "engine/assets/Visitor.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>

namespace Orvane::Shop::UI {

PC_REGISTER_COMPONENT(DynamicGridLayoutGroupCanvas)

float DynamicGridLayoutGroupCanvas::CellSide(const engine::Vector2& size, const engine::Vector4& padding,
                                             const engine::Vector2& spacing, int line, int column) {
    const int columns = std::max(1, column), lines = std::max(1, line);
    const float byWidth = (size.x - padding.z - padding.x - spacing.x * static_cast<float>(columns - 1)) /
                          static_cast<float>(columns);
    const float byHeight = (size.y - padding.y - padding.w - spacing.y * static_cast<float>(lines - 1)) /
                           static_cast<float>(lines);
    // The tighter direction decides. A 340 × 520 container with padding and spacing of 10 and
    // three rows and columns allows (340 - 20 - 20) / 3 = 100 across and 160 down, so the side is
    // 100. Padding larger than the container gives 0, not a negative size.
    return std::max(0.0f, std::min(byWidth, byHeight));
}

void DynamicGridLayoutGroupCanvas::Init(int rows, int columns, engine::RectTransform* container) {
    line = rows;
    column = columns;
    // A null container keeps the one set before.
    if (container) containerRectTransform = container;
    Resize();
}

void DynamicGridLayoutGroupCanvas::Resize() {
    engine::GridLayoutGroup* grid = gridLayoutGroup.get();
    if (!grid) return;
    engine::RectTransform* container = containerRectTransform.get();
    if (!container) container = grid->GetComponent<engine::RectTransform>();
    if (!container) return;
    const float side = CellSide(container->rect().size(), grid->padding(), grid->spacing(), line, column);
    grid->cellSize({side, side});
    grid->constraint(engine::GridConstraint::FixedColumnCount);
    grid->constraintCount(std::max(1, column));
}

void DynamicGridLayoutGroupCanvas::Awake() {
    if (!gridLayoutGroup) gridLayoutGroup = GetComponent<engine::GridLayoutGroup>();
}

void DynamicGridLayoutGroupCanvas::LateUpdate() {
    Resize();
}

void DynamicGridLayoutGroupCanvas::Reflect(engine::Visitor& v) {
    v.Field("line", line);
    v.Field("column", column);
    v.Field("gridLayoutGroup", gridLayoutGroup);
    v.Field("containerRectTransform", containerRectTransform);
}

}  // namespace Orvane::Shop::UI
