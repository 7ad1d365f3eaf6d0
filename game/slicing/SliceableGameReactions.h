#pragma once

// Reactions that act on the strip and the level flow.

#include "engine/assets/TypeRegistry.h"
#include "engine/core/Routine.h"
#include "game/common/Menu.h"
#include "game/slicing/SliceReaction.h"

namespace engine {
class Visitor;
}
struct SliceResult;

/// Lengthens the strip (not in rainbow mode).
class SliceableAddLenght : public SliceReaction {
    PC_COMPONENT(SliceableAddLenght)
public:
    /// Length added at the tail, world units.
    float lenght = 0.0f;

    void Reflect(engine::Visitor& v);
    void OnSliced(const SliceResult& result);

protected:
    void Subscribe(Sliceable& target) override;
};

/// Adds whole sections to the strip (not in rainbow mode).
class SliceableAddSection : public SliceReaction {
    PC_COMPONENT(SliceableAddSection)
public:
    int count = 0;

    void Reflect(engine::Visitor& v);
    void OnSliced(const SliceResult& result);

protected:
    void Subscribe(Sliceable& target) override;
};

/// Changes the menu a while after a cut (ends the level).
class SliceableSetMenu : public SliceReaction {
    PC_COMPONENT(SliceableSetMenu)
public:
    Menu menu = Menu::GameWon;
    /// Seconds before the change.
    float delay = 0.0f;

    void Reflect(engine::Visitor& v);
    void OnSliced(const SliceResult& result);

protected:
    void Subscribe(Sliceable& target) override;
};

/// Sets the ending tower's multiplier when cut (nothing when the level has no multiplier counter).
class SliceableMultiplicator : public SliceReaction {
    PC_COMPONENT(SliceableMultiplicator)
public:
    float multiplicator = 1.0f;

    void Reflect(engine::Visitor& v);
    void OnSliced(const SliceResult& result);

protected:
    void Subscribe(Sliceable& target) override;
};
