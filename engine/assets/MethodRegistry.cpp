/*
 * Keeps one process-wide list of callable component methods and looks them up by name; an entry
 * registered for the component's exact type beats one that matches through a base class.
 */
#include "engine/assets/MethodRegistry.h"

#include <typeinfo>

namespace engine {
namespace {

// Function-local so that registrations run by static initializers in other source files find the
// list already constructed.
std::vector<MethodRegistry::Method>& Methods() {
    static std::vector<MethodRegistry::Method> methods;
    return methods;
}

}  // namespace

bool MethodRegistry::Add(Method method) {
    for (Method& m : Methods()) {
        if (m.type == method.type && m.name == method.name) {
            m = std::move(method);
            return true;
        }
    }
    Methods().push_back(std::move(method));
    return true;
}

const MethodRegistry::Method* MethodRegistry::Find(const Component* component, std::string_view name) {
    if (!component) return nullptr;
    const Method* inherited = nullptr;
    const std::type_index exact = typeid(*component);
    for (const Method& m : Methods()) {
        if (m.name != name || !m.accepts(component)) continue;
        if (m.type == exact) return &m;
        // Among base matches the earliest registered wins, not the nearest base.
        if (!inherited) inherited = &m;
    }
    return inherited;
}

bool MethodRegistry::Known(std::string_view name) {
    for (const Method& m : Methods())
        if (m.name == name) return true;
    return false;
}

}  // namespace engine
