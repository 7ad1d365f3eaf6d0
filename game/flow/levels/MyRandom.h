#pragma once

#include "engine/assets/TypeRegistry.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"

#include <cstdint>

/// Reproducible random numbers for level content: a draw depends only on its own seed and the
/// scene's level seed, and never disturbs the engine's global random sequence.
class MyRandom : public engine::GameBehaviour {
    PC_COMPONENT(MyRandom)
public:
    /// The one MyRandom of the game scene; none until it wakes.
    static engine::Ref<MyRandom> instance;

    // Serialised fields, in declaration order (listed by Reflect).

    /// Level seed added to every draw's own seed; set in the scene.
    int32_t seed = 0;

    /// Becomes the scene's instance.
    void Awake() override;
    /// Visits the serialised fields: seed.
    void Reflect(engine::Visitor& v);

    /// An int in min..max-1 drawn from the seed _seed + instance's seed; the global generator
    /// is left as it was.
    static int Range(int min, int max, int _seed);
    /// A float in min..max (both included) drawn from the seed _seed + instance's seed; the global
    /// generator is left as it was.
    static float Range(float min, float max, int _seed);
};
