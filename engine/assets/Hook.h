#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"

#include <string>
#include <vector>

namespace engine {

/// The optional argument a hook passes to its method.
struct HookArgument {
    enum class Kind { None, Int, Float, String, Bool, Object };

    Kind kind = Kind::None;
    int intValue = 0;
    float floatValue = 0;
    std::string stringValue;
    bool boolValue = false;
    Ref<GameObject> objectValue;

    static HookArgument Int(int v) { return {Kind::Int, v, 0, {}, false, {}}; }
    static HookArgument Float(float v) { return {Kind::Float, 0, v, {}, false, {}}; }
    static HookArgument String(std::string v) { return {Kind::String, 0, 0, std::move(v), false, {}}; }
    static HookArgument Bool(bool v) { return {Kind::Bool, 0, 0, {}, v, {}}; }
    static HookArgument Object(GameObject* v) { return {Kind::Object, 0, 0, {}, false, Ref<GameObject>(v)}; }
};

/// Name of an argument kind for messages ("int", "float", ...).
const char* HookArgumentKindName(HookArgument::Kind kind);

/// One call of a hook: a method of a component on the target object, with its argument.
struct HookCall {
    /// The object whose component is called; none once it is destroyed.
    Ref<GameObject> target;
    /// Registered type of the component to call; empty means the first component of the target
    /// that has the method.
    std::string component;
    std::string method;
    HookArgument argument;
};

/// A scene-configured hook: a list of calls wired in data (gate collected, ending started,
/// checkpoint entered...). Methods are found through PC_REGISTER_METHOD; a call whose target is
/// gone, or whose method is unknown (logged when the data was loaded), is skipped.
class Hook {
public:
    std::vector<HookCall> calls;

    bool empty() const { return calls.empty(); }
    /// Adds a call of `method` on `target`'s component `component` (empty: any that has it).
    void Add(GameObject* target, std::string component, std::string method, HookArgument argument = {});
    /// Runs every call in order over a copy of the list, so a call may change the hook.
    void Invoke() const;
};

}  // namespace engine
