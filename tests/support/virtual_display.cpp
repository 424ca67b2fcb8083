/*
 * Runs an X server for programs that need a screen and presses keys in their dialogs from a
 * background thread. VirtualDisplay picks a number, starts Xvfb and waits for its socket; on
 * failure it sets error_ instead of throwing. DialogAnswerer then polls that display through
 * xdotool, taking one key from its list for each new window.
 */
#include "virtual_display.h"

#include <signal.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <sstream>

#include "child_process.h"

namespace {
// Runs a command line through sh with DISPLAY set; gives its output.
std::string capture(const std::string& display, const std::string& command) {
  std::string out;
  if (FILE* p = popen(("DISPLAY=" + display + " " + command + " 2>/dev/null").c_str(), "r")) {
    char buf[256];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
    pclose(p);
  }
  return out;
}
}  // namespace

bool virtualDisplayInstalled() { return onPath("Xvfb") && onPath("xdotool"); }

VirtualDisplay::VirtualDisplay() {
  // Either the socket or the lock file marks a number as taken: if only /tmp/.X90-lock exists, 91
  // is tried next. With 90 to 199 all in use, number_ stays -1 and no server is started.
  for (int n = 90; n < 200; ++n) {
    if (std::filesystem::exists("/tmp/.X11-unix/X" + std::to_string(n)) ||
        std::filesystem::exists("/tmp/.X" + std::to_string(n) + "-lock"))
      continue;
    number_ = n;
    break;
  }
  if (number_ < 0) {
    error_ = "no hay número de pantalla libre";
    return;
  }
  pid_ = spawnChild({"Xvfb", name(), "-screen", "0", "1024x768x24", "-nolisten", "tcp"},
                    environmentWith({}), {.quiet = true});
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  // The socket file appears once Xvfb is taking connections, so its presence ends the wait.
  while (!std::filesystem::exists("/tmp/.X11-unix/X" + std::to_string(number_))) {
    // Ended already: its pid is no longer ours to signal.
    if (pid_ > 0 && waitProcess(pid_, 0) >= 0) pid_ = -1;
    if (pid_ <= 0 || std::chrono::steady_clock::now() > deadline) {
      error_ = "Xvfb no arrancó en " + name();
      return;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
}

VirtualDisplay::~VirtualDisplay() {
  if (pid_ <= 0) return;
  // SIGTERM lets Xvfb remove its socket and lock file, which frees the number for a later run; it
  // is killed outright only if 20 seconds are not enough.
  kill(pid_, SIGTERM);
  if (waitProcess(pid_, 20) < 0) killProcess(pid_);
}

DialogAnswerer::DialogAnswerer(std::string display, std::string title,
                               std::vector<std::string> keys)
    : display_(std::move(display)),
      title_(std::move(title)),
      keys_(std::move(keys)),
      thread_([this] { loop(); }) {}

DialogAnswerer::~DialogAnswerer() {
  // The thread uses the other members, so it must finish before they are destroyed. It sees the
  // flag after its current round.
  stop_ = true;
  thread_.join();
}

void DialogAnswerer::loop() {
  while (!stop_) {
    // The anchors demand the whole title: a search for "Save" does not pick up "Save as".
    std::stringstream ids(capture(display_, "xdotool search --name '^" + title_ + "$'"));
    for (std::string id; std::getline(ids, id);) {
      // A box may stay on screen for several rounds, so windows already answered are skipped by
      // id. Once the keys run out, further windows are left alone.
      if (id.empty() || seen_.count(id) || answered_ >= static_cast<int>(keys_.size())) continue;
      // Give the box a moment to draw and take input before the key goes in.
      std::this_thread::sleep_for(std::chrono::milliseconds(300));
      seen_.insert(id);
      capture(display_, "xdotool windowfocus --sync " + id + " key " + keys_[answered_]);
      ++answered_;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
}
