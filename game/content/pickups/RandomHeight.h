#pragma once

#include "engine/assets/TypeRegistry.h"
#include "engine/core/Component.h"

namespace engine {
class Visitor;
}

/// Varies the height of consecutive objects by a damped random walk: the first one ever sets the
/// reference height, each later one moves on from the previous one's height, pulled back towards
/// the reference, so that a row of them forms a smooth random profile.
class RandomHeight : public engine::GameBehaviour {
    PC_COMPONENT(RandomHeight)
public:
    /// How far from the reference height the walk aims, world units.
    float amplitude = 0.0f;
    /// Share of the random pull added to the vertical speed at each object.
    float frequence = 0.01f;
    /// Damping of the vertical speed (0: none); negative values count as 0.
    float damping = 0.0f;

    /// The walk, shared by every instance for as long as the game runs: whether the first object
    /// set it up, its present speed and height and the reference height (local y, world units).
    static inline bool isInit = false;
    static inline float heightSpeed = 0.0f;
    static inline float height = 0.0f;
    static inline float initHeight = 0.0f;

    /// Takes the next height of the walk (the first instance sets the reference) and moves the
    /// object's local y there.
    void Start() override;

    /// The serialised fields, in declaration order.
    void Reflect(engine::Visitor& v);
};
