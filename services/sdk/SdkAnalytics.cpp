#include "services/sdk/SdkAnalytics.h"

#include "engine/assets/JsonValues.h"

#include <cmath>

namespace sdk {

const AnalyticsValue* AnalyticsEvent::Find(const std::string& key) const {
    for (const AnalyticsProperty& p : properties)
        if (p.first == key) return &p.second;
    return nullptr;
}

std::string AnalyticsEvent::ToJsonLine() const {
    engine::Json line = engine::Json::object();
    line["event"] = name;
    line["time"] = std::isfinite(time) ? time : 0.0f;
    for (const auto& [key, value] : properties) {
        // "event" and "time" name the line itself; a property cannot replace them.
        if (key == "event" || key == "time") continue;
        std::visit(
            [&](const auto& v) {
                using V = std::decay_t<decltype(v)>;
                if constexpr (std::is_same_v<V, double>)
                    line[key] = std::isfinite(v) ? engine::Json(v) : engine::Json(nullptr);
                else
                    line[key] = v;
            },
            value);
    }
    // Invalid UTF-8 in a label is replaced rather than failing the whole line.
    return line.dump(-1, ' ', false, engine::Json::error_handler_t::replace);
}

}  // namespace sdk
