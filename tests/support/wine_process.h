#pragma once
// The Windows executable under Wine: a prefix of its own made with
// `wineboot -i` in a temporary folder, and processes of Tindaro.exe run in it.
#include <filesystem>
#include <string>
#include <vector>

#include "child_process.h"  // waitProcess, killProcess

// Whether `wine` and `wineboot` are on the PATH.
bool wineInstalled();

// "Z:\tmp\x" for "/tmp/x": Wine's drive Z: is the Linux root.
std::string windowsPath(const std::filesystem::path& linuxPath);

class WinePrefix {
 public:
  // Makes the prefix; error() tells why when it could not.
  explicit WinePrefix(std::filesystem::path folder);
  ~WinePrefix();  // ends every process of the prefix

  // Ends every process of the prefix (wineserver -k). The next one starts
  // Wine's desktop afresh, on the display in its environment.
  void stopAll() const;
  WinePrefix(const WinePrefix&) = delete;
  WinePrefix& operator=(const WinePrefix&) = delete;

  const std::string& error() const { return error_; }
  const std::filesystem::path& folder() const { return folder_; }
  std::filesystem::path driveC() const { return folder_ / "drive_c"; }
  // The environment for wine in this prefix, plus `extra`.
  std::vector<std::string> env(const std::vector<std::string>& extra = {}) const;

  // Starts `wine exe args...`; gives the pid, which is the Windows process's.
  int start(const std::string& exe, const std::vector<std::string>& args,
            const std::vector<std::string>& extraEnv = {}) const;
  // Runs `wine exe args...` to its end; its exit status, -1 after the time-out.
  int run(const std::string& exe, const std::vector<std::string>& args, int timeoutSeconds = 60,
          const std::vector<std::string>& extraEnv = {}) const;

 private:
  std::filesystem::path folder_;
  std::string error_;
};
