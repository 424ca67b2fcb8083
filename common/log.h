#pragma once
// The process log, "zelvano.log" in the data folder. Every line starts with the
// local date and time ("2025/03/05 14:07:09 "). Safe to call from any thread;
// before openLog (or when it failed) lines are dropped.
#include <cstdint>
#include <string>
#include <string_view>

#include "common/status.h"

inline constexpr std::uintmax_t kLogSizeLimit = 1024 * 1024;

// Opens (creating) the log in the folder, emptying it first when it holds more
// than kLogSizeLimit bytes. Returns false when the file could not be opened.
bool openLog(const std::string& dataDir);
void closeLog();

void logLine(std::string_view text);
// "label error-text", as in "error guardando: disco lleno".
void logError(std::string_view label, const Status& error);
void logError(std::string_view label, std::string_view errorText);
