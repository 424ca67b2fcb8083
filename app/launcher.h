#pragma once
// Finding or starting the server process on the local port.
#include <chrono>

// True when a server of this system answers GET /api/whoami with 200.
bool alive(int port);
// Polls alive every 250 ms until it is true or the time is up.
bool waitAlive(int port, std::chrono::milliseconds duration);
// Reuses a running server, or starts a detached one (default data folder) and
// waits up to 12 seconds for it.
bool ensureServer(int port);
