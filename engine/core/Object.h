#pragma once

#include "engine/core/Assert.h"

#include <cstdint>
#include <string>
#include <type_traits>

namespace engine {

class Object;

/// Slot table behind every `Ref`: a slot holds the live object and a generation that
/// changes when the object is freed, so an old handle never reaches a new object.
class ObjectRegistry {
public:
    struct Slot {
        Object* object = nullptr;
        uint32_t generation = 1;
        uint32_t nextFree = UINT32_MAX;
    };

    static Object* Resolve(uint32_t slot, uint32_t generation) {
        if (slot >= count_) return nullptr;
        const Slot& s = slots_[slot];
        return s.generation == generation ? s.object : nullptr;
    }
    /// Number of live objects (tests and reports).
    static uint32_t LiveCount() { return live_; }
    /// Objects made and freed since the process started (tests and reports).
    static uint64_t MadeCount() { return made_; }
    static uint64_t FreedCount() { return freed_; }

private:
    friend class Object;
    static void Register(Object* object, uint32_t& slot, uint32_t& generation);
    static void Unregister(uint32_t slot);

    static Slot* slots_;
    static uint32_t count_;
    static uint32_t capacity_;
    static uint32_t freeHead_;
    static uint32_t live_;
    static uint64_t made_;
    static uint64_t freed_;
};

/// Root of everything the scene holds (game objects and components). Objects are made
/// and destroyed by the engine; everyone else holds a `Ref`.
class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    /// The object's name (a component answers with its game object's name).
    virtual const std::string& name() const = 0;
    virtual void name(const std::string& value) = 0;

    /// Unique for the whole run, never reused.
    int64_t GetInstanceID() const { return instanceId_; }
    /// True between Destroy() and the end of the frame that frees the object.
    bool IsDestroyPending() const { return destroyPending_; }

    uint32_t slot() const { return slot_; }
    uint32_t generation() const { return generation_; }

    /// Destroys the object at the end of the frame (or `delay` seconds of game time later).
    /// A game object takes its children and components along.
    static void Destroy(Object* object, float delay = 0.0f);
    /// Destroys at once; for tests and tools, never inside engine callbacks of the object.
    static void DestroyImmediate(Object* object);
    /// Keeps a root game object (or a component's root) alive across scene loads.
    static void DontDestroyOnLoad(Object* object);

protected:
    bool destroyPending_ = false;

private:
    friend class Engine;
    uint32_t slot_ = 0;
    uint32_t generation_ = 0;
    int64_t instanceId_ = 0;
};

/// Weak, generation-checked handle: reads as none once its object is freed, the same as
/// when it was never set.
template <typename T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* object) { Set(object); }
    template <typename U, typename = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) {
        Set(static_cast<T*>(other.get()));
    }

    /// The object, or nullptr once it has been freed.
    T* get() const {
        Object* o = ObjectRegistry::Resolve(slot_, generation_);
        return o ? static_cast<T*>(o) : nullptr;
    }
    /// The object, which must still exist: reaching through an empty or freed handle is a bug
    /// of the caller (test the handle first).
    T* operator->() const { return Checked(); }
    T& operator*() const { return *Checked(); }
    explicit operator bool() const { return get() != nullptr; }

    /// True when the handle names an object that is alive and not waiting to be destroyed.
    bool IsAlive() const {
        T* o = get();
        return o && !o->IsDestroyPending();
    }
    void reset() { slot_ = 0, generation_ = 0; }

    /// Handle to `object` when it is a T (checked with dynamic_cast), else none.
    static Ref FromObject(Object* object) { return Ref(dynamic_cast<T*>(object)); }

    /// Handle identity: two handles are equal when they name the same live object or are both none.
    template <typename U>
    bool operator==(const Ref<U>& other) const {
        return static_cast<const void*>(AsObject()) == static_cast<const void*>(other.AsObject());
    }
    bool operator==(std::nullptr_t) const { return get() == nullptr; }
    bool operator==(const T* other) const { return get() == other; }

    Object* AsObject() const { return ObjectRegistry::Resolve(slot_, generation_); }
    uint32_t slot() const { return slot_; }
    uint32_t generation() const { return generation_; }

private:
    T* Checked() const {
        T* o = get();
        PC_ASSERT(o != nullptr, "reached through a Ref whose object is gone or was never set");
        return o;
    }
    void Set(T* object) {
        if (object) {
            const Object* o = object;
            slot_ = o->slot();
            generation_ = o->generation();
        }
    }
    uint32_t slot_ = 0;
    uint32_t generation_ = 0;  // 0 never names a live object
};

}  // namespace engine
