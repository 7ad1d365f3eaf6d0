#pragma once

#include <cstdint>

namespace engine {

/// The engine's one global random generator (xorshift128). Its whole state can be read
/// and restored, so a seeded draw can leave the global sequence untouched.
class Random {
public:
    struct State {
        uint32_t s0, s1, s2, s3;
        bool operator==(const State&) const = default;
    };

    /// Reseeds the generator.
    static void InitState(int32_t seed);
    static State state();
    static void state(const State& value);

    /// Uniform float in [0, 1], both ends included.
    static float value();
    /// Uniform float in [min, max], both ends included (order-insensitive).
    static float Range(float min, float max);
    /// Uniform int in [min, max) — the upper end excluded; returns min when max <= min.
    static int Range(int min, int max);
    /// Next raw 32-bit output.
    static uint32_t NextUInt();
};

}  // namespace engine
