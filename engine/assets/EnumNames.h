#pragma once

#include <initializer_list>
#include <string_view>
#include <vector>

namespace engine {

/// The names data files use for the members of one enum, in member order (member i is value i).
struct EnumNames {
    EnumNames(std::string_view typeName, std::initializer_list<std::string_view> names)
        : typeName(typeName), names(names) {}

    /// The enum's own name, for messages.
    std::string_view typeName;
    std::vector<std::string_view> names;

    /// The name of `value`, or empty when it has none.
    std::string_view NameOf(int value) const {
        return value >= 0 && static_cast<size_t>(value) < names.size() ? names[static_cast<size_t>(value)]
                                                                       : std::string_view{};
    }
    /// The value called `name`; false when there is none.
    bool ValueOf(std::string_view name, int& value) const {
        for (size_t i = 0; i < names.size(); ++i) {
            if (names[i] == name) {
                value = static_cast<int>(i);
                return true;
            }
        }
        return false;
    }
};

}  // namespace engine

/// Declares the data names of an enum's members, in order:
/// `PC_ENUM_NAMES(GateType, "ADDITION", "SUBSTRACTION", "MULTIPLICATION", "DIVISION")`.
/// Write it in the namespace that holds the enum (for an enum inside a class, the class's
/// namespace, with the qualified name); the visitor finds it by argument-dependent lookup.
#define PC_ENUM_NAMES(Enum, ...)                                                  \
    [[maybe_unused]] inline const ::engine::EnumNames& PcEnumNames(const Enum*) { \
        static const ::engine::EnumNames pcNames(#Enum, {__VA_ARGS__});           \
        return pcNames;                                                           \
    }
