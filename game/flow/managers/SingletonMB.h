#pragma once

#include "engine/core/Component.h"
#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

#include <string>
#include <typeinfo>

/// Base of managers found on demand: `T::Instance()` answers the scene's one component of the
/// concrete type T, cached per type.
///
/// Everything runs on the engine's main thread, so the per-type lock of the lookup is trivially
/// held: nothing else can run between the cache test and the scene search.
template <typename T>
class SingletonMB : public engine::GameBehaviour {
public:
    /// The cached component; else the first active T in the scene, now cached (with a warning
    /// when the scene holds more than one); none when the scene holds no T.
    static engine::Ref<T> Instance() {
        if (cachedInstance) return cachedInstance;
        cachedInstance = engine::Ref<T>(engine::FindObjectOfType<T>());
        if (engine::FindObjectsOfType<T>().size() > 1)
            engine::Debug::LogWarning("There is more than one manager of this type in this scene : " +
                                      std::string(TypeNameOf()));
        return cachedInstance;
    }

    /// Switches this manager's scene object on or off.
    void SetActive(bool value) { gameObject()->SetActive(value); }

    void OnDestroy() override { OnDestroySpecific(); }

protected:
    /// Called when the manager is destroyed; nothing by default.
    virtual void OnDestroySpecific() {}

private:
    static std::string_view TypeNameOf() {
        if constexpr (requires { T::kTypeName; })
            return T::kTypeName;
        else
            return typeid(T).name();
    }

    // One cache per concrete type; a freed manager reads as none, so the next lookup searches again.
    static inline engine::Ref<T> cachedInstance;
};
