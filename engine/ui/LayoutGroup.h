#pragma once

#include "engine/assets/EnumNames.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/core/Component.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector4.h"

#include <vector>

namespace engine {

class RectTransform;
class Visitor;

/// Where a layout group puts its block of children inside its rectangle.
enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight,
};
PC_ENUM_NAMES(TextAnchor, "UpperLeft", "UpperCenter", "UpperRight", "MiddleLeft", "MiddleCenter",
              "MiddleRight", "LowerLeft", "LowerCenter", "LowerRight")

/// Base of the components that place their children's rect transforms (the canvas walk asks
/// them to just before it visits the children, so scene data and code never place them by
/// hand). Children that are inactive or whose LayoutElement ignores layout are left alone.
class LayoutGroup : public Behaviour {
public:
    /// Space kept free inside the rectangle: x left, y bottom, z right, w top (canvas units).
    const Vector4& padding() const { return padding_; }
    void padding(const Vector4& value) { padding_ = value; }
    TextAnchor childAlignment() const { return childAlignment_; }
    void childAlignment(TextAnchor value) { childAlignment_ = value; }

    /// Places the children now.
    virtual void SetLayout() = 0;
    /// The children this group places, in hierarchy order.
    std::vector<RectTransform*> LayoutChildren() const;

protected:
    void ReflectLayout(Visitor& v);
    /// Fraction (0, 0.5 or 1) of the free space that goes before the block, per axis (y from
    /// the top).
    Vector2 AlignmentFraction() const;

    Vector4 padding_{0.0f, 0.0f, 0.0f, 0.0f};
    TextAnchor childAlignment_ = TextAnchor::UpperLeft;
};

/// How a grid decides its column count.
enum class GridConstraint { Flexible, FixedColumnCount, FixedRowCount };
PC_ENUM_NAMES(GridConstraint, "Flexible", "FixedColumnCount", "FixedRowCount")

/// Places children in a grid of equal cells, row by row from the top-left: as many columns as
/// fit (Flexible) or a fixed number of columns or rows.
class GridLayoutGroup : public LayoutGroup {
    PC_COMPONENT(GridLayoutGroup)
public:
    /// Size of every cell, canvas units.
    const Vector2& cellSize() const { return cellSize_; }
    void cellSize(const Vector2& value) { cellSize_ = value; }
    /// Gap between cells, canvas units.
    const Vector2& spacing() const { return spacing_; }
    void spacing(const Vector2& value) { spacing_ = value; }
    GridConstraint constraint() const { return constraint_; }
    void constraint(GridConstraint value) { constraint_ = value; }
    /// Columns (FixedColumnCount) or rows (FixedRowCount), at least 1.
    int constraintCount() const { return constraintCount_; }
    void constraintCount(int value) { constraintCount_ = value; }

    void SetLayout() override;
    /// The serialised settings: padding, childAlignment, then the above.
    void Reflect(Visitor& v);

private:
    Vector2 cellSize_{100.0f, 100.0f};
    Vector2 spacing_{0.0f, 0.0f};
    GridConstraint constraint_ = GridConstraint::Flexible;
    int constraintCount_ = 2;
};

/// Places children side by side (horizontal) or one above the other, each at its LayoutElement's
/// preferred size (or its present size without one) and stretched across the other axis when
/// `controlChildSize` is set; LayoutElement.flexible sizes share the space left over.
class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
public:
    /// Gap between children, canvas units.
    float spacing() const { return spacing_; }
    void spacing(float value) { spacing_ = value; }
    /// Stretches children across the other axis to the rectangle's size less padding.
    bool controlChildSize() const { return controlChildSize_; }
    void controlChildSize(bool value) { controlChildSize_ = value; }

protected:
    void Arrange(bool horizontal);
    void ReflectLine(Visitor& v);

    float spacing_ = 0.0f;
    bool controlChildSize_ = false;
};

/// A row of children, left to right.
class HorizontalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
    PC_COMPONENT(HorizontalLayoutGroup)
public:
    void SetLayout() override { Arrange(true); }
    /// The serialised settings: padding, childAlignment, spacing, controlChildSize.
    void Reflect(Visitor& v) { ReflectLine(v); }
};

/// A column of children, top to bottom.
class VerticalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
    PC_COMPONENT(VerticalLayoutGroup)
public:
    void SetLayout() override { Arrange(false); }
    /// The serialised settings: padding, childAlignment, spacing, controlChildSize.
    void Reflect(Visitor& v) { ReflectLine(v); }
};

/// What a child asks of the layout group that places it. A negative size means "not set".
class LayoutElement : public Behaviour {
    PC_COMPONENT(LayoutElement)
public:
    /// The group leaves this child where it is.
    bool ignoreLayout() const { return ignoreLayout_; }
    void ignoreLayout(bool value) { ignoreLayout_ = value; }
    float minWidth() const { return minWidth_; }
    void minWidth(float value) { minWidth_ = value; }
    float minHeight() const { return minHeight_; }
    void minHeight(float value) { minHeight_ = value; }
    float preferredWidth() const { return preferredWidth_; }
    void preferredWidth(float value) { preferredWidth_ = value; }
    float preferredHeight() const { return preferredHeight_; }
    void preferredHeight(float value) { preferredHeight_ = value; }
    /// Share of the space left over (0: none).
    float flexibleWidth() const { return flexibleWidth_; }
    void flexibleWidth(float value) { flexibleWidth_ = value; }
    float flexibleHeight() const { return flexibleHeight_; }
    void flexibleHeight(float value) { flexibleHeight_ = value; }

    /// The serialised settings, in declaration order.
    void Reflect(Visitor& v);

private:
    bool ignoreLayout_ = false;
    float minWidth_ = -1.0f, minHeight_ = -1.0f;
    float preferredWidth_ = -1.0f, preferredHeight_ = -1.0f;
    float flexibleWidth_ = -1.0f, flexibleHeight_ = -1.0f;
};

}  // namespace engine
