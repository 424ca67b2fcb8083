#pragma once
// Values fixed when the executable is built.

namespace build {
inline constexpr const char* appName = "Norvi Administración";
inline constexpr const char* brandDir = "Tindaro";
inline constexpr const char* brandExe = "Tindaro.exe";
inline constexpr const char* version = "2.0.0";
inline constexpr int defaultPort = 8787;
}  // namespace build
