#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"

class Sliceable;

/// Common shape of the components that react to a cut: on start each finds the Sliceable on its
/// object and subscribes its handler to one of its callbacks; it unsubscribes when destroyed. A
/// reaction without a Sliceable on its object does nothing.
class SliceReaction : public engine::GameBehaviour {
public:
    /// The Sliceable on the same object, found on start when not set.
    engine::Ref<Sliceable> sliceable;

    void Start() override;
    void OnDestroy() override;

protected:
    /// Adds the handler to the sliceable's callbacks.
    virtual void Subscribe(Sliceable& target) = 0;
};
