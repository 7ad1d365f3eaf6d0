#pragma once

#include "engine/math/Quaternion.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace engine {
class RectTransform;
class Visitor;
}  // namespace engine

/// One pose of an interface rectangle, as a menu element stores it: layout, rotation and scale.
/// The defaults are those of a new RectTransform, so a pose written partly in data changes only
/// what it names.
struct RectTransformData {
    /// Local position of the object's transform; stored, never applied by a transition.
    engine::Vector3 LocalPosition{0.0f, 0.0f, 0.0f};
    /// Offset of the pivot from its anchor point, parent units.
    engine::Vector2 AnchoredPosition{0.0f, 0.0f};
    /// Size minus the span between the anchors, parent units.
    engine::Vector2 SizeDelta{100.0f, 100.0f};
    /// Lower-left anchor, normalised in the parent rect.
    engine::Vector2 AnchorMin{0.5f, 0.5f};
    /// Upper-right anchor, normalised in the parent rect.
    engine::Vector2 AnchorMax{0.5f, 0.5f};
    /// Pivot, normalised in the rect.
    engine::Vector2 Pivot{0.5f, 0.5f};
    engine::Vector3 LocalScale{1.0f, 1.0f, 1.0f};
    engine::Quaternion LocalRotation = engine::Quaternion::identity;

    RectTransformData() = default;
    RectTransformData(const RectTransformData&) = default;
    RectTransformData& operator=(const RectTransformData&) = default;

    /// Fills every field from `transform` (and its object's transform); nothing for null.
    void PullFromTransform(const engine::RectTransform* transform);
    /// Writes every field back to `transform`; nothing for null.
    void PushToTransform(engine::RectTransform* transform) const;

    bool operator==(const RectTransformData&) const = default;

    /// Serialised fields, in declaration order.
    void Reflect(engine::Visitor& v);
};
