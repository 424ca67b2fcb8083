/*
 * Keeps one append-mode file behind a mutex that opening, closing and writing share, so lines from
 * several threads do not mix. Both logError forms end in logLine.
 */
#include "common/log.h"

#include <cstdio>
#include <filesystem>
#include <mutex>

#include "common/time_text.h"
#include "platform/path.h"
#include "platform/platform.h"

namespace {
std::mutex logMu;
std::FILE* logFile = nullptr;
}  // namespace

bool openLog(const std::string& dataDir) {
  std::lock_guard lock(logMu);
  if (logFile) std::fclose(logFile);
  auto path = platform::fsPath(dataDir) / "zelvano.log";
  logFile = platform::openFile(path.string(), "ab");  // the same bytes on every system
  if (!logFile) return false;
  std::error_code ec;
  // file_size returns the largest value on failure, so without the !ec test after it a failed
  // lookup would empty the log.
  if (std::filesystem::file_size(path, ec) > kLogSizeLimit && !ec) {
    std::filesystem::resize_file(path, 0, ec);
  }
  return true;
}

void closeLog() {
  std::lock_guard lock(logMu);
  if (logFile) std::fclose(logFile);
  logFile = nullptr;
}

void logLine(std::string_view text) {
  // Built before locking, which keeps the hold short; two threads' stamps can therefore land
  // slightly out of order.
  std::string line = logStamp(nowUnixMillis()) + " ";
  line.append(text);
  line.push_back('\n');
  std::lock_guard lock(logMu);
  if (!logFile) return;
  std::fwrite(line.data(), 1, line.size(), logFile);
  std::fflush(logFile);
}

void logError(std::string_view label, std::string_view errorText) {
  std::string text(label);
  text.push_back(' ');
  text.append(errorText);
  logLine(text);
}

void logError(std::string_view label, const Status& error) { logError(label, error.text()); }
