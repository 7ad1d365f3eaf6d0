/*
 * Combines the opacity and input switches of canvas groups into one state. Combine folds a single
 * group into the state inherited from above, and Resolve finds the state at an object by climbing
 * its parents and then folding the gathered groups with Combine. Nothing is cached, so a changed
 * setting shows at the next call.
 */
#include "engine/ui/CanvasGroup.h"

#include "engine/assets/Visitor.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

#include <algorithm>
#include <vector>

namespace engine {

PC_REGISTER_COMPONENT(CanvasGroup)

CanvasGroupState CanvasGroup::Combine(const CanvasGroupState& inherited) const {
    // With an inherited alpha of 0.5 and an own alpha of 0.8 the result is 0.4, or 0.8 when the
    // parents are ignored, as the fold then restarts from the neutral state.
    CanvasGroupState state = ignoreParentGroups_ ? CanvasGroupState{} : inherited;
    state.alpha *= std::clamp(alpha_, 0.0f, 1.0f);
    state.interactable = state.interactable && interactable_;
    state.blocksRaycasts = state.blocksRaycasts && blocksRaycasts_;
    return state;
}

CanvasGroupState CanvasGroup::Resolve(const GameObject* object) {
    // Gather the groups in force from the object upwards, then combine them top-down so the
    // answer is the same as the one a walk down the tree computes.
    std::vector<const CanvasGroup*> groups;
    for (const Transform* t = object ? object->transform() : nullptr; t; t = t->parent()) {
        const GameObject* go = t->gameObject();
        if (!go) break;
        bool stop = false;
        for (const CanvasGroup* group : go->GetComponents<CanvasGroup>()) {
            if (!group->isActiveAndEnabled()) continue;
            groups.push_back(group);
            stop = stop || group->ignoreParentGroups();
        }
        // Tested after the inner loop, so the other enabled groups on the same object are still
        // gathered.
        if (stop) break;
    }
    CanvasGroupState state;
    for (auto it = groups.rbegin(); it != groups.rend(); ++it)
        state = (*it)->Combine(state);
    return state;
}

void CanvasGroup::Reflect(Visitor& v) {
    v.Field("alpha", alpha_);
    v.Field("interactable", interactable_);
    v.Field("blocksRaycasts", blocksRaycasts_);
    v.Field("ignoreParentGroups", ignoreParentGroups_);
}

}  // namespace engine
