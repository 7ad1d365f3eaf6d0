/*
 * Turns typed member function pointers into uniform entries that can be called on a Component with
 * a HookArgument. Register chooses the argument kind from the parameter type at compile time and
 * wraps the pointer in a lambda; Make adds the type test, and Add stores the entry or replaces the
 * one with the same type and name. The macro does this during static initialization. Find hands
 * out pointers into the stored list, so a later registration can invalidate them.
 */
#pragma once

#include "engine/assets/Hook.h"
#include "engine/core/Component.h"

#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <vector>

namespace engine {

/// Methods that hooks may call, per component type: PC_REGISTER_METHOD(Gate, "Collect",
/// &Gate::Collect) for `void Collect()` or `void Collect(T)` with T one of int, float, bool,
/// std::string (or const std::string&), GameObject*.
class MethodRegistry {
public:
    struct Method {
        // std::type_index has no default constructor, so void fills the slot until Make sets the
        // real type.
        std::type_index type = typeid(void);
        std::string name;
        HookArgument::Kind argument = HookArgument::Kind::None;
        bool (*accepts)(const Component*) = nullptr;
        // Casts to the registered type unchecked: call it only on a component that `accepts` took,
        // with an argument of the kind in `argument`, since the wrapper reads just that one field.
        std::function<void(Component*, const HookArgument&)> call;
    };

    template <typename T>
    static bool Register(std::string_view name, void (T::*method)()) {
        return Add(Make<T>(name, HookArgument::Kind::None,
                           [method](Component* c, const HookArgument&) { (static_cast<T*>(c)->*method)(); }));
    }

    template <typename T, typename A>
    static bool Register(std::string_view name, void (T::*method)(A)) {
        using Arg = std::remove_cvref_t<A>;
        // Arg has const and references removed, so a const std::string& parameter lands in the
        // std::string branch.
        if constexpr (std::is_same_v<Arg, int>) {
            return Add(Make<T>(name, HookArgument::Kind::Int, [method](Component* c, const HookArgument& a) {
                (static_cast<T*>(c)->*method)(a.intValue);
            }));
        } else if constexpr (std::is_same_v<Arg, float>) {
            return Add(
                Make<T>(name, HookArgument::Kind::Float, [method](Component* c, const HookArgument& a) {
                    (static_cast<T*>(c)->*method)(a.floatValue);
                }));
        } else if constexpr (std::is_same_v<Arg, bool>) {
            return Add(Make<T>(name, HookArgument::Kind::Bool, [method](Component* c, const HookArgument& a) {
                (static_cast<T*>(c)->*method)(a.boolValue);
            }));
        } else if constexpr (std::is_same_v<Arg, std::string>) {
            return Add(
                Make<T>(name, HookArgument::Kind::String, [method](Component* c, const HookArgument& a) {
                    (static_cast<T*>(c)->*method)(a.stringValue);
                }));
        } else if constexpr (std::is_same_v<Arg, GameObject*>) {
            return Add(
                Make<T>(name, HookArgument::Kind::Object, [method](Component* c, const HookArgument& a) {
                    (static_cast<T*>(c)->*method)(a.objectValue.get());
                }));
        } else {
            // The condition depends on Arg, so it is evaluated only when an unsupported type
            // instantiates this branch; a plain false could fail for supported types too.
            static_assert(sizeof(Arg) == 0, "hook methods take int, float, bool, std::string or GameObject*");
            return false;
        }
    }

    /// The method called `name` that `component` has (through its type or a base), or null.
    static const Method* Find(const Component* component, std::string_view name);
    /// Whether any type registered a method with this name.
    static bool Known(std::string_view name);

private:
    template <typename T, typename F>
    static Method Make(std::string_view name, HookArgument::Kind kind, F&& call) {
        static_assert(std::is_base_of_v<Component, T>, "hook methods belong to components");
        Method m;
        m.type = typeid(T);
        m.name = std::string(name);
        m.argument = kind;
        // Also true for components derived from T, which is how Find reaches inherited methods.
        m.accepts = [](const Component* c) { return dynamic_cast<const T*>(c) != nullptr; };
        m.call = std::forward<F>(call);
        return m;
    }
    // Returns true both when adding and when replacing; the macro needs a value to initialize its
    // constant, and that initialization is what runs the registration.
    static bool Add(Method method);
};

}  // namespace engine

#define PC_METHOD_CONCAT_INNER(a, b) a##b
#define PC_METHOD_CONCAT(a, b) PC_METHOD_CONCAT_INNER(a, b)

/// Lets hooks call `Type::method` by `name` (write it at namespace scope in Type's .cpp).
#define PC_REGISTER_METHOD(Type, name, method)                          \
    namespace {                                                         \
    [[maybe_unused]] const bool PC_METHOD_CONCAT(pcMethod_, __LINE__) = \
        ::engine::MethodRegistry::Register<Type>(name, method);         \
    }
