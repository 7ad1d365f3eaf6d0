/*
 * Lets one cut settle a whole group. Start subscribes to the Sliceables among this object's
 * children, and the first successful cut shrinks the uncut ones to nothing and destroys them.
 * OnSlice then empties the list, so a later cut finds nothing left to remove.
 */
#include "game/content/ending/EndBonusHolder.h"

#include "engine/assets/Visitor.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TransformTweens.h"
#include "game/slicing/Sliceable.h"
#include "game/slicing/SlicingKit.h"

PC_REGISTER_COMPONENT(EndBonusHolder)

void EndBonusHolder::Reflect(engine::Visitor&) {}

void EndBonusHolder::Start() {
    sliceables.clear();
    for (Sliceable* s : GetComponentsInChildren<Sliceable>(true)) {
        sliceables.emplace_back(s);
        s->onSliced.Add(this, &EndBonusHolder::OnSlice);
    }
}

void EndBonusHolder::OnDestroy() {
    // The references are weak: a member already freed reads as null and is skipped.
    for (const auto& s : sliceables)
        if (Sliceable* live = s.get()) live->onSliced.RemoveAll(this);
}

void EndBonusHolder::OnSlice(const SliceResult& result) {
    if (!result.sliced) return;
    const engine::GameObject* positive = result.positive.get();
    const engine::GameObject* negative = result.negative.get();
    for (const auto& s : sliceables) {
        Sliceable* other = s.get();
        if (!other) continue;
        engine::GameObject* go = other->gameObject();
        // The member that was cut goes with its cut; its halves are left to their own reactions.
        if (go == positive || go == negative || go->IsDestroyPending()) continue;
        // Unsubscribed before the shrink starts, so this member cannot call back here during it.
        other->onSliced.RemoveAll(this);
        engine::Object::Destroy(other);
        // Held weakly because the object may be freed before the shrink ends; the callback then
        // does nothing.
        engine::Ref<engine::GameObject> doomed(go);
        engine::TweenScale(go->transform(), 0.0f, kShrinkSeconds)
            .SetEase(engine::Ease::InOutSine)
            .OnComplete([doomed] {
                if (engine::GameObject* object = doomed.get()) engine::Object::Destroy(object);
            });
    }
    sliceables.clear();
}
