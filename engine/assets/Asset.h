#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <typeindex>

namespace engine {

class Visitor;
class Prefab;

/// Type-erased asset reference, as the visitors see it: the path under the assets folder, the
/// loaded object (shared with every other user of the path) and how to load it.
struct AssetHandle {
    using LoadFn = std::shared_ptr<void> (*)(const std::string& path, std::string& error);

    std::string path;
    std::shared_ptr<void> object;
    std::type_index type = typeid(void);
    LoadFn load = nullptr;
};

namespace detail {
/// Reads a record file (JSON object) into `object` through `reflect`; logs problems with the file
/// and the field, returns false (with a short reason) when the file is missing or malformed.
bool ReadRecordFile(const std::string& path, std::string_view typeName, void (*reflect)(void*, Visitor&),
                    void* object, std::string& error);
/// The registered or demangled name of a C++ type, for messages.
std::string DisplayTypeName(std::type_index type);
}  // namespace detail

/// How an asset kind is loaded from its path. Records (any type with a `Reflect(Visitor&)`
/// member) load from JSON files by default; other kinds specialise this beside their own
/// declaration (prefabs here; materials, meshes and textures in the renderer), so every user of
/// Asset<T> sees the loader.
template <typename T>
struct AssetLoader {
    static std::shared_ptr<T> Load(const std::string& path, std::string& error) {
        static_assert(
            requires(T & t, Visitor & v) { t.Reflect(v); },
            "Asset<T> needs T to be a record with Reflect(Visitor&) or to have an AssetLoader");
        auto object = std::make_shared<T>();
        const std::string name = detail::DisplayTypeName(typeid(T));
        if (!detail::ReadRecordFile(
                path, name, [](void* o, Visitor& v) { static_cast<T*>(o)->Reflect(v); }, object.get(), error))
            return nullptr;
        return object;
    }
};

template <>
struct AssetLoader<Prefab> {
    /// A prefab file, parsed and with its nested prefabs expanded.
    static std::shared_ptr<Prefab> Load(const std::string& path, std::string& error);
};

/// A shared, loaded-once asset: the path under the assets folder plus the object. Copies share the
/// object; an Asset with a path that failed to load reads as none.
template <typename T>
class Asset {
public:
    Asset() = default;
    Asset(std::string path, std::shared_ptr<T> object) : path_(std::move(path)), object_(std::move(object)) {}

    const std::string& path() const { return path_; }
    T* get() const { return object_.get(); }
    T* operator->() const { return object_.get(); }
    T& operator*() const { return *object_; }
    explicit operator bool() const { return object_ != nullptr; }
    const std::shared_ptr<T>& shared() const { return object_; }

    /// Same path and same object.
    bool operator==(const Asset& other) const { return path_ == other.path_ && object_ == other.object_; }

    AssetHandle ToHandle() const {
        AssetHandle h;
        h.path = path_;
        h.object = object_;
        h.type = typeid(T);
        h.load = &LoadErased;
        return h;
    }
    /// Takes path and object from a handle of the same type (a handle of another type gives none).
    static Asset FromHandle(const AssetHandle& h) {
        if (h.type != typeid(T)) return Asset();
        return Asset(h.path, std::static_pointer_cast<T>(h.object));
    }

private:
    static std::shared_ptr<void> LoadErased(const std::string& path, std::string& error) {
        return AssetLoader<T>::Load(path, error);
    }

    std::string path_;
    std::shared_ptr<T> object_;
};

}  // namespace engine
