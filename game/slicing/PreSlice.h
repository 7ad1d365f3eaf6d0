#pragma once

#include "engine/assets/TypeRegistry.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Plane.h"
#include "engine/math/Vector3.h"

namespace engine {
class Visitor;
}  // namespace engine

class Sliceable;
struct SliceResult;

/// Pre-cuts the sliceable among its children into a stack of slices at start-up: `count` cuts
/// along parallel planes `delta` apart, centred on the object, one cut per frame at most, each
/// only once the previous one is finished, each cutting the piece left on the positive side.
class PreSlice : public engine::Behaviour {
    PC_COMPONENT(PreSlice)
public:
    /// Spacing of the planes, world units.
    float delta = 0.5f;
    /// Number of cuts.
    int count = 10;
    /// Euler angles (degrees) turning world up onto the planes' normal.
    engine::Vector3 orientation{90.0f, 0.0f, 0.0f};
    /// Next cut.
    int index = 0;
    /// The piece to cut next; none once a cut left no positive piece.
    engine::Ref<Sliceable> currentSliceable;
    /// No cut pending.
    bool ready = true;

    void Reflect(engine::Visitor& v);
    void Start() override;
    void Update() override;

    /// Plane `i`: normal = orientation applied to world up, through the object's position moved
    /// along it by delta × (−0.5 × (count − 1) + i).
    engine::Plane GetPlane(int i) const;

private:
    void OnCut(const SliceResult& result);
};
