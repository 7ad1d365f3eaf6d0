#pragma once

#include "engine/assets/TypeRegistry.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"

#include <vector>

namespace engine {
class Visitor;
}
class Sliceable;
struct SliceResult;

/// A group of bonus objects of which only the first one cut counts: when one is cut, the others
/// can no longer be cut and shrink away.
class EndBonusHolder : public engine::GameBehaviour {
    PC_COMPONENT(EndBonusHolder)
public:
    /// Seconds the other objects take to shrink away.
    static constexpr float kShrinkSeconds = 0.5f;

    /// The group: every sliceable among the holder's descendants, taken on start.
    std::vector<engine::Ref<Sliceable>> sliceables;

    /// Takes the group and listens to each of its sliceables.
    void Start() override;
    void OnDestroy() override;
    /// A member was cut: every other member loses its Sliceable, shrinks to nothing and goes.
    void OnSlice(const SliceResult& result);

    void Reflect(engine::Visitor& v);
};
