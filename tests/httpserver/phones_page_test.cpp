/*
 * Checks the phones page in process, with no server running: the HTML that phonesPageHtml builds,
 * the port that portFromHost picks, and the route that joins them through handleRequest. The two
 * page tests start from the same fixed texts, add either the addresses or the no-network sentence,
 * close with the instructions, and pass the list to expectInOrder. The route test compares the
 * served body with a direct phonesPageHtml call, so the wording is checked in one place.
 */
#include "httpserver/phones_page.h"

#include <gtest/gtest.h>

#include "httpserver/routes.h"

namespace {
using httpserver::phonesPageHtml;

// Each text appears, in this order.
void expectInOrder(const std::string& page, const std::vector<std::string>& texts) {
  // The search position moves past each match, so two expected texts cannot share the same
  // characters and a text listed twice must appear twice.
  size_t at = 0;
  for (const auto& t : texts) {
    size_t found = page.find(t, at);
    // ASSERT leaves only this helper, not the calling test, whose later checks still run.
    ASSERT_NE(found, std::string::npos) << "missing or out of order: " << t;
    at = found + t.size();
  }
}

const std::vector<std::string> kFixedTexts = {
    "<title>Conectar celulares</title>",
    "Conectar celulares y otras PC",
    "Escribí esta dirección en el navegador del celular (tiene que estar en el mismo Wi-Fi que "
    "esta PC):",
};
const std::vector<std::string> kPoints = {
    "<ol",
    "<li>Esta PC tiene que estar encendida con Norvi Administración abierto.</li>",
    "<li>La primera vez, el celular muestra un código: el dueño lo aprueba en esta PC, en <b>Equipo</b> → "
    "<b>Dispositivos</b>.</li>",
    "<li>Cada persona elige su nombre la primera vez y toca <b>Iniciar turno</b>.</li>",
    "<li>Todo lo que se vende o carga se guarda acá y queda en el <b>Registro de cambios</b>.</li>",
    "</ol>",
    "<a href=\"/\"",
    ">Volver a la aplicación</a>",
};
const std::string kNoNetwork =
    "No se encontró una red. Conectá esta PC al Wi-Fi o al cable de red.";

TEST(PhonesPage, ShowsEveryAddressWithThePortInOrder) {
  std::string page = phonesPageHtml({"192.168.0.10", "10.0.0.5"}, "8787");
  auto texts = kFixedTexts;
  texts.push_back(">http://192.168.0.10:8787</div>");
  texts.push_back(">http://10.0.0.5:8787</div>");
  texts.insert(texts.end(), kPoints.begin(), kPoints.end());
  expectInOrder(page, texts);
  EXPECT_EQ(page.find(kNoNetwork), std::string::npos);
  EXPECT_EQ(page.find("<script"), std::string::npos);
  EXPECT_NE(page.find("user-select:all"), std::string::npos);
}

TEST(PhonesPage, WithoutANetworkShowsTheParagraphInsteadOfAddresses) {
  std::string page = phonesPageHtml({}, "8787");
  auto texts = kFixedTexts;
  texts.push_back(kNoNetwork);
  texts.insert(texts.end(), kPoints.begin(), kPoints.end());
  expectInOrder(page, texts);
  // The scheme appears only in front of an address, so its absence shows that no half-built
  // address such as one with an empty host is left.
  EXPECT_EQ(page.find("http://"), std::string::npos);
  EXPECT_EQ(page.find("<script"), std::string::npos);
}

TEST(PhonesPage, TakesOnlyAPortNumberFromTheHostHeader) {
  const std::pair<const char*, const char*> cases[] = {
      {"localhost:8787", "8787"},
      {"192.168.0.10:9000", "9000"},
      {"[::1]:8787", "8787"},
      {"localhost:08080", "8080"},
      // No port, or text that is not one: the server's own port.
      {"localhost", "4321"},
      {"[::1]", "4321"},
      {"", "4321"},
      {"localhost:", "4321"},
      {"localhost:0", "4321"},
      {"localhost:65536", "4321"},
      {"localhost:123456", "4321"},
      {"localhost:80<script>alert(1)</script>", "4321"},
      {"x:\"><img src=x>", "4321"},
      {"localhost:+80", "4321"},
  };
  // The port is read as a number and written back, so 08080 comes out as 8080. Zero and 65536 fall
  // outside the valid range, and trailing markup rejects the whole text instead of being cut after
  // the 80.
  for (auto [host, port] : cases) EXPECT_EQ(httpserver::portFromHost(host, 4321), port) << host;
}

TEST(PhonesPage, EscapesWhateverItInserts) {
  std::string page = phonesPageHtml({"<b>&\"'"}, "<i>");
  // Both arguments carry special characters, so this one match covers the escaping of the address
  // and of the port.
  EXPECT_NE(page.find("http://&lt;b&gt;&amp;&quot;&#39;:&lt;i&gt;"), std::string::npos);
  EXPECT_EQ(page.find("<b>&\"'"), std::string::npos);
}

TEST(PhonesPage, IsServedAtCelularesWithThePortTheBrowserUsed) {
  httpserver::RouteDeps deps;
  deps.lanIps = [] { return std::vector<std::string>{"192.168.0.10"}; };
  deps.port = 9090;
  httpserver::Request req;
  req.method = "GET";
  req.target = "/celulares";
  req.host = "localhost:9090";
  httpserver::Response r = httpserver::handleRequest(deps, req);
  EXPECT_EQ(r.status, 200);
  EXPECT_EQ(r.body, phonesPageHtml({"192.168.0.10"}, "9090"));
  auto header = [&](const std::string& name) {
    for (const auto& [n, v] : r.headers)
      if (n == name) return v;
    // A missing header gives a text that no expected value equals, so the comparison fails with a
    // readable message.
    return std::string("<none>");
  };
  EXPECT_EQ(header("Content-Type"), "text/html; charset=utf-8");
  EXPECT_EQ(header("Cache-Control"), "no-cache");
}

}  // namespace
