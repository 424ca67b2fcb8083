#pragma once
// The two browser libraries the page loads, downloaded once from a package
// CDN into "<data>/vendor" and served from there, so phones without internet
// of their own still get them.
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "common/status.h"

namespace httpserver {

struct VendorSource {
  std::string_view name;  // file name in the cache and under "/vendor/"
  std::string_view path;  // path on the CDN
};
inline constexpr VendorSource kVendorSources[] = {
    {"lucide.js", "/npm/lucide@0.468.0/dist/umd/lucide.min.js"},
    {"zxing.js", "/npm/@zxing/library@0.21.3/umd/index.min.js"},
};

// Anything smaller is a failed or cut download, never a library.
inline constexpr std::uintmax_t kMinVendorBytes = 10000;
inline constexpr std::size_t kMaxVendorBytes = 8 * 1024 * 1024;
inline constexpr auto kVendorTimeout = std::chrono::seconds(25);
inline constexpr auto kVendorRetrySpacing = std::chrono::seconds(300);

inline constexpr const char* kDefaultCdn = "https://cdn.jsdelivr.net";
// The CDN's scheme, host and optional port: TINDARO_CDN, or kDefaultCdn.
std::string cdnBaseFromEnv();

// Whether the name is one of kVendorSources. No other name is ever opened
// or downloaded.
bool isVendorName(std::string_view name);

// One per process. Copies share the same lock and attempt table; background
// work keeps them alive, so the object may go away while a download runs.
class VendorCache {
 public:
  VendorCache(std::string dataDir, std::string cdnBase);

  // "<data>/vendor".
  const std::string& folder() const;

  // Makes sure the library is cached, downloading it when needed; gives its
  // path. Holds the lock throughout, so downloads happen one at a time.
  Status ensureVendor(std::string_view name, std::string& path) const;
  // ensureVendor for every library, logging failures; true when all are cached.
  bool prefetchVendors() const;

  // ensureVendor on a thread of its own, at most once per kVendorRetrySpacing
  // per name, logging failures; returns at once. While one such thread for a
  // name is waiting or running, further calls do nothing.
  void startBackgroundVendor(std::string_view name) const;
  // prefetchVendors on a thread of its own; returns at once.
  void startPrefetch() const;

 private:
  struct State;
  std::shared_ptr<State> state_;
};

}  // namespace httpserver
