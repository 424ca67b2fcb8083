/*
 * Probes the local port over HTTP and, when nothing answers properly, starts this same executable
 * in its serving role and polls until it responds or time runs out.
 */
#include "app/launcher.h"

#include <string>
#include <thread>

#include "common/log.h"
#include "platform/platform.h"

bool alive(int port) {
  platform::HttpResult res;
  std::string url = "http://127.0.0.1:" + std::to_string(port) + "/api/whoami";
  Status s = platform::httpGet(url, std::chrono::milliseconds(1200), 1 << 20, res);
  return s.ok() && res.status == 200;
}

bool waitAlive(int port, std::chrono::milliseconds duration) {
  auto deadline = std::chrono::steady_clock::now() + duration;
  // The deadline is checked only between probes, so the last one may finish after it; a zero
  // duration returns false without probing.
  while (std::chrono::steady_clock::now() < deadline) {
    if (alive(port)) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(250));
  }
  return false;
}

bool ensureServer(int port) {
  if (alive(port)) return true;
  auto exe = platform::executablePath();
  if (!exe) return false;
  Status s = platform::startDetached(*exe, {"--serve", "--port", std::to_string(port)});
  if (!s.ok()) {
    logError("no se pudo iniciar el servidor:", s);
    return false;
  }
  // A started process may not be listening yet, so only its answer counts as success.
  return waitAlive(port, std::chrono::seconds(12));
}
