#pragma once

#include <sstream>
#include <string>
#include <string_view>

namespace engine {

namespace detail {
inline void FormatRest(std::ostringstream& out, std::string_view fmt) {
    out << fmt;
}

template <typename T, typename... Rest>
void FormatRest(std::ostringstream& out, std::string_view fmt, const T& value, const Rest&... rest) {
    const size_t at = fmt.find("{}");
    if (at == std::string_view::npos) {
        out << fmt;
        return;
    }
    out << fmt.substr(0, at) << value;
    FormatRest(out, fmt.substr(at + 2), rest...);
}
}  // namespace detail

/// Builds a string by replacing each "{}" in order with the next argument (streamed).
template <typename... Args>
std::string Fmt(std::string_view fmt, const Args&... args) {
    std::ostringstream out;
    detail::FormatRest(out, fmt, args...);
    return out.str();
}

}  // namespace engine
