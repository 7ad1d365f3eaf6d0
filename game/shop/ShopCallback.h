#pragma once

#include "engine/core/Object.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>
#include <vector>

namespace Orvane::Shop {

template <typename Signature>
class ShopCallback;

/// A question the shop asks the game (may I pay? how much is there?). Answers are added and
/// removed like event subscribers; the most recently added one still alive gives the answer.
template <typename R, typename... Args>
class ShopCallback<R(Args...)> {
public:
    using Token = uint64_t;

    /// Adds an answer owned by `owner` (may be null); a destroyed owner's answer is skipped.
    template <typename T, typename F>
    Token Add(T* owner, F&& callable) {
        Entry entry;
        entry.token = ++nextToken_;
        entry.key = owner;
        if constexpr (std::is_base_of_v<engine::Object, T>) {
            if (owner) {
                entry.hasOwner = true;
                entry.owner = engine::Ref<engine::Object>(static_cast<engine::Object*>(owner));
            }
        }
        entry.call = std::function<R(Args...)>(std::forward<F>(callable));
        entries_.push_back(std::move(entry));
        return nextToken_;
    }
    /// Removes the answer added under `token`.
    bool RemoveToken(Token token) {
        for (auto it = entries_.begin(); it != entries_.end(); ++it) {
            if (it->token == token) {
                entries_.erase(it);
                return true;
            }
        }
        return false;
    }
    /// Removes every answer added with `owner`.
    template <typename T>
    int RemoveAll(T* owner) {
        int removed = 0;
        for (auto it = entries_.begin(); it != entries_.end();) {
            if (it->key == static_cast<const void*>(owner)) {
                it = entries_.erase(it);
                ++removed;
            } else {
                ++it;
            }
        }
        return removed;
    }
    void Clear() { entries_.clear(); }

    /// Whether some live answer is there.
    bool exists() const { return Last() != nullptr; }
    /// The answer of the most recently added live callback; nothing when there is none.
    std::optional<R> Invoke(Args... args) const {
        const Entry* entry = Last();
        if (!entry) return std::nullopt;
        // Copied first: the answer may remove itself.
        const std::function<R(Args...)> call = entry->call;
        return call(args...);
    }

private:
    struct Entry {
        Token token = 0;
        const void* key = nullptr;
        bool hasOwner = false;
        engine::Ref<engine::Object> owner;
        std::function<R(Args...)> call;
    };

    const Entry* Last() const {
        for (auto it = entries_.rbegin(); it != entries_.rend(); ++it) {
            if (it->hasOwner && !it->owner) continue;
            return &*it;
        }
        return nullptr;
    }

    std::vector<Entry> entries_;
    Token nextToken_ = 0;
};

}  // namespace Orvane::Shop
