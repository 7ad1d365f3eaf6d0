/*
 * Walks a parsed JSON record in step with a type's Reflect method, writing the values it can use
 * and reporting those it cannot. Fields take their node from the top of a stack of frames, by name
 * in an object and by position in an array; BeginRecord and BeginArray push a frame, and the
 * matching End call pops it. Plain values and references belong to different passes, so the same
 * data can be walked once for each. A missing key is silent and leaves the field as it was, while
 * a key that no field asked for is reported when its record ends.
 */
#include "engine/assets/JsonReader.h"

#include "engine/assets/Assets.h"
#include "engine/assets/AssetsLog.h"
#include "engine/assets/MethodRegistry.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/core/Format.h"

namespace engine {

using assets_detail::FindComponentNamed;
using assets_detail::ObjectPath;

namespace {

/// Puts `read` into `value` when `range` allows it, the nearer bound when it is outside; false
/// (with the reason in `error`) when the data's value was not taken as it is.
template <typename T>
bool FitRange(T read, const FieldRange& range, T& value, std::string& error) {
    const double d = static_cast<double>(read);
    // Tested first and without clamping, since there is no nearest value above 0: reading -1 into
    // a field that holds 5 leaves 5. The negated comparison also turns away NaN.
    if (range.positive && !(d > 0.0)) {
        error = Fmt("{} must be above 0; the field keeps {}", read, value);
        return false;
    }
    // With a minimum of 1, reading 0 stores 1 and still returns false, so the caller reports the
    // clamp although the field has changed.
    if (d < range.min) {
        value = static_cast<T>(range.min);
        error = Fmt("{} is below the least allowed value; clamped to {}", read, value);
        return false;
    }
    if (d > range.max) {
        value = static_cast<T>(range.max);
        error = Fmt("{} is above the largest allowed value; clamped to {}", read, value);
        return false;
    }
    value = read;
    return true;
}

}  // namespace

JsonReader::JsonReader(const Json& record, const ReadSource& source, ReadPass pass)
    : source_(source), pass_(pass) {
    frames_.reserve(4);
    // The root frame has no name or index, because FieldPath starts from the type name instead.
    // Frames point into the document, so the Json must outlive the reader.
    frames_.push_back(Frame{&record, false, 0, {}, -1, {}});
    frames_.back().used.reserve(16);
}

void JsonReader::Known(std::string_view key) {
    // Marks the key on the root record, whatever frame is on top, for keys that are handled
    // outside the visitor's own fields.
    frames_.front().used.push_back(key);
}

void JsonReader::ReportUnknown() {
    // Tied to the values pass, so a record that is walked in two passes has its unknown keys
    // reported in one of them.
    if (ReadsValues() && !frames_.empty()) ReportUnknownIn(frames_.front());
}

void JsonReader::ReportUnknownIn(const Frame& frame) {
    if (!frame.node->is_object()) return;
    for (const auto& [key, value] : frame.node->items()) {
        // Keys that start with "$", such as the "$ctx" of a reference, are not fields and pass
        // without a report.
        if (!key.empty() && key[0] == '$') continue;
        bool used = false;
        for (std::string_view u : frame.used)
            if (u == key) used = true;
        if (used) continue;
        // The path of the unknown key sits inside `frame`, which is the innermost frame here.
        std::string path = FieldPath(key, -1);
        std::string line = Fmt("[{}] ", source_.file);
        if (source_.object) line += ObjectPath(source_.object, source_.contextRoot) + ": ";
        line += path + ": unknown field";
        assets_detail::Report(line);
    }
}

const Json* JsonReader::Take(std::string_view name, long& index) {
    // In an array the name is ignored and the cursor moves on with each element taken. A field
    // that its pass skips does not move it, while BeginRecord and BeginArray take their node in
    // both passes, so that nested fields of either kind are reached.
    Frame& f = frames_.back();
    if (f.isArray) {
        index = static_cast<long>(f.next);
        if (f.next >= f.node->size()) return nullptr;
        return &(*f.node)[f.next++];
    }
    // An index of -1 tells FieldPath to use the name rather than a position.
    index = -1;
    if (ReadsValues()) f.used.push_back(name);
    if (!f.node->is_object()) return nullptr;
    auto it = f.node->find(name);
    return it == f.node->end() ? nullptr : &*it;
}

// Used when the current pass leaves a reference field unread. Unknown keys are reported in the
// values pass, so without this mark a valid reference would be reported there as unknown.
void JsonReader::MarkUsed(std::string_view name) {
    Frame& f = frames_.back();
    if (!f.isArray) f.used.push_back(name);
}

std::string JsonReader::FieldPath(std::string_view name, long index) const {
    std::string path(source_.typeName);
    for (size_t i = 1; i < frames_.size(); ++i) {
        // A frame's name and index say how it was reached, so its parent decides which one to
        // print. For a type Level with an array "gates", the field "x" of the third record gives
        // "Level.gates[2].x".
        if (frames_[i - 1].isArray)
            path += Fmt("[{}]", frames_[i].index);
        else
            path += Fmt(".{}", frames_[i].name);
    }
    if (index >= 0)
        path += Fmt("[{}]", index);
    else
        path += Fmt(".{}", name);
    return path;
}

void JsonReader::Problem(std::string_view name, long index, std::string_view message) const {
    std::string line = Fmt("[{}] ", source_.file);
    if (source_.object) line += ObjectPath(source_.object, source_.contextRoot) + ": ";
    line += FieldPath(name, index) + ": ";
    line += message;
    assets_detail::Report(line);
}

// Common path of the plain value fields. `convert` writes the field itself and returns false with
// a reason, which is reported here with the field's path. When the key is absent `convert` does
// not run, so the default set in C++ stands.
template <typename F>
void JsonReader::Scalar(std::string_view name, F&& convert) {
    if (!ReadsValues()) return;
    long index;
    const Json* j = Take(name, index);
    if (!j) return;
    std::string error;
    if (!convert(*j, error)) Problem(name, index, error);
}

void JsonReader::Field(std::string_view name, bool& value) {
    Scalar(name, [&](const Json& j, std::string& e) { return json::ToBool(j, value, e); });
}
void JsonReader::Field(std::string_view name, int& value) {
    Scalar(name, [&](const Json& j, std::string& e) { return json::ToInt(j, value, e); });
}
void JsonReader::Field(std::string_view name, float& value) {
    Scalar(name, [&](const Json& j, std::string& e) { return json::ToFloat(j, value, e); });
}
void JsonReader::Field(std::string_view name, double& value) {
    Scalar(name, [&](const Json& j, std::string& e) { return json::ToDouble(j, value, e); });
}
void JsonReader::Field(std::string_view name, int& value, const FieldRange& range) {
    Scalar(name, [&](const Json& j, std::string& e) {
        // Read into a local first, so the field still holds its old value when FitRange has to
        // keep it or name it in a message.
        int read = value;
        return json::ToInt(j, read, e) && FitRange(read, range, value, e);
    });
}
void JsonReader::Field(std::string_view name, float& value, const FieldRange& range) {
    Scalar(name, [&](const Json& j, std::string& e) {
        float read = value;
        return json::ToFloat(j, read, e) && FitRange(read, range, value, e);
    });
}
void JsonReader::Field(std::string_view name, std::string& value) {
    Scalar(name, [&](const Json& j, std::string& e) { return json::ToString(j, value, e); });
}
void JsonReader::Field(std::string_view name, Vector2& value) {
    Scalar(name, [&](const Json& j, std::string& e) { return json::ToVector(j, value, e); });
}
void JsonReader::Field(std::string_view name, Vector3& value) {
    Scalar(name, [&](const Json& j, std::string& e) { return json::ToVector(j, value, e); });
}
void JsonReader::Field(std::string_view name, Vector4& value) {
    Scalar(name, [&](const Json& j, std::string& e) { return json::ToVector(j, value, e); });
}
void JsonReader::Field(std::string_view name, Quaternion& value) {
    Scalar(name, [&](const Json& j, std::string& e) { return json::ToQuaternion(j, value, e); });
}
void JsonReader::Field(std::string_view name, Color& value) {
    Scalar(name, [&](const Json& j, std::string& e) { return json::ToColor(j, value, e); });
}
void JsonReader::Field(std::string_view name, Gradient& value) {
    Scalar(name, [&](const Json& j, std::string& e) { return json::ToGradient(j, value, e); });
}
void JsonReader::Field(std::string_view name, AnimationCurve& value) {
    Scalar(name, [&](const Json& j, std::string& e) { return json::ToCurve(j, value, e); });
}

void JsonReader::EnumField(std::string_view name, int& value, const EnumNames& names) {
    Scalar(name, [&](const Json& j, std::string& e) {
        // A member can be given by name or by number. With four names the numbers 0 to 3 are
        // accepted and 4 is refused; a refused value leaves the field unchanged.
        if (j.is_string()) {
            if (names.ValueOf(j.get_ref<const std::string&>(), value)) return true;
            e = Fmt("no {} named \"{}\"", names.typeName, j.get_ref<const std::string&>());
            return false;
        }
        int number;
        // An integer that ToInt refuses falls through to the general message below, as does a
        // number with a fraction.
        if (j.is_number_integer() && json::ToInt(j, number, e)) {
            if (number >= 0 && static_cast<size_t>(number) < names.names.size()) {
                value = number;
                return true;
            }
            e = Fmt("{} has no member {}", names.typeName, number);
            return false;
        }
        e = json::Expected(Fmt("a {} name", names.typeName), j);
        return false;
    });
}

// Returns true with a null `out` for an explicit null, and false, with the problem reported and
// `out` untouched, for a reference that cannot be resolved. Callers rely on the difference: null
// clears a field, a bad reference leaves it as it was.
bool JsonReader::ResolveObject(const Json& j, std::string_view name, long index, GameObject*& out) {
    if (j.is_null()) {
        out = nullptr;
        return true;
    }
    if (!j.is_object() || !j.contains("ref") || !j["ref"].is_string()) {
        Problem(name, index, json::Expected("a reference {\"ref\": \"path\"} or null", j));
        return false;
    }
    if (!source_.resolver) {
        Problem(name, index, "references can only name objects of a prefab or scene");
        return false;
    }
    int context = source_.context;
    // A "$ctx" beside the path replaces the reader's own context for this one reference.
    if (auto it = j.find("$ctx"); it != j.end() && it->is_number_integer()) context = it->get<int>();
    const std::string& path = j["ref"].get_ref<const std::string&>();
    GameObject* go = source_.resolver->Resolve(context, path);
    if (!go) {
        Problem(name, index, Fmt("no object \"{}\"", path));
        return false;
    }
    out = go;
    return true;
}

void JsonReader::Field(std::string_view name, Ref<GameObject>& value) {
    if (!ReadsReferences()) {
        MarkUsed(name);
        return;
    }
    long index;
    const Json* j = Take(name, index);
    if (!j) return;
    GameObject* go = nullptr;
    if (ResolveObject(*j, name, index, go)) value = Ref<GameObject>(go);
    // Runs even when the path did not resolve, so a misspelt key shows up in the same load. The
    // key "component" counts as unknown here, since the field names an object.
    if (j->is_object()) {
        for (const auto& [key, v] : j->items())
            if (key != "ref" && key[0] != '$')
                Problem(name, index, Fmt("unknown key \"{}\" in a reference", key));
    }
}

// Finds the object first and then one of its components: by type name when the data has a
// "component" key, otherwise the first one the field's type accepts. Null clears the field; a
// failure on the way is reported and keeps the old reference.
void JsonReader::ComponentRefField(std::string_view name, Ref<Component>& value,
                                   const ComponentRefType& type) {
    if (!ReadsReferences()) {
        MarkUsed(name);
        return;
    }
    long index;
    const Json* j = Take(name, index);
    if (!j) return;
    GameObject* go = nullptr;
    if (!ResolveObject(*j, name, index, go)) return;
    if (!go) {
        value.reset();
        return;
    }
    // A lambda, so that the type's name is looked up just when a message needs it.
    auto wanted = [&] { return TypeRegistry::NameOf(type.type); };
    const std::string& path = (*j)["ref"].get_ref<const std::string&>();
    Component* found = nullptr;
    if (auto it = j->find("component"); it != j->end()) {
        if (!it->is_string()) {
            Problem(name, index, Fmt("component: {}", json::Expected("a component type name", *it)));
            return;
        }
        const std::string& typeName = it->get_ref<const std::string&>();
        found = FindComponentNamed(go, typeName);
        if (!found) {
            Problem(name, index, Fmt("no component {} on \"{}\"", typeName, path));
            return;
        }
        // The named component exists but may be of a type this field cannot hold, so the name
        // alone is not enough.
        if (!type.accepts(found)) {
            Problem(name, index, Fmt("{} on \"{}\" is not a {}", typeName, path, wanted()));
            return;
        }
    } else {
        // The order of the object's components decides when several would fit; data that needs a
        // particular one has to name it.
        for (const auto& c : go->components()) {
            if (type.accepts(c.get())) {
                found = c.get();
                break;
            }
        }
        if (!found) {
            Problem(name, index, Fmt("no component {} on \"{}\"", wanted(), path));
            return;
        }
    }
    for (const auto& [key, v] : j->items())
        if (key != "ref" && key != "component" && key[0] != '$')
            Problem(name, index, Fmt("unknown key \"{}\" in a reference", key));
    value = Ref<Component>(found);
}

void JsonReader::Field(std::string_view name, Hook& value) {
    if (!ReadsReferences()) {
        MarkUsed(name);
        return;
    }
    long index;
    const Json* j = Take(name, index);
    if (!j) return;
    if (!j->is_array()) {
        Problem(name, index, json::Expected("a list of hook calls", *j));
        return;
    }
    // Gathered apart and assigned at the end, so the data replaces the hook's calls rather than
    // adding to them. An absent key or a value that is not a list leaves the existing calls in
    // place.
    std::vector<HookCall> calls;
    for (size_t i = 0; i < j->size(); ++i) {
        const Json& e = (*j)[i];
        // The position is made part of the name, as in "onEnter[0]", because no frame is pushed
        // for the list; the problems below therefore pass -1 as index.
        const std::string where = Fmt("{}[{}]", name, i);
        if (!e.is_object()) {
            Problem(where, -1, json::Expected("a hook call {\"ref\", \"method\"}", e));
            continue;
        }
        HookCall call;
        const bool ok = ReadHookCall(e, where, call);
        // Without a method there is nothing to look up or invoke, so the call is dropped.
        if (call.method.empty()) {
            Problem(where, -1, "a hook call needs a \"method\"");
            continue;
        }
        // Check the method now, so that a typo shows when the data loads rather than when the
        // hook first fires; an unresolved call stays in the list and is skipped when invoked.
        if (ok && call.target) CheckHookMethod(where, call);
        calls.push_back(std::move(call));
    }
    value.calls = std::move(calls);
}

bool JsonReader::ReadHookCall(const Json& e, std::string_view where, HookCall& call) {
    // A call without a "ref" is aimed at the object being loaded; an explicit "ref" that resolves
    // replaces it.
    call.target = Ref<GameObject>(source_.object);
    bool ok = true;
    // Goes on after a bad key, so that one load shows the other problems of the call as well.
    for (const auto& [key, v] : e.items()) {
        if (key == "ref") {
            GameObject* go = nullptr;
            // The whole call is passed as the reference, since "ref" and a possible "$ctx" sit
            // next to "method" rather than in an object of their own.
            if (ResolveObject(e, where, -1, go))
                call.target = Ref<GameObject>(go);
            else
                ok = false;
        } else if (key == "component" || key == "method") {
            if (!v.is_string()) {
                Problem(where, -1, Fmt("{}: {}", key, json::Expected("a name", v)));
                ok = false;
            } else {
                (key == "component" ? call.component : call.method) = v.get<std::string>();
            }
        } else if (key == "argument") {
            if (!ReadHookArgument(v, where, call.argument)) ok = false;
        } else if (key[0] != '$') {
            Problem(where, -1, Fmt("unknown key \"{}\" in a hook call", key));
        }
    }
    return ok;
}

// The JSON type picks the argument's kind: 3 gives Int, 3.0 gives Float and null gives None.
// Whether that suits the method is checked later, in CheckHookMethod.
bool JsonReader::ReadHookArgument(const Json& v, std::string_view where, HookArgument& a) {
    if (v.is_null()) {
        a = {};
    } else if (v.is_boolean()) {
        a = HookArgument::Bool(v.get<bool>());
    } else if (v.is_number_integer()) {
        int n;
        std::string error;
        // Goes through ToInt rather than a plain get, so an integer it refuses is reported instead
        // of being narrowed.
        if (!json::ToInt(v, n, error)) {
            Problem(where, -1, Fmt("argument: {}", error));
            return false;
        }
        a = HookArgument::Int(n);
    } else if (v.is_number_float()) {
        a = HookArgument::Float(v.get<float>());
    } else if (v.is_string()) {
        a = HookArgument::String(v.get<std::string>());
    } else if (v.is_object() && v.contains("ref")) {
        GameObject* go = nullptr;
        if (!ResolveObject(v, Fmt("{}.argument", where), -1, go)) return false;
        a = HookArgument::Object(go);
    } else {
        Problem(where, -1,
                Fmt("argument: {}", json::Expected("a number, string, bool or {\"ref\": path}", v)));
        return false;
    }
    return true;
}

// Needs a call with a live target, which the caller has checked. A mismatch is reported but the
// call is left as it is; the one change made here is turning a whole number into a float.
void JsonReader::CheckHookMethod(std::string_view where, HookCall& call) {
    GameObject* target = call.target.get();
    const std::string targetPath = ObjectPath(target, source_.contextRoot);
    const MethodRegistry::Method* method = nullptr;
    if (!call.component.empty()) {
        Component* c = FindComponentNamed(target, call.component);
        if (!c) {
            Problem(where, -1, Fmt("no component {} on \"{}\"", call.component, targetPath));
        } else {
            method = MethodRegistry::Find(c, call.method);
            if (!method) Problem(where, -1, Fmt("no method \"{}\" on {}", call.method, call.component));
        }
    } else {
        // Without a component name the first component that has the method decides, so its
        // argument kind is the one compared below.
        for (const auto& c : target->components())
            if ((method = MethodRegistry::Find(c.get(), call.method))) break;
        if (!method) Problem(where, -1, Fmt("no method \"{}\" on \"{}\"", call.method, targetPath));
    }
    // A missing method has been reported by now, and equal kinds need no more work.
    if (!method || method->argument == call.argument.kind) return;
    // A whole number in the data is a fine value for a float argument.
    if (method->argument == HookArgument::Kind::Float && call.argument.kind == HookArgument::Kind::Int) {
        // An argument of 5 becomes 5.0 with kind Float, which then matches the method. The other
        // way round there is no conversion: 5.0 for an int method is reported.
        call.argument = HookArgument::Float(static_cast<float>(call.argument.intValue));
        return;
    }
    Problem(where, -1,
            Fmt("method \"{}\" takes {}, the call gives {}", call.method,
                HookArgumentKindName(method->argument), HookArgumentKindName(call.argument.kind)));
}

// The caller sets the handle's type and loader beforehand; this fills in the path and the object.
void JsonReader::AssetField(std::string_view name, AssetHandle& value) {
    if (!ReadsValues()) return;
    long index;
    const Json* j = Take(name, index);
    if (!j) return;
    std::string path;
    if (j->is_null()) {
        // Null clears path and object but leaves type and loader, so the handle still says what
        // kind of asset it is for.
        value.path.clear();
        value.object.reset();
        return;
    }
    if (j->is_string()) {
        path = j->get<std::string>();
    } else if (j->is_object() && j->contains("asset") && (*j)["asset"].is_string()) {
        path = (*j)["asset"].get<std::string>();
        for (const auto& [key, v] : j->items())
            if (key != "asset" && key[0] != '$')
                Problem(name, index, Fmt("unknown key \"{}\" in an asset", key));
    } else {
        Problem(name, index, json::Expected("an asset {\"asset\": \"path\"} or null", *j));
        return;
    }
    // Stored before the load is tried, so an asset that fails to load keeps its path with a null
    // object. The old object is dropped first, so it cannot stay paired with the new path.
    value.path = path;
    value.object.reset();
    // An empty path means no asset and is not an error; without a loader the path alone is kept.
    if (path.empty() || !value.load) return;
    std::string error;
    // Find may load another record through a reader of its own, so this reader's frames are not
    // touched. It does not log a failure itself, which is why the reason is reported here with the
    // field's path.
    value.object = Assets::Find(value.type, path, value.load, error);
    if (!value.object) Problem(name, index, error);
}

// False means that no frame was pushed, so EndRecord may follow a true result only.
bool JsonReader::BeginRecord(std::string_view name) {
    long index;
    const Json* j = Take(name, index);
    if (!j) return false;
    if (!j->is_object()) {
        // The reference pass comes through here too; reporting in the values pass alone keeps a
        // wrong type from being raised by both.
        if (ReadsValues()) Problem(name, index, json::Expected("an object", *j));
        return false;
    }
    frames_.push_back(Frame{j, false, 0, name, index, {}});
    return true;
}

void JsonReader::EndRecord() {
    // Reported while the record's frame is still on top, so the paths include it.
    if (ReadsValues()) ReportUnknownIn(frames_.back());
    frames_.pop_back();
}

bool JsonReader::BeginArray(std::string_view name, size_t& size) {
    long index;
    const Json* j = Take(name, index);
    if (!j) return false;
    if (!j->is_array()) {
        if (ReadsValues()) Problem(name, index, json::Expected("an array", *j));
        return false;
    }
    frames_.push_back(Frame{j, true, 0, name, index, {}});
    // Written on success only, so after a false result the caller's own size stands.
    size = j->size();
    return true;
}

// Has no unknown keys to report, since an array's elements are taken by position.
void JsonReader::EndArray() {
    frames_.pop_back();
}

}  // namespace engine
