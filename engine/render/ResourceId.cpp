/*
 * Numbers resources from one atomic counter, so the first gets 1.
 */
#include "engine/render/ResourceId.h"

#include <atomic>

namespace engine {

uint64_t ResourceId::Next() {
    static std::atomic<uint64_t> counter{0};
    return ++counter;
}

}  // namespace engine
