#pragma once

#include "engine/assets/TypeRegistry.h"
#include "engine/core/Component.h"

namespace engine {
class Visitor;
}

class LineMeshRenderer;

/// A tool for trying out the line mesh: winds the first control points of the line mesh on the
/// same object into a travelling helix round the local z axis, point i at z = i.
class WaveTEST : public engine::GameBehaviour {
    PC_COMPONENT(WaveTEST)
public:
    /// How many control points move (fewer when the line has fewer).
    int maxCount = 20;
    /// Radius of the helix, local units.
    float amplitude = 1.0f;
    /// Phase step from one point to the next, radians.
    float offsetFactor = 0.5f;
    /// Turns per second of the wave.
    float frequency = 0.5f;

    /// The line mesh on the object; taken at start.
    engine::Ref<LineMeshRenderer> lineMesh;

    /// The serialised settings, in declaration order.
    void Reflect(engine::Visitor& v);

    /// Takes the line mesh.
    void Start() override;
    /// Moves point i to (amplitude cos θ, amplitude sin θ, i), θ = -offsetFactor i + 2π frequency t.
    void Update() override;
};
