#pragma once

#include "engine/assets/TypeRegistry.h"
#include "game/slicing/SliceReaction.h"

namespace engine {
class Visitor;
}
struct SliceResult;

/// Opens a gap between the two halves of a cut.
class SliceableSpace : public SliceReaction {
    PC_COMPONENT(SliceableSpace)
public:
    /// Width of the gap, world units.
    float space = 0.05f;
    bool isInit = false;

    void Reflect(engine::Visitor& v);
    void Start() override;
    /// Moves each piece half the gap away from the plane.
    void CreateSpace(const SliceResult& result);

protected:
    void Subscribe(Sliceable& target) override;
};

/// A pickup that sets the strip on fire when cut.
class SliceableStartFire : public SliceReaction {
    PC_COMPONENT(SliceableStartFire)
public:
    void Reflect(engine::Visitor& v);
    void OnSliced(const SliceResult& result);

protected:
    void Subscribe(Sliceable& target) override;
};

/// A pickup that makes the strip rainbow-coloured for a while when cut.
class SliceableStartRainbow : public SliceReaction {
    PC_COMPONENT(SliceableStartRainbow)
public:
    /// Seconds of rainbow mode.
    float duration = 3.0f;

    void Reflect(engine::Visitor& v);
    void OnSliced(const SliceResult& result);

protected:
    void Subscribe(Sliceable& target) override;
};
