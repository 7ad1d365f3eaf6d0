#pragma once

#include "engine/assets/TypeRegistry.h"
#include "engine/core/Component.h"

namespace engine {

class GameObject;
class Visitor;

/// What the canvas groups above an interface object (its own included) make of it: the alpha
/// its graphics are drawn with and whether it takes pointer input. An object outside every
/// group is opaque, interactable and blocks raycasts.
struct CanvasGroupState {
    /// Product of the alphas of the groups in force, 0..1.
    float alpha = 1.0f;
    /// False when any group in force is not interactable (buttons and toggles ignore presses).
    bool interactable = true;
    /// False when any group in force lets raycasts through (its graphics are not hit).
    bool blocksRaycasts = true;

    bool operator==(const CanvasGroupState&) const = default;
};

/// Fades and switches input for a whole interface subtree at once. The values combine down the
/// tree: alphas multiply and the two switches must hold in every group, up to and including the
/// first group that ignores its parent groups. A disabled group (or one on an inactive object)
/// takes no part.
class CanvasGroup : public Behaviour {
    PC_COMPONENT(CanvasGroup)
public:
    /// Opacity of the subtree, 0..1 (values outside are clamped when combined).
    float alpha() const { return alpha_; }
    void alpha(float value) { alpha_ = value; }
    /// Whether the subtree's buttons and toggles react to the pointer.
    bool interactable() const { return interactable_; }
    void interactable(bool value) { interactable_ = value; }
    /// Whether the subtree's graphics are hit by pointer raycasts (false lets them through).
    bool blocksRaycasts() const { return blocksRaycasts_; }
    void blocksRaycasts(bool value) { blocksRaycasts_ = value; }
    /// Whether this group stops the combination: groups above it then have no effect below it.
    bool ignoreParentGroups() const { return ignoreParentGroups_; }
    void ignoreParentGroups(bool value) { ignoreParentGroups_ = value; }

    /// This group's own contribution combined into the state inherited from above.
    CanvasGroupState Combine(const CanvasGroupState& inherited) const;
    /// The state in force at `object`: every enabled group from the object up to the root (or up
    /// to the first that ignores its parents), combined. The renderer and the event system use
    /// the same rule while walking down the tree.
    static CanvasGroupState Resolve(const GameObject* object);

    /// The serialised settings, in declaration order.
    void Reflect(Visitor& v);

private:
    float alpha_ = 1.0f;
    bool interactable_ = true;
    bool blocksRaycasts_ = true;
    bool ignoreParentGroups_ = false;
};

}  // namespace engine
