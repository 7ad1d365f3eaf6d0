#include "engine/core/Random.h"

#include <chrono>

namespace engine {
namespace {

Random::State MakeState(uint32_t seed) {
    // Spread the seed over four words with the classic Knuth multiplier so that
    // nearby seeds give unrelated sequences.
    Random::State s{};
    s.s0 = seed;
    s.s1 = s.s0 * 1812433253u + 1u;
    s.s2 = s.s1 * 1812433253u + 1u;
    s.s3 = s.s2 * 1812433253u + 1u;
    if ((s.s0 | s.s1 | s.s2 | s.s3) == 0) s.s3 = 1;  // xorshift must not start at all zeros
    return s;
}

Random::State& Current() {
    static Random::State state =
        MakeState(static_cast<uint32_t>(std::chrono::steady_clock::now().time_since_epoch().count()));
    return state;
}

}  // namespace

void Random::InitState(int32_t seed) {
    Current() = MakeState(static_cast<uint32_t>(seed));
}
Random::State Random::state() {
    return Current();
}
void Random::state(const State& value) {
    Current() = value;
}

uint32_t Random::NextUInt() {
    State& s = Current();
    uint32_t t = s.s0 ^ (s.s0 << 11);
    s.s0 = s.s1;
    s.s1 = s.s2;
    s.s2 = s.s3;
    s.s3 = s.s3 ^ (s.s3 >> 19) ^ (t ^ (t >> 8));
    return s.s3;
}

float Random::value() {
    // 23 random bits over 2^23 - 1 steps reaches both 0 and 1 exactly.
    return static_cast<float>(NextUInt() & 0x7FFFFFu) / static_cast<float>(0x7FFFFFu);
}

float Random::Range(float min, float max) {
    const float t = value();
    return min + (max - min) * t;
}

int Random::Range(int min, int max) {
    if (max <= min) return min;
    const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(max) - min);
    return static_cast<int>(min + static_cast<int64_t>(NextUInt() % span));
}

}  // namespace engine
