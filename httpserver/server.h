#pragma once
#include <string>

#include "common/status.h"

namespace httpserver {
// The whole life of the server: listen on all interfaces, open the store,
// serve until /api/quit (or SIGINT/SIGTERM), save the snapshot and return.
Status runServer(const std::string& dataDir, int port);
}  // namespace httpserver
