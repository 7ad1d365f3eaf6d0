#pragma once

#include <string_view>

namespace engine {

/// The device the program presents itself as. A phone by default, so that everything the game
/// switches per platform reads as it does on a device; Desktop is "any other platform".
enum class DeviceProfile { iOS, Android, Desktop };

/// The platform identity the engine reports to the game (Application::platform()).
enum class RuntimePlatform { IPhonePlayer, Android, LinuxPlayer };

/// The command-line name of a profile: "ios", "android" or "desktop".
std::string_view DeviceProfileName(DeviceProfile profile);
/// Reads a command-line name (exact, lower case); false when it names no profile.
bool ParseDeviceProfile(std::string_view name, DeviceProfile& out);
/// The platform a profile reports.
RuntimePlatform ToRuntimePlatform(DeviceProfile profile);
/// Whether the platform is a phone.
bool IsMobile(RuntimePlatform platform);

}  // namespace engine
