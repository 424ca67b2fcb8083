// "/celulares" from the real executable.
#include <gtest/gtest.h>

#include "../support/http_client.h"
#include "../support/server_process.h"
#include "../support/temp_dir.h"
#include "httpserver/lan_ips.h"
#include "httpserver/phones_page.h"

namespace {

TEST(PhonesServer, ShowsThisPCsAddressesWithTheServersPort) {
  TempDir dir;
  ServerProcess server(dir.str());
  // The test client's Host header carries no port: the page shows the port
  // the server listens on, which is the one the browser reached.
  HttpReply r = httpRequest(server.port(), "GET", "/celulares");
  EXPECT_EQ(r.status, 200);
  EXPECT_EQ(r.header("content-type"), "text/html; charset=utf-8");
  EXPECT_EQ(r.header("cache-control"), "no-cache");
  EXPECT_EQ(r.body,
            httpserver::phonesPageHtml(httpserver::lanIPs(), std::to_string(server.port())));
}

}  // namespace
