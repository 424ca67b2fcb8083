// The launcher modes of the real executable: reuse a running server, open the
// browser on the right address, and give up with a message when the port is
// held by another program.
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "../support/server_process.h"
#include "../support/temp_dir.h"

namespace {
namespace fs = std::filesystem;

// A stand-in xdg-open that writes down the address it was asked to open.
std::string fakeOpener(const TempDir& dir) {
  fs::path bin = dir.path() / "bin";
  fs::create_directories(bin);
  writeFile(bin / "xdg-open", "#!/bin/sh\necho \"$1\" >> '" + (dir.path() / "opened.txt").string() + "'\n");
  fs::permissions(bin / "xdg-open", fs::perms::owner_all);
  return "PATH=" + bin.string() + ":" + std::getenv("PATH");
}

std::string waitForFile(const fs::path& p) {
  for (int i = 0; i < 100 && !fs::exists(p); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(50));
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  return readFile(p);
}

TEST(Launcher, ReusesARunningServerAndOpensTheBrowser) {
  TempDir data, home;
  ServerProcess server(data.str());
  std::string path = fakeOpener(home);
  std::string port = std::to_string(server.port());
  std::vector<std::string> env = {path, "LOCALAPPDATA=" + home.str()};
  EXPECT_EQ(runTindaro({"--open", "--port", port, "--data", data.str()}, env), 0);
  EXPECT_EQ(runTindaro({"--phones", "--port", port, "--data", data.str()}, env), 0);
  EXPECT_EQ(waitForFile(home.path() / "opened.txt"),
            "http://localhost:" + port + "/\nhttp://localhost:" + port + "/celulares\n");
  // No second server was started: it would have used the default data folder.
  EXPECT_FALSE(fs::exists(home.path() / "Tindaro" / "data" / "zelvano.log"));
}

TEST(Launcher, GivesUpWithAMessageWhenAnotherProgramHoldsThePort) {
  TempDir data, home;
  // Another program: accepts connections and never answers.
  int fd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_ANY);
  ASSERT_EQ(bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
  socklen_t len = sizeof addr;
  getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
  listen(fd, 64);
  std::string port = std::to_string(ntohs(addr.sin_port));

  auto started = std::chrono::steady_clock::now();
  int status = runTindaro({"--open", "--port", port, "--data", data.str()},
                          {fakeOpener(home), "LOCALAPPDATA=" + home.str()}, 60);
  auto took = std::chrono::steady_clock::now() - started;
  close(fd);
  EXPECT_EQ(status, 1);
  EXPECT_GE(took, std::chrono::seconds(12));
  EXPECT_NE(readFile(data.path() / "zelvano.log")
                .find("No se pudo iniciar el programa. Puede que otro programa esté usando el puerto " + port +
                      ". Reiniciá la PC e intentá de nuevo."),
            std::string::npos);
  // The child it started used the default data folder and could not listen.
  EXPECT_NE(readFile(home.path() / "Tindaro" / "data" / "zelvano.log").find("el servidor terminó:"),
            std::string::npos);
  EXPECT_FALSE(fs::exists(home.path() / "opened.txt"));
}
}  // namespace
