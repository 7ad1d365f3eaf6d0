#include "game/shop/ShopRandom.h"

#include "engine/core/ProcessState.h"
#include "engine/core/Random.h"

#include <cstdint>
#include <optional>

namespace Orvane::Shop {

namespace {

std::optional<engine::Random::State> own;

/// A seed for the shop's generator taken from the shared state, mixed so that the two sequences
/// do not run side by side.
int32_t SeedFrom(const engine::Random::State& s) {
    uint32_t h = 0x9e3779b9u;
    for (const uint32_t word : {s.s0, s.s1, s.s2, s.s3}) {
        h ^= word + 0x7f4a7c15u + (h << 6) + (h >> 2);
        h *= 0x85ebca6bu;
    }
    return static_cast<int32_t>(h ^ (h >> 16));
}

}  // namespace

int ShopRandom::Range(int min, int max) {
    const engine::Random::State shared = engine::Random::state();
    if (own)
        engine::Random::state(*own);
    else
        engine::Random::InitState(SeedFrom(shared));
    const int value = engine::Random::Range(min, max);
    own = engine::Random::state();
    engine::Random::state(shared);
    return value;
}

void ShopRandom::Reset() {
    own.reset();
}

PC_PROCESS_STATE_RESET(Game, "shop random", [] { ShopRandom::Reset(); });

}  // namespace Orvane::Shop
