#pragma once

// Reactions that remove things after a cut.

#include "engine/assets/TypeRegistry.h"
#include "engine/core/Object.h"
#include "game/slicing/SliceReaction.h"

#include <vector>

namespace engine {
class Component;
class Visitor;
}  // namespace engine
struct SliceResult;

/// Destroys the pieces of a cut after a delay each.
class SliceableDestroy : public SliceReaction {
    PC_COMPONENT(SliceableDestroy)
public:
    /// Seconds before each piece goes.
    float posDelay = 1.0f;
    float negDelay = 1.0f;

    void Reflect(engine::Visitor& v);
    /// Slice done: schedules the pieces' destruction.
    void PlaySound(const SliceResult& result);

protected:
    void Subscribe(Sliceable& target) override;
};

/// Removes components: the listed ones from the object when a cut is accepted, and those of the
/// same kinds from the pieces.
class SliceableDestroyComponents : public SliceReaction {
    PC_COMPONENT(SliceableDestroyComponents)
public:
    bool onSliceTry = true;
    std::vector<engine::Ref<engine::Component>> components;

    void Reflect(engine::Visitor& v);
    /// Slice attempt: destroys the listed components.
    void OnSliceTry();
    /// Slice done: removes components of the listed kinds from each piece.
    void OnSliced(const SliceResult& result);

protected:
    void Subscribe(Sliceable& target) override;

private:
    /// Type names of the listed components, taken on the attempt (before they go).
    std::vector<std::string> kinds_;
};
