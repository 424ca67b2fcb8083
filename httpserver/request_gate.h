#pragma once
// The checks every request passes before its route: it is addressed to this
// server, an API request comes from no other site, a preflight is never
// approved, and a request that changes anything is a POST of JSON (which a
// page of another site cannot send without a preflight).
#include <optional>
#include <string_view>

#include "httpserver/host_origin.h"
#include "httpserver/http_types.h"

namespace httpserver {

// The routes that change something.
bool isChangeRoute(std::string_view path);
// The refusal, or nothing when the request may go on to its route.
std::optional<Response> refuseForeign(const Request& req, std::string_view path,
                                      const ServerNames& names);

// Texts of the refusals.
inline constexpr const char* kForeignHost =
    "dirección desconocida: entrá con la dirección de la PC del local";
inline constexpr const char* kForeignOrigin = "pedido rechazado: viene de otro sitio";
inline constexpr const char* kNotJson =
    "el pedido tiene que ser JSON (Content-Type: application/json)";
inline constexpr const char* kMethodNotAllowed = "método no permitido";

}  // namespace httpserver
