/*
 * Ties a derived handler to a Sliceable: Start subscribes it, and OnDestroy clears both callback
 * lists of this object, whichever Subscribe used.
 */
#include "game/slicing/SliceReaction.h"

#include "engine/core/GameObject.h"
#include "game/slicing/Sliceable.h"

void SliceReaction::Start() {
    if (!sliceable) sliceable = GetComponent<Sliceable>();
    if (Sliceable* target = sliceable.get()) Subscribe(*target);
}

void SliceReaction::OnDestroy() {
    if (Sliceable* target = sliceable.get()) {
        target->onSliced.RemoveAll(this);
        target->onSliceTry.RemoveAll(this);
    }
}
