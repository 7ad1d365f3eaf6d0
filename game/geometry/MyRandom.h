#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"

#include <cstdint>

/// Reproducible random numbers for level content: a draw depends only on its own seed and the
/// scene's level seed, and never disturbs the engine's global random sequence.
class MyRandom : public engine::MonoBehaviour {
public:
    /// The one MyRandom of the game scene; none until it wakes.
    static engine::Ref<MyRandom> instance;

    // Serialised fields, in declaration order (the type's field list for scene data goes here).

    /// Level seed added to every draw's own seed; set in the scene.
    int32_t seed = 0;

    void Awake() override;

    /// An int in min..max-1 drawn from the seed _seed + instance's seed; the global generator
    /// is left as it was.
    static int Range(int min, int max, int _seed);
    /// A float in min..max (both included) drawn from the seed _seed + instance's seed; the global
    /// generator is left as it was.
    static float Range(float min, float max, int _seed);
};
