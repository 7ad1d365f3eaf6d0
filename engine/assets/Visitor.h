#pragma once

#include "engine/assets/Asset.h"
#include "engine/assets/EnumNames.h"
#include "engine/assets/Hook.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/math/AnimationCurve.h"
#include "engine/math/Color.h"
#include "engine/math/Gradient.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/math/Vector4.h"

#include <cstddef>
#include <limits>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <vector>

namespace engine {

class Visitor;

/// A record: any type with a `void Reflect(Visitor&)` member listing its fields.
template <typename T>
concept Reflectable = requires(T& t, Visitor& v) {
    t.Reflect(v);
};

/// What a component reference field holds: its C++ type and a test for candidates.
struct ComponentRefType {
    std::type_index type = typeid(Component);
    bool (*accepts)(const Component*) = nullptr;
};

template <typename T>
const ComponentRefType& ComponentRefTypeOf() {
    static const ComponentRefType info{
        typeid(T), [](const Component* c) { return dynamic_cast<const T*>(c) != nullptr; }};
    return info;
}

/// The values a number field may take when it is read from data: a value outside [min, max] is
/// clamped to the nearer bound; with `positive`, zero and below are refused and the field keeps
/// its value. Either way the reader logs the field.
struct FieldRange {
    double min = std::numeric_limits<double>::lowest();
    double max = std::numeric_limits<double>::max();
    bool positive = false;

    static constexpr FieldRange Between(double lo, double hi) { return {lo, hi, false}; }
    static constexpr FieldRange AtLeast(double lo) { return {lo, std::numeric_limits<double>::max(), false}; }
    /// Above zero and at most `hi`.
    static constexpr FieldRange Positive(double hi = std::numeric_limits<double>::max()) {
        return {0.0, hi, true};
    }
};

/// The one list of a type's serialised fields, walked by every tool that reads, writes, clones or
/// shows values. A type's `Reflect(Visitor& v)` calls its base class's Reflect first, then
/// `v.Field("speed", speed)` for each serialised field in declaration order. Field names are
/// string literals. The overload set is closed: one virtual per kind of value, plus templates
/// for enums (names from PC_ENUM_NAMES), component references, assets, nested records and
/// vectors of any of these.
class Visitor {
public:
    virtual ~Visitor() = default;

    virtual void Field(std::string_view name, bool& value) = 0;
    virtual void Field(std::string_view name, int& value) = 0;
    virtual void Field(std::string_view name, float& value) = 0;
    virtual void Field(std::string_view name, double& value) = 0;
    virtual void Field(std::string_view name, std::string& value) = 0;
    virtual void Field(std::string_view name, Vector2& value) = 0;
    virtual void Field(std::string_view name, Vector3& value) = 0;
    virtual void Field(std::string_view name, Vector4& value) = 0;
    virtual void Field(std::string_view name, Quaternion& value) = 0;
    virtual void Field(std::string_view name, Color& value) = 0;
    virtual void Field(std::string_view name, Gradient& value) = 0;
    virtual void Field(std::string_view name, AnimationCurve& value) = 0;
    virtual void Field(std::string_view name, Ref<GameObject>& value) = 0;
    virtual void Field(std::string_view name, Hook& value) = 0;
    /// A number with the values data may give it; visitors that do not read data see a plain field.
    virtual void Field(std::string_view name, int& value, const FieldRange& range) {
        (void)range;
        Field(name, value);
    }
    virtual void Field(std::string_view name, float& value, const FieldRange& range) {
        (void)range;
        Field(name, value);
    }
    /// A reference to a component of the type `type` describes.
    virtual void ComponentRefField(std::string_view name, Ref<Component>& value,
                                   const ComponentRefType& type) = 0;
    virtual void AssetField(std::string_view name, AssetHandle& value) = 0;
    /// An enum value (its underlying number) with its member names.
    virtual void EnumField(std::string_view name, int& value, const EnumNames& names) = 0;
    /// Enters a nested record; false skips it (then EndRecord is not called).
    virtual bool BeginRecord(std::string_view name) = 0;
    virtual void EndRecord() = 0;
    /// Enters a list: `size` holds the current length and receives the length to visit; false
    /// skips the list (then EndArray is not called). Inside, each element is visited with an
    /// empty name.
    virtual bool BeginArray(std::string_view name, size_t& size) = 0;
    virtual void EndArray() = 0;

    template <typename E>
    requires std::is_enum_v<E>
    void Field(std::string_view name, E& value) {
        static_assert(
            requires { PcEnumNames(static_cast<const E*>(nullptr)); },
            "declare the enum's names with PC_ENUM_NAMES");
        int raw = static_cast<int>(value);
        EnumField(name, raw, PcEnumNames(static_cast<const E*>(nullptr)));
        value = static_cast<E>(raw);
    }

    template <typename T>
    requires std::is_base_of_v<Component, T>
    void Field(std::string_view name, Ref<T>& value) {
        Ref<Component> erased(value);
        ComponentRefField(name, erased, ComponentRefTypeOf<T>());
        value = Ref<T>(dynamic_cast<T*>(erased.get()));
    }

    template <typename T>
    void Field(std::string_view name, Asset<T>& value) {
        AssetHandle handle = value.ToHandle();
        AssetField(name, handle);
        value = Asset<T>::FromHandle(handle);
    }

    template <Reflectable T>
    void Field(std::string_view name, T& record) {
        if (!BeginRecord(name)) return;
        record.Reflect(*this);
        EndRecord();
    }

    template <typename T>
    void Field(std::string_view name, std::vector<T>& values) {
        size_t size = values.size();
        if (!BeginArray(name, size)) return;
        values.resize(size);
        for (T& element : values)
            Field(std::string_view{}, element);
        EndArray();
    }

    void Field(std::string_view name, std::vector<bool>& values) {
        size_t size = values.size();
        if (!BeginArray(name, size)) return;
        values.resize(size);
        for (size_t i = 0; i < size; ++i) {
            bool element = values[i];
            Field(std::string_view{}, element);
            values[i] = element;
        }
        EndArray();
    }
};

}  // namespace engine
