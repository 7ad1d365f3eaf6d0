/*
 * Translates device profiles to and from their command-line names and to the platform reported to
 * the game. The switches have no default label, so a compiler can warn about an unhandled
 * enumerator; the returns after them cover values outside the enum.
 */
#include "engine/platform/DeviceProfile.h"

namespace engine {

std::string_view DeviceProfileName(DeviceProfile profile) {
    switch (profile) {
        case DeviceProfile::iOS:
            return "ios";
        case DeviceProfile::Android:
            return "android";
        case DeviceProfile::Desktop:
            return "desktop";
    }
    return "ios";
}

bool ParseDeviceProfile(std::string_view name, DeviceProfile& out) {
    // Comparing with DeviceProfileName keeps reading and writing in step. An unknown name leaves
    // `out` untouched.
    for (DeviceProfile p : {DeviceProfile::iOS, DeviceProfile::Android, DeviceProfile::Desktop}) {
        if (name == DeviceProfileName(p)) {
            out = p;
            return true;
        }
    }
    return false;
}

RuntimePlatform ToRuntimePlatform(DeviceProfile profile) {
    switch (profile) {
        case DeviceProfile::iOS:
            return RuntimePlatform::IPhonePlayer;
        case DeviceProfile::Android:
            return RuntimePlatform::Android;
        case DeviceProfile::Desktop:
            return RuntimePlatform::LinuxPlayer;
    }
    return RuntimePlatform::LinuxPlayer;
}

bool IsMobile(RuntimePlatform platform) {
    return platform == RuntimePlatform::IPhonePlayer || platform == RuntimePlatform::Android;
}

}  // namespace engine
