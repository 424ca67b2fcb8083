/*
 * Serves a cached library from disk, or answers 404 and asks for a background download so that a
 * later request can find it.
 */
#include "httpserver/vendor_route.h"

#include <filesystem>

#include "httpserver/file_reply.h"
#include "platform/path.h"
#include "platform/platform.h"

namespace httpserver {
namespace fs = std::filesystem;

Response vendorFile(const VendorCache* cache, std::string_view name, const Request& req) {
  const Response missing = textReply(404, "no disponible todavía");
  if (!cache || !isVendorName(name)) return missing;
  // Joined only after isVendorName has accepted the name, so a name like "../x" does not reach the
  // disk.
  const fs::path file = platform::fsPath(cache->folder()) / name;
  std::error_code ec;
  auto modified = fs::last_write_time(file, ec);
  std::string bytes;
  // A file under kMinVendorBytes counts as missing, the same limit the cache uses when it decides
  // to download again.
  if (ec || !platform::readFile(file.string(), bytes).ok() || bytes.size() < kMinVendorBytes) {
    cache->startBackgroundVendor(name);
    return missing;
  }
  Response r = fileReply(
      std::move(bytes),
      std::chrono::floor<std::chrono::seconds>(std::chrono::file_clock::to_sys(modified)), req);
  r.set("Content-Type", "application/javascript; charset=utf-8");
  r.set("Cache-Control", "public, max-age=86400");
  return r;
}

}  // namespace httpserver
