/*
 * Runs calls that were wired up in data by looking up their component and method by name at the
 * time of the call. Each call is resolved afresh by Invoke, and one that cannot be resolved or
 * whose argument does not fit is passed over without stopping the rest.
 */
#include "engine/assets/Hook.h"

#include "engine/assets/AssetsLog.h"
#include "engine/assets/MethodRegistry.h"

namespace engine {

const char* HookArgumentKindName(HookArgument::Kind kind) {
    switch (kind) {
        case HookArgument::Kind::None:
            return "no argument";
        case HookArgument::Kind::Int:
            return "an int";
        case HookArgument::Kind::Float:
            return "a float";
        case HookArgument::Kind::String:
            return "a string";
        case HookArgument::Kind::Bool:
            return "a bool";
        case HookArgument::Kind::Object:
            return "an object";
    }
    return "?";
}

void Hook::Add(GameObject* target, std::string component, std::string method, HookArgument argument) {
    calls.push_back(
        HookCall{Ref<GameObject>(target), std::move(component), std::move(method), std::move(argument)});
}

void Hook::Invoke() const {
    if (calls.empty()) return;
    const std::vector<HookCall> snapshot = calls;
    for (const HookCall& call : snapshot) {
        GameObject* target = call.target.get();
        if (!target) continue;
        Component* component = nullptr;
        const MethodRegistry::Method* method = nullptr;
        if (!call.component.empty()) {
            // Only the first component of that type is tried, even if a later one exists.
            component = assets_detail::FindComponentNamed(target, call.component);
            if (component) method = MethodRegistry::Find(component, call.method);
        } else {
            for (const auto& c : target->components()) {
                if ((method = MethodRegistry::Find(c.get(), call.method))) {
                    component = c.get();
                    break;
                }
            }
        }
        if (!method) continue;  // reported when the data was loaded
        HookArgument argument = call.argument;
        // Data may write a whole number for a float, so an int 2 is passed as 2.0f. There is no
        // conversion the other way.
        if (method->argument == HookArgument::Kind::Float && argument.kind == HookArgument::Kind::Int)
            argument = HookArgument::Float(static_cast<float>(argument.intValue));
        // The kinds must now match exactly; a method without an argument takes only a call without
        // one.
        if (method->argument != argument.kind) continue;
        method->call(component, argument);
    }
}

}  // namespace engine
