#pragma once

#include "engine/core/Object.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <type_traits>
#include <vector>

namespace engine {

/// Multicast callback. Subscribers are member functions of an object (removed by the
/// same pair) or callables with an owner (removed by owner or by token).
///
/// Raising calls the subscribers that were present when the raise began, in the order
/// they subscribed; subscribing or unsubscribing inside a callback takes effect for
/// the next raise. A subscriber whose object has been destroyed is skipped.
template <typename... Args>
class Event {
public:
    using Token = uint64_t;

    /// Subscribes `object->method`; a second identical subscription is a second call.
    template <typename T, typename M, typename = std::enable_if_t<std::is_member_function_pointer_v<M>>>
    Token Add(T* object, M method) {
        auto entry = std::make_shared<Entry>();
        entry->key = object;
        entry->method = MethodKey(method);
        SetOwner(*entry, object);
        entry->call = [object, method](Args... args) { (object->*method)(args...); };
        return Push(std::move(entry));
    }

    /// Subscribes a callable owned by `owner` (may be null for no owner).
    template <typename T, typename F,
              typename = std::enable_if_t<!std::is_member_function_pointer_v<std::decay_t<F>>>>
    Token Add(T* owner, F&& callable) {
        auto entry = std::make_shared<Entry>();
        entry->key = owner;
        SetOwner(*entry, owner);
        entry->call = std::function<void(Args...)>(std::forward<F>(callable));
        return Push(std::move(entry));
    }

    /// Removes the first subscription of `object->method`; returns whether one was found.
    template <typename T, typename M, typename = std::enable_if_t<std::is_member_function_pointer_v<M>>>
    bool Remove(T* object, M method) {
        const auto key = MethodKey(method);
        for (auto it = entries_.begin(); it != entries_.end(); ++it) {
            if ((*it)->key == static_cast<const void*>(object) && (*it)->method == key) {
                entries_.erase(it);
                return true;
            }
        }
        return false;
    }

    /// Removes every subscription made with `owner` (members and callables).
    template <typename T>
    int RemoveAll(T* owner) {
        const void* key = owner;
        int removed = 0;
        for (auto it = entries_.begin(); it != entries_.end();) {
            if ((*it)->key == key) {
                it = entries_.erase(it);
                ++removed;
            } else {
                ++it;
            }
        }
        return removed;
    }

    bool RemoveToken(Token token) {
        for (auto it = entries_.begin(); it != entries_.end(); ++it) {
            if ((*it)->token == token) {
                entries_.erase(it);
                return true;
            }
        }
        return false;
    }

    void Clear() { entries_.clear(); }
    int Count() const { return static_cast<int>(entries_.size()); }

    /// Calls the subscribers (see the class comment for the rules while raising).
    void Invoke(Args... args) const {
        const size_t n = entries_.size();
        if (n == 0) return;
        // The handlers as they are now (a handler may add or remove others): on the stack for a
        // few, so that raising an event allocates nothing.
        constexpr size_t kInline = 8;
        if (n <= kInline) {
            std::array<std::shared_ptr<Entry>, kInline> snapshot;
            std::copy(entries_.begin(), entries_.end(), snapshot.begin());
            for (size_t i = 0; i < n; ++i)
                Call(*snapshot[i], args...);
            return;
        }
        const std::vector<std::shared_ptr<Entry>> snapshot = entries_;
        for (const auto& entry : snapshot)
            Call(*entry, args...);
    }
    void operator()(Args... args) const { Invoke(args...); }

private:
    using Key = std::array<unsigned char, 32>;
    struct Entry {
        Token token = 0;
        const void* key = nullptr;
        Key method{};
        bool hasOwner = false;
        Ref<Object> owner;
        std::function<void(Args...)> call;
    };

    static void Call(const Entry& entry, Args... args) {
        if (entry.hasOwner && !ObjectRegistry::Resolve(entry.owner.slot(), entry.owner.generation())) return;
        entry.call(args...);
    }

    template <typename M>
    static Key MethodKey(M method) {
        static_assert(sizeof(M) <= sizeof(Key), "member pointer too large");
        Key key{};
        std::memcpy(key.data(), &method, sizeof(M));
        return key;
    }

    template <typename T>
    static void SetOwner(Entry& entry, T* owner) {
        if constexpr (std::is_base_of_v<Object, T>) {
            if (owner) {
                entry.hasOwner = true;
                entry.owner = Ref<Object>(static_cast<Object*>(owner));
            }
        }
    }

    Token Push(std::shared_ptr<Entry> entry) {
        entry->token = ++nextToken_;
        entries_.push_back(std::move(entry));
        return nextToken_;
    }

    std::vector<std::shared_ptr<Entry>> entries_;
    Token nextToken_ = 0;
};

}  // namespace engine
