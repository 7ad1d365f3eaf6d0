#pragma once

#include <string>

namespace Orvane::Shop::UI {

/// A number as the shop's buttons and counters show it: whole below a thousand, then with a
/// suffix (K, M, B, T) and at most three significant digits, never rounded up past what it is
/// (999 999 reads "999K", 1 250 reads "1.2K", 58 600 000 reads "58.6M"). Negative numbers keep
/// their sign.
std::string ShortNumber(double value);

}  // namespace Orvane::Shop::UI
