#pragma once
// The command line: options are whole arguments, read left to right; unknown
// ones are ignored and the last mode given wins.
#include <string>
#include <vector>

enum class Mode { None, Open, Serve, Phones, Install, Uninstall, Copiar };

struct RunSettings {
  std::string dataDir;
  int port = 0;
  Mode mode = Mode::None;
};

// `defaults` carries the data folder and port used when no option sets them.
RunSettings parseArgs(const std::vector<std::string>& args, RunSettings defaults);
