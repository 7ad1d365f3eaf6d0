#pragma once

#include "engine/assets/Asset.h"
#include "engine/core/Component.h"

#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

namespace engine {

class Visitor;

/// What the engine knows of a component type that data can name.
struct ComponentType {
    /// Name in data files (the class name).
    std::string name;
    std::type_index type = typeid(void);
    /// Makes a fresh component with its default values; null for Transform (always present).
    std::unique_ptr<Component> (*create)() = nullptr;
    /// Visits the component's serialised fields (its Reflect member); null when it has none.
    void (*reflect)(Component*, Visitor&) = nullptr;
};

/// What the engine knows of a record type (a plain struct with Reflect, loaded from JSON files).
struct RecordType {
    std::string name;
    std::type_index type = typeid(void);
    AssetHandle::LoadFn load = nullptr;
};

/// Component and record types by name and by C++ type.
///
/// Registering: `PC_REGISTER_COMPONENT(Gate)` (or `PC_REGISTER_RECORD(Level)`) at namespace scope
/// in Gate.cpp (the namespace that holds Gate); that line is all a type needs. It runs when the
/// program starts, because every program links the engine and game libraries whole (see
/// papercut_link_program in cmake/Papercut.cmake): a static library would otherwise drop an
/// object file nothing refers to, and a component created only from data with it. Registration
/// is idempotent, and a type may also be added directly with AddComponent<T>().
class TypeRegistry {
public:
    template <typename T>
    static bool AddComponent(std::string_view name) {
        static_assert(std::is_base_of_v<Component, T>, "components derive from Component");
        ComponentType t;
        t.name = std::string(name);
        t.type = typeid(T);
        t.create = []() -> std::unique_ptr<Component> { return std::make_unique<T>(); };
        if constexpr (requires(T & c, Visitor & v) { c.Reflect(v); })
            t.reflect = [](Component* c, Visitor& v) { static_cast<T*>(c)->Reflect(v); };
        return Add(std::move(t));
    }

    template <typename T>
    static bool AddRecord(std::string_view name) {
        RecordType r;
        r.name = std::string(name);
        r.type = typeid(T);
        r.load = [](const std::string& path, std::string& error) -> std::shared_ptr<void> {
            return AssetLoader<T>::Load(path, error);
        };
        return AddRecordType(std::move(r));
    }

    /// The component type called `name` in data, or null.
    static const ComponentType* FindComponent(std::string_view name);
    /// The registered type of exactly this C++ type, or null.
    static const ComponentType* FindComponent(std::type_index type);
    /// The registered type of the component's dynamic type, or null.
    static const ComponentType* Of(const Component* component);
    /// Name the component has in data: its registered name, else its TypeName().
    static std::string NameOf(const Component* component);
    /// Registered name of a C++ type, or its demangled name.
    static std::string NameOf(std::type_index type);

    static const RecordType* FindRecord(std::string_view name);
    static const RecordType* FindRecord(std::type_index type);

    /// Every registered component type, in registration order.
    static std::vector<const ComponentType*> Components();

private:
    static bool Add(ComponentType type);
    static bool AddRecordType(RecordType type);
};

/// Start-up check of the registry: logs every name that two types tried to register (the
/// registrations ran before logging was possible) and returns the number of component types.
/// Transform is always registered.
int RegisterEngineTypes();

}  // namespace engine

/// Registers a component type under its class name with a factory and its Reflect.
#define PC_REGISTER_COMPONENT(Type)                            \
    namespace {                                                \
    [[maybe_unused]] const bool pcRegisteredComponent_##Type = \
        ::engine::TypeRegistry::AddComponent<Type>(#Type);     \
    }

/// Registers a record type (plain struct with Reflect) under its name, for Asset<T> and tools.
#define PC_REGISTER_RECORD(Type)                                                                            \
    namespace {                                                                                             \
    [[maybe_unused]] const bool pcRegisteredRecord_##Type = ::engine::TypeRegistry::AddRecord<Type>(#Type); \
    }

/// First thing in a component's class body: makes TypeName() answer the data name.
#define PC_COMPONENT(Type)                               \
public:                                                  \
    static constexpr std::string_view kTypeName = #Type; \
    std::string_view TypeName() const override {         \
        return kTypeName;                                \
    }
