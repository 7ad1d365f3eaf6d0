/*
 * Shortens a number for display by dividing it down to a suffix tier and cutting the surplus
 * digits; a value that is not finite reads "0".
 */
#include "game/shop/ui/ShortNumber.h"

#include <array>
#include <cmath>
#include <cstdio>

namespace Orvane::Shop::UI {

std::string ShortNumber(double value) {
    if (!std::isfinite(value)) return "0";
    const bool negative = value < 0.0;
    double whole = std::floor(std::fabs(value));
    static constexpr std::array<const char*, 5> kSuffixes{"", "K", "M", "B", "T"};
    size_t tier = 0;
    double scaled = whole;
    // Stops at the last suffix, so larger values keep growing in front of the T: 5e15 reads
    // "5000T".
    while (scaled >= 1000.0 && tier + 1 < kSuffixes.size()) {
        scaled /= 1000.0;
        ++tier;
    }
    char buffer[48];
    if (tier == 0) {
        std::snprintf(buffer, sizeof buffer, "%s%.0f", negative ? "-" : "", whole);
        return buffer;
    }
    // Three significant digits, cut (not rounded) so that a price never reads higher than it is.
    const int decimals = scaled >= 100.0 ? 0 : 1;
    const double step = std::pow(10.0, decimals);
    // 1250 scales to 1.25, becomes 12.5, is cut to 12 and reads 1.2. The tiny addend keeps a
    // product that lands just below a whole number from losing a step.
    double cut = std::floor(scaled * step + 1e-9) / step;
    std::snprintf(buffer, sizeof buffer, "%.*f", decimals, cut);
    std::string digits = buffer;
    // "1.0K" reads "1K".
    if (digits.size() > 2 && digits.compare(digits.size() - 2, 2, ".0") == 0)
        digits.resize(digits.size() - 2);
    return (negative ? "-" : "") + digits + kSuffixes[tier];
}

}  // namespace Orvane::Shop::UI
