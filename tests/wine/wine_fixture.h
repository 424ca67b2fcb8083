#pragma once
// Tests of Tindaro.exe under Wine share one prefix, made once for the test
// program (wineboot takes seconds and leaves hundreds of MB).
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <thread>

#include "../support/http_client.h"
#include "../support/temp_dir.h"
#include "../support/wine_process.h"

class WineTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    if (!wineInstalled() || !std::filesystem::exists(TINDARO_WIN_EXE)) return;
    root_ = std::make_unique<TempDir>();
    prefix_ = std::make_unique<WinePrefix>(root_->path() / "prefijo");
  }
  static void TearDownTestSuite() {
    prefix_.reset();
    root_.reset();
  }
  void SetUp() override {
    if (!wineInstalled())
      GTEST_SKIP() << "wine no está instalado (apt-get install wine wine64): no se prueba "
                      "Tindaro.exe";
    ASSERT_TRUE(std::filesystem::exists(TINDARO_WIN_EXE))
        << "falta " << TINDARO_WIN_EXE << ": compilalo con bash scripts/windows.sh";
    ASSERT_EQ(prefix_->error(), "");
  }
  void TearDown() override {
    for (int pid : pids_) killProcess(pid);
  }

  // Starts the server on the port with the data folder (a Linux path) and
  // waits until it answers.
  int startServer(const std::filesystem::path& data, int port,
                  const std::vector<std::string>& extraEnv = {}) {
    int pid = prefix_->start(
        TINDARO_WIN_EXE, {"--serve", "--port", std::to_string(port), "--data", windowsPath(data)},
        extraEnv);
    pids_.push_back(pid);
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (std::chrono::steady_clock::now() < deadline) {
      if (httpRequest(port, "GET", "/api/whoami").status == 200) return pid;
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    ADD_FAILURE() << "Tindaro.exe no respondió en el puerto " << port << ":\n"
                  << readFile(data / "zelvano.log");
    return pid;
  }

  inline static std::unique_ptr<TempDir> root_;
  inline static std::unique_ptr<WinePrefix> prefix_;
  std::vector<int> pids_;
};
