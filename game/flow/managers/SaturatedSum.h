#pragma once

#include <cstdint>
#include <limits>

/// a + b held to the int range, so that a huge balance or score never wraps around to a negative.
inline int SaturatedSum(int a, int b) {
    const int64_t sum = static_cast<int64_t>(a) + static_cast<int64_t>(b);
    if (sum > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
    if (sum < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
    return static_cast<int>(sum);
}
