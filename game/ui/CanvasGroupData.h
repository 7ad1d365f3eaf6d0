#pragma once

namespace engine {
class CanvasGroup;
class Visitor;
}  // namespace engine

/// One canvas-group state of a menu element's pose. Defaults are those of a new group.
struct CanvasGroupData {
    /// Opacity, 0..1.
    float Alpha = 1.0f;
    bool Interactable = true;
    bool BlockRaycasts = true;
    bool IgnoreParentGroups = false;

    CanvasGroupData() = default;
    CanvasGroupData(const CanvasGroupData&) = default;
    CanvasGroupData& operator=(const CanvasGroupData&) = default;

    /// Fills every field from `group`; nothing for null.
    void PullFromCanvasGroup(const engine::CanvasGroup* group);
    /// Writes every field to `group`; nothing for null.
    void PushToCanvasGroup(engine::CanvasGroup* group) const;

    bool operator==(const CanvasGroupData&) const = default;

    /// Serialised fields, in declaration order.
    void Reflect(engine::Visitor& v);
};
