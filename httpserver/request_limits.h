#pragma once
// How long a request may take and how much of it the server reads: what lets
// a device on a poor Wi-Fi work while a client that trickles its request or
// never reads its reply is cut, and a request the server cannot read right is
// answered 400 and closed.
#include <boost/system/error_code.hpp>
#include <chrono>
#include <cstddef>
#include <string_view>
#include <vector>

namespace httpserver {

// Time for a request's header, also between requests on a kept-alive connection.
inline constexpr std::chrono::seconds kHeaderTime{10};
// Time for a body or a reply: this, plus its bytes at the slowest rate
// allowed. A phone on a poor Wi-Fi moves several times as much.
inline constexpr std::chrono::seconds kTransferGrace{10};
inline constexpr std::size_t kSlowestBytesPerSecond = 32 * 1024;
std::chrono::steady_clock::duration transferTime(std::size_t bytes);

// The body a device not known as approved may send: all it may write is its
// request to be approved, a name and an id.
inline constexpr std::size_t kOpenBodyBytes = 16 * 1024;

// Whether the request's Transfer-Encoding fields (none, or their values in
// order) leave a body the server can read: none, or exactly "chunked".
bool readableTransferCoding(const std::vector<std::string_view>& values);

// Whether a read ended on a request that breaks HTTP's rules (answered 400),
// rather than on the client leaving, a cut or a body over its limit.
bool isMalformed(const boost::system::error_code& ec);

// The text of that 400.
inline constexpr const char* kMalformed = "pedido mal formado";

}  // namespace httpserver
