#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace sdk {

/// The value of an analytics property.
using AnalyticsValue = std::variant<bool, int64_t, double, std::string>;
/// One named property of an analytics event.
using AnalyticsProperty = std::pair<std::string, AnalyticsValue>;

/// One analytics event as the SDK sent it.
struct AnalyticsEvent {
    /// "game_started", "game_finished" or the name the game gave ("shop_payment").
    std::string name;
    std::vector<AnalyticsProperty> properties;
    /// Unscaled seconds since the engine started.
    float time = 0.0f;

    /// The value of property `key`, or null.
    const AnalyticsValue* Find(const std::string& key) const;
    /// The event as one line of the log: a JSON object with "event", "time" and the properties.
    std::string ToJsonLine() const;
};

}  // namespace sdk
