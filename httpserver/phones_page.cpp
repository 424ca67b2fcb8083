/*
 * Makes the HTML page that tells the owner which address to type on a phone. The page is put
 * together from fixed pieces: the head, one box for each address or a notice when there is none,
 * and the instructions. The port shown comes from the request's Host header when that holds a
 * usable one, otherwise from the server. Addresses and port are escaped on their way into the
 * markup.
 */
#include "httpserver/phones_page.h"

namespace httpserver {
namespace {
// Works through the input one character at a time and writes to a separate string, so the "&" of
// an entity just written is not escaped again: "<" becomes "&lt;", not "&amp;lt;".
void appendEscaped(std::string& out, std::string_view text) {
  for (char c : text) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      case '\'':
        out += "&#39;";
        break;
      default:
        out.push_back(c);
    }
  }
}

constexpr std::string_view kHead = R"html(<!doctype html>
<html lang="es">
<head>
<meta charset="utf-8">
<meta name="viewport" content="width=device-width, initial-scale=1">
<title>Conectar celulares</title>
</head>
<body style="margin:0;min-height:100vh;display:flex;align-items:center;justify-content:center;background:#0f172a;color:#e2e8f0;font-family:system-ui,-apple-system,'Segoe UI',Roboto,sans-serif">
<main style="max-width:560px;margin:24px;padding:28px;border-radius:16px;background:#1e293b;box-shadow:0 10px 30px rgba(0,0,0,.4)">
<h1 style="margin:0 0 12px;font-size:24px;color:#fff">Conectar celulares y otras PC</h1>
<p style="margin:0 0 16px;line-height:1.5">Escribí esta dirección en el navegador del celular (tiene que estar en el mismo Wi-Fi que esta PC):</p>
)html";

// The div stays open here; phonesPageHtml writes the address into it and closes it.
constexpr std::string_view kAddressOpen =
    R"html(<div style="margin:0 0 12px;padding:14px 16px;border-radius:12px;background:#fff;color:#0f172a;font-size:28px;font-weight:700;text-align:center;user-select:all;-webkit-user-select:all;word-break:break-all">)html";

constexpr std::string_view kNoNetwork =
    R"html(<p style="margin:0 0 16px;padding:14px 16px;border-radius:12px;background:#7f1d1d;color:#fff;line-height:1.5">No se encontró una red. Conectá esta PC al Wi-Fi o al cable de red.</p>
)html";

constexpr std::string_view kTail =
    R"html(<ol style="margin:16px 0;padding-left:22px;line-height:1.6">
<li>Esta PC tiene que estar encendida con Norvi Administración abierto.</li>
<li>La primera vez, el celular muestra un código: el dueño lo aprueba en esta PC, en <b>Equipo</b> → <b>Dispositivos</b>.</li>
<li>Cada persona elige su nombre la primera vez y toca <b>Iniciar turno</b>.</li>
<li>Todo lo que se vende o carga se guarda acá y queda en el <b>Registro de cambios</b>.</li>
</ol>
<a href="/" style="color:#a5b4fc">Volver a la aplicación</a>
</main>
</body>
</html>
)html";
}  // namespace

std::string portFromHost(std::string_view host, int serverPort) {
  // The last colon is the one before a port: "[::1]:8080" gives 8080. In "[::1]" a "]" follows the
  // last colon, so that colon belongs to the address and the server's port is used.
  size_t colon = host.rfind(':');
  // A bracketed IPv6 literal without a port ends in "]" and holds colons.
  if (colon != std::string_view::npos && host.find(']', colon) == std::string_view::npos) {
    std::string_view port = host.substr(colon + 1);
    // The limit of five digits also matters to std::stoi below, which would throw on a number too
    // large for an int.
    bool digits = !port.empty() && port.size() <= 5;
    for (char c : port) digits = digits && c >= '0' && c <= '9';
    if (digits) {
      int n = std::stoi(std::string(port));
      // Going through the number drops leading zeros, so "08080" is shown as "8080". Zero and
      // values above 65535, such as 70000, fall through to the server's port.
      if (n > 0 && n <= 65535) return std::to_string(n);
    }
  }
  return std::to_string(serverPort);
}

std::string phonesPageHtml(const std::vector<std::string>& ips, std::string_view port) {
  std::string out(kHead);
  for (const auto& ip : ips) {
    out += kAddressOpen;
    out += "http://";
    appendEscaped(out, ip);
    out.push_back(':');
    appendEscaped(out, port);
    out += "</div>\n";
  }
  // With an empty list the loop above wrote nothing, so this notice takes the place of the address
  // boxes.
  if (ips.empty()) out += kNoNetwork;
  out += kTail;
  return out;
}

Response phonesPage(const Request& req, const std::vector<std::string>& ips, int serverPort) {
  Response r;
  r.set("Content-Type", "text/html; charset=utf-8");
  // The page has no scripts; say so to the browser as well.
  r.set("Content-Security-Policy", "default-src 'none'; style-src 'unsafe-inline'");
  r.body = phonesPageHtml(ips, portFromHost(req.host, serverPort));
  return r;
}

}  // namespace httpserver
