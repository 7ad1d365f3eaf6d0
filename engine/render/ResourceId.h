#pragma once

#include <cstdint>

namespace engine {

/// Tells one GPU-backed resource (mesh, texture) from every other, for the renderer's caches.
/// Every object gets a fresh number when it is made, copied or assigned: a copy is another
/// resource, and an assigned one has new contents, so neither may reuse an upload. Numbers are
/// never reused during a run, unlike addresses.
class ResourceId {
public:
    ResourceId() : value_(Next()) {}
    ResourceId(const ResourceId&) : value_(Next()) {}
    ResourceId& operator=(const ResourceId&) {
        value_ = Next();
        return *this;
    }

    /// The number (never 0).
    uint64_t value() const { return value_; }

private:
    static uint64_t Next();

    uint64_t value_;
};

}  // namespace engine
