/*
 * Holds the component and record types that data can name, and finds them by name or by C++ type.
 * Registrations come in through Add and AddRecordType, often during static initialisation, and all
 * share the one registry behind Get(). A name clash is stored as text there, because logging may
 * not be ready yet. RegisterEngineTypes() later logs and clears those texts, so it belongs at
 * start-up.
 */
#include "engine/assets/TypeRegistry.h"

#include "engine/core/Debug.h"
#include "engine/core/Format.h"
#include "engine/core/Transform.h"

#include <cstdlib>
#include <cxxabi.h>
#include <map>
#include <unordered_map>

namespace engine {
namespace {

// Filled during static initialisation, so it must not rely on other statics (the log among
// them): conflicts are kept and reported by RegisterEngineTypes().
struct Registry {
    // Owns the descriptors; both component maps hold raw pointers to them. The unique_ptr keeps
    // each address fixed when the vector grows, and nothing is ever removed, so pointers handed
    // out stay valid.
    std::vector<std::unique_ptr<ComponentType>> components;
    // std::less<> lets find() take a string_view without building a std::string.
    std::map<std::string, const ComponentType*, std::less<>> componentsByName;
    std::unordered_map<std::type_index, const ComponentType*> componentsByType;
    std::vector<std::unique_ptr<RecordType>> records;
    std::map<std::string, const RecordType*, std::less<>> recordsByName;
    std::unordered_map<std::type_index, const RecordType*> recordsByType;
    std::vector<std::string> conflicts;

    // Fills the tables directly: Add() would call Get() while its static is still being
    // constructed.
    Registry() {
        // Every object has one; data sets it through the "transform" key.
        auto t = std::make_unique<ComponentType>();
        t->name = "Transform";
        t->type = typeid(Transform);
        componentsByName[t->name] = t.get();
        componentsByType[t->type] = t.get();
        components.push_back(std::move(t));
    }
};

// Built on the first call, so a registration from another file's static initialiser finds it ready
// whatever the initialisation order.
Registry& Get() {
    static Registry registry;
    return registry;
}

// __cxa_demangle allocates its result with malloc, hence the free; on failure the raw name is
// returned.
std::string Demangle(const char* name) {
    int status = 0;
    char* out = abi::__cxa_demangle(name, nullptr, nullptr, &status);
    std::string result = status == 0 && out ? out : name;
    std::free(out);
    return result;
}

}  // namespace

// The first registration of a name wins. Repeating it with the same type returns true and changes
// nothing. If a second, different type asks for "Gate", it gets false and enters neither map, so
// looking it up by type finds nothing.
bool TypeRegistry::Add(ComponentType type) {
    Registry& r = Get();
    if (auto it = r.componentsByName.find(type.name); it != r.componentsByName.end()) {
        if (it->second->type == type.type) return true;
        r.conflicts.push_back(Fmt("component type name \"{}\" is registered twice ({} and {})", type.name,
                                  Demangle(it->second->type.name()), Demangle(type.type.name())));
        return false;
    }
    auto owned = std::make_unique<ComponentType>(std::move(type));
    r.componentsByName[owned->name] = owned.get();
    r.componentsByType[owned->type] = owned.get();
    r.components.push_back(std::move(owned));
    return true;
}

bool TypeRegistry::AddRecordType(RecordType type) {
    Registry& r = Get();
    if (auto it = r.recordsByName.find(type.name); it != r.recordsByName.end()) {
        if (it->second->type == type.type) return true;
        r.conflicts.push_back(Fmt("record type name \"{}\" is registered twice", type.name));
        return false;
    }
    auto owned = std::make_unique<RecordType>(std::move(type));
    r.recordsByName[owned->name] = owned.get();
    r.recordsByType[owned->type] = owned.get();
    r.records.push_back(std::move(owned));
    return true;
}

const ComponentType* TypeRegistry::FindComponent(std::string_view name) {
    Registry& r = Get();
    auto it = r.componentsByName.find(name);
    return it == r.componentsByName.end() ? nullptr : it->second;
}

const ComponentType* TypeRegistry::FindComponent(std::type_index type) {
    Registry& r = Get();
    auto it = r.componentsByType.find(type);
    return it == r.componentsByType.end() ? nullptr : it->second;
}

// typeid of the dereferenced pointer gives the dynamic type, and the match is exact: an
// unregistered subclass of a registered type yields null.
const ComponentType* TypeRegistry::Of(const Component* component) {
    return component ? FindComponent(std::type_index(typeid(*component))) : nullptr;
}

std::string TypeRegistry::NameOf(const Component* component) {
    if (!component) return {};
    if (const ComponentType* t = Of(component)) return t->name;
    return std::string(component->TypeName());
}

std::string TypeRegistry::NameOf(std::type_index type) {
    if (const ComponentType* t = FindComponent(type)) return t->name;
    if (const RecordType* t = FindRecord(type)) return t->name;
    return Demangle(type.name());
}

const RecordType* TypeRegistry::FindRecord(std::string_view name) {
    Registry& r = Get();
    auto it = r.recordsByName.find(name);
    return it == r.recordsByName.end() ? nullptr : it->second;
}

const RecordType* TypeRegistry::FindRecord(std::type_index type) {
    Registry& r = Get();
    auto it = r.recordsByType.find(type);
    return it == r.recordsByType.end() ? nullptr : it->second;
}

std::vector<const ComponentType*> TypeRegistry::Components() {
    std::vector<const ComponentType*> out;
    for (const auto& t : Get().components)
        out.push_back(t.get());
    return out;
}

// Clearing the conflicts keeps a second call from logging them again. The count includes
// Transform, so three added types give 4.
int RegisterEngineTypes() {
    Registry& r = Get();
    for (const std::string& conflict : r.conflicts)
        Debug::LogError(Fmt("ASSETS: {}", conflict));
    r.conflicts.clear();
    return static_cast<int>(r.components.size());
}

namespace detail {
std::string DisplayTypeName(std::type_index type) {
    return TypeRegistry::NameOf(type);
}
}  // namespace detail

}  // namespace engine
