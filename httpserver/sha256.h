#pragma once
// SHA-256 (FIPS 180-4), for keeping device secrets as hashes. Our own, small:
// the Windows program is one static file without a crypto library.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace httpserver {

using Sha256Digest = std::array<std::uint8_t, 32>;

Sha256Digest sha256(std::string_view data);
// The digest as 64 lower-case hex digits.
std::string sha256Hex(std::string_view data);
// Bytes as lower-case hex digits.
std::string hexText(const std::uint8_t* bytes, std::size_t size);

}  // namespace httpserver
