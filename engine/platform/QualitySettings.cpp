/*
 * Holds one process-wide vsync count, 1 until set; writes are clamped, so 9 becomes 4.
 */
#include "engine/platform/QualitySettings.h"

#include <algorithm>

namespace engine {
namespace {
int gVSyncCount = 1;
}

int QualitySettings::vSyncCount() {
    return gVSyncCount;
}

void QualitySettings::vSyncCount(int value) {
    gVSyncCount = std::clamp(value, 0, 4);
}

}  // namespace engine
