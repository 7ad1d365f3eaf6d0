#pragma once

#include "engine/core/Object.h"

#include <functional>
#include <utility>

template <typename Signature>
class SceneHook;

/// A call from a manager into a scene component that plugs itself in when it wakes (a label,
/// the level manager, the ending tower). The hook holds its owner weakly: once the owner is freed
/// the hook reads as absent, the same as a missing `instance`, and the caller skips its work.
template <typename R, typename... Args>
class SceneHook<R(Args...)> {
public:
    /// Plugs `function` in on behalf of `owner`, replacing whatever was plugged in before.
    void Set(engine::Object* owner, std::function<R(Args...)> function) {
        owner_ = engine::Ref<engine::Object>(owner);
        function_ = std::move(function);
    }
    /// Unplugs the hook if `owner` is the one plugged in (a newer owner is left alone).
    void Clear(const engine::Object* owner) {
        if (owner_.get() == owner) Reset();
    }
    /// Unplugs whatever is plugged in.
    void Reset() {
        owner_.reset();
        function_ = nullptr;
    }
    /// True while a live owner is plugged in.
    bool present() const { return function_ && owner_.get() != nullptr; }
    explicit operator bool() const { return present(); }
    /// Calls the plugged-in function; only valid while present().
    R operator()(Args... args) const { return function_(std::forward<Args>(args)...); }

private:
    engine::Ref<engine::Object> owner_;
    std::function<R(Args...)> function_;
};
