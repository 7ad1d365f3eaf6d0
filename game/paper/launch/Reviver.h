#pragma once

#include "engine/assets/TypeRegistry.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class Visitor;
}

class Paper;

/// The launcher of a revive: it rebuilds the strip among its children to the length the last run
/// ended with, hands it to the camera and starts its flight, and lets it go (detaches it) on the
/// first hold after the menu's first second.
class Reviver : public engine::GameBehaviour {
    PC_COMPONENT(Reviver)
public:
    /// Fewest sections a revive gives, and the fewest with the paper look variant.
    static constexpr int kMinSections = 1;
    static constexpr int kMinSectionsPaperAB = 8;

    /// The strip among the children, found on start; none without one.
    engine::Ref<Paper> paper;
    /// Set once the strip has been let go.
    bool released = false;

    /// Sections a strip of `resolution` gets for a run that ended at `lenght` (world units):
    /// lenght / resolution rounded half to even, at least the minimum of the paper variant.
    static int SectionCount(float lenght, float resolution, bool paperAB);

    /// Lets the strip go now: detaches it from the reviver.
    void Release();

    /// Finds the strip, rebuilds it, frames it and starts its flight.
    void Start() override;
    /// Lets the strip go on a hold after the menu's first second.
    void Update() override;

    /// The serialised fields.
    void Reflect(engine::Visitor& v);
};
