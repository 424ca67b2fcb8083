/*
 * Folds the arguments into its own copy of the caller's settings, so whatever is missing or
 * malformed keeps the value it came with. Nothing tells the caller that an option was skipped.
 */
#include "app/cli.h"

#include <charconv>

namespace {
// A decimal port 1..65535, or 0 when the text is anything else.
int parsePort(const std::string& text) {
  int value = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  // from_chars stops at the first character that is not a digit, so "80x" fails the end check,
  // while "70000" parses whole and fails the range below.
  if (ec != std::errc() || end != text.data() + text.size()) return 0;
  return value >= 1 && value <= 65535 ? value : 0;
}
}  // namespace

RunSettings parseArgs(const std::vector<std::string>& args, RunSettings settings) {
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    bool hasValue = i + 1 < args.size();
    if (a == "--data") {
      if (hasValue) settings.dataDir = args[++i];
    } else if (a == "--port") {
      if (hasValue) {
        // A 0 leaves the earlier port in place, but the argument is still consumed.
        if (int port = parsePort(args[++i])) settings.port = port;
      }
    } else if (a == "--open") {
      settings.mode = Mode::Open;
    } else if (a == "--serve") {
      settings.mode = Mode::Serve;
    } else if (a == "--phones") {
      settings.mode = Mode::Phones;
    } else if (a == "--install") {
      settings.mode = Mode::Install;
    } else if (a == "--uninstall") {
      settings.mode = Mode::Uninstall;
    } else if (a == "--copiar-programa") {
      settings.mode = Mode::Copiar;
    }
  }
  return settings;
}
