#pragma once

#include "engine/assets/TypeRegistry.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector4.h"

namespace engine {
class GridLayoutGroup;
class RectTransform;
class Visitor;
}  // namespace engine

namespace Orvane::Shop::UI {

/// Keeps a grid's cells square and as large as `line` rows and `column` columns allow inside the
/// container, every frame (the page's size follows the screen).
class DynamicGridLayoutGroupCanvas : public engine::GameBehaviour {
    PC_COMPONENT(DynamicGridLayoutGroupCanvas)
public:
    /// Rows of the grid.
    int line = 3;
    /// Columns of the grid.
    int column = 3;
    /// The grid sized; none: nothing happens.
    engine::Ref<engine::GridLayoutGroup> gridLayoutGroup;
    /// The rectangle the grid fills (default: the grid's own).
    engine::Ref<engine::RectTransform> containerRectTransform;

    /// Side of a square cell for a container of `size` (canvas units) with the grid's padding
    /// (x left, y bottom, z right, w top) and spacing.
    static float CellSide(const engine::Vector2& size, const engine::Vector4& padding,
                          const engine::Vector2& spacing, int line, int column);
    /// Takes the grid's size and the container to measure.
    void Init(int rows, int columns, engine::RectTransform* container);
    /// Sizes the cells now.
    void Resize();

    void Awake() override;
    void LateUpdate() override;
    void Reflect(engine::Visitor& v);
};

}  // namespace Orvane::Shop::UI
