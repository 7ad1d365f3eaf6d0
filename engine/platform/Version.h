#pragma once

namespace engine {

/// The program's version as shown by --version and written into run reports.
#ifdef PAPERCUT_VERSION
inline constexpr const char* kPapercutVersion = PAPERCUT_VERSION;
#else
inline constexpr const char* kPapercutVersion = "0.1.0";
#endif

}  // namespace engine
