#pragma once
// Runs a program on a pseudo-terminal, as a person at a console would: its
// questions read the answers typed into the terminal.
#include <string>
#include <vector>

#include "child_process.h"  // environmentWith

struct TerminalRun {
  int exitCode = -1;   // -1 when it did not end in time (it is then killed)
  std::string output;  // everything it wrote, the echoed answers included
};

// `env` is the whole environment ("NAME=value"); `answers` are typed at once,
// each followed by a line feed.
TerminalRun runInTerminal(const std::string& program, const std::vector<std::string>& args,
                          const std::vector<std::string>& env,
                          const std::vector<std::string>& answers, int timeoutSeconds = 90);

// Runs the program with no terminal at all (its input is empty, it has no
// controlling terminal) and waits for its exit status; -1 after the time-out.
int runWithoutTerminal(const std::string& program, const std::vector<std::string>& args,
                       const std::vector<std::string>& env, int timeoutSeconds = 60);
