/*
 * Runs parseArgs over a table of command lines, each from the same defaults (folder "def", port
 * 8787, no mode), and compares the resulting mode, port and data folder.
 */
#include "app/cli.h"

#include <gtest/gtest.h>

namespace {
// The arguments, then the settings expected once all of them are read.
struct Case {
  std::vector<std::string> args;
  Mode mode;
  int port;
  std::string data;
};

// The last mode or folder given wins. A port outside 1 to 65535, or not made of digits alone,
// keeps 8787: "65535" is taken, "70000" is not. An option's value is consumed whatever it looks
// like, so "--data --serve" names a folder and sets no mode.
TEST(CommandLine, ReadsOptionsLeftToRight) {
  const Case cases[] = {
      {{}, Mode::None, 8787, "def"},
      {{"--serve", "--port", "9000"}, Mode::Serve, 9000, "def"},
      {{"--port", "9000", "--serve"}, Mode::Serve, 9000, "def"},
      {{"--port", "0"}, Mode::None, 8787, "def"},
      {{"--port", "70000"}, Mode::None, 8787, "def"},
      {{"--port", "65535"}, Mode::None, 65535, "def"},
      {{"--port", "1"}, Mode::None, 1, "def"},
      {{"--port", "abc", "--serve"}, Mode::Serve, 8787, "def"},
      {{"--port", "--serve"}, Mode::None, 8787, "def"},  // the value is consumed
      {{"--port", "90a"}, Mode::None, 8787, "def"},
      {{"--port", "+90"}, Mode::None, 8787, "def"},
      {{"--port", " 90"}, Mode::None, 8787, "def"},
      {{"--port=9000"}, Mode::None, 8787, "def"},
      {{"--open", "--install"}, Mode::Install, 8787, "def"},
      {{"--install", "--open"}, Mode::Open, 8787, "def"},
      {{"--phones"}, Mode::Phones, 8787, "def"},
      {{"--uninstall"}, Mode::Uninstall, 8787, "def"},
      {{"--copiar-programa"}, Mode::Copiar, 8787, "def"},
      {{"--SERVE", "serve", "-serve"}, Mode::None, 8787, "def"},
      {{"--data", "/tmp/x", "--serve"}, Mode::Serve, 8787, "/tmp/x"},
      {{"--serve", "--data"}, Mode::Serve, 8787, "def"},
      {{"--serve", "--port"}, Mode::Serve, 8787, "def"},
      {{"--data", "a", "--data", "b"}, Mode::None, 8787, "b"},
      {{"--data", "--serve"}, Mode::None, 8787, "--serve"},
  };
  for (const auto& c : cases) {
    // Names the failing row, since the checks go on to the next one.
    std::string label;
    for (const auto& a : c.args) label += a + " ";
    RunSettings got = parseArgs(c.args, RunSettings{"def", 8787, Mode::None});
    EXPECT_EQ(got.mode, c.mode) << label;
    EXPECT_EQ(got.port, c.port) << label;
    EXPECT_EQ(got.dataDir, c.data) << label;
  }
}
}  // namespace
