/*
 * Moves four settings between a live canvas group and a plain record: pulling takes a snapshot,
 * pushing writes it back, and Reflect hands the same four to a visitor by name. The record keeps
 * no pointer to the group.
 */
#include "game/ui/CanvasGroupData.h"

#include "engine/assets/Visitor.h"
#include "engine/ui/CanvasGroup.h"

void CanvasGroupData::PullFromCanvasGroup(const engine::CanvasGroup* group) {
    if (!group) return;
    Alpha = group->alpha();
    Interactable = group->interactable();
    BlockRaycasts = group->blocksRaycasts();
    IgnoreParentGroups = group->ignoreParentGroups();
}

void CanvasGroupData::PushToCanvasGroup(engine::CanvasGroup* group) const {
    if (!group) return;
    group->alpha(Alpha);
    group->interactable(Interactable);
    group->blocksRaycasts(BlockRaycasts);
    group->ignoreParentGroups(IgnoreParentGroups);
}

void CanvasGroupData::Reflect(engine::Visitor& v) {
    v.Field("Alpha", Alpha);
    v.Field("Interactable", Interactable);
    v.Field("BlockRaycasts", BlockRaycasts);
    v.Field("IgnoreParentGroups", IgnoreParentGroups);
}
