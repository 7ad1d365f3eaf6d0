#pragma once

#include "engine/assets/TypeRegistry.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class Visitor;
}

class Paper;
class PaperSection;

/// Keeps the trail renderers of the strip's sections on at the tail only: after every change of
/// sections, the last section's trails are switched on (off while the menu is Ending) and every
/// other section's off.
class PaperTrails : public engine::GameBehaviour {
    PC_COMPONENT(PaperTrails)
public:
    /// The strip on the same object.
    engine::Ref<Paper> paper;

    /// Switches the sections' trails as described above; the arguments are not used.
    void Refresh(PaperSection* paperSection, int index);

    /// Takes the strip on its object and listens to its section additions and removals.
    void Awake() override;
    /// Stops listening.
    void OnDestroy() override;

    /// The serialised fields, in declaration order.
    void Reflect(engine::Visitor& v);
};
