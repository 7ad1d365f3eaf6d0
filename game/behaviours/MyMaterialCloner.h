#pragma once

#include "engine/assets/TypeRegistry.h"
#include "engine/core/Component.h"

#include <vector>

namespace engine {
class Visitor;
}

/// Gives the object's renderer private copies of its materials when it wakes, so that later
/// colour changes on this object leave every other user of the materials alone.
class MyMaterialCloner : public engine::GameBehaviour {
    PC_COMPONENT(MyMaterialCloner)
public:
    /// Copy every slot.
    bool All = true;
    /// Slot indices to copy when All is not set.
    std::vector<int> IDs;
    /// Set once the copies were made. Not carried into a copy of the object: the copy makes its
    /// own, or it would share this object's.
    bool cloningDone = false;

    /// The serialised settings, in declaration order.
    void Reflect(engine::Visitor& v);

    /// Copies the chosen slots unless already done.
    void Awake() override;
};
