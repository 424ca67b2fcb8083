#pragma once
// The routes of device approval:
//   POST /api/devices/request {"name","uid"}: a device other than the PC asks
//     to be approved; answers its standing as /api/whoami does ({"access",
//     "code","name"}) and, the first time, hands it its secret in a cookie.
//   GET /api/devices: the PC's list of waiting and approved devices (with an
//     ETag, for its poll).
//   POST /api/devices/approve | reject | revoke {"id"}: the owner's answers,
//     from the PC only.
#include <string_view>

#include "httpserver/device_registry.h"
#include "httpserver/http_types.h"

namespace httpserver {

// `owner`: the request comes from the PC itself.
Response deviceRoute(std::string_view path, const Request& req, DeviceRegistry& devices,
                     bool owner);

// The device's standing as JSON members: ,"access":"..." and, when known, the
// code, name and user id ("" for the owner's own).
std::string accessMembers(bool owner, const DeviceStatus& device);

}  // namespace httpserver
