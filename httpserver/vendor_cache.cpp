#include "httpserver/vendor_cache.h"

#include <array>
#include <atomic>
#include <filesystem>
#include <mutex>
#include <optional>
#include <thread>

#include "common/log.h"
#include "platform/path.h"
#include "platform/platform.h"

namespace httpserver {
namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {
constexpr std::size_t kSourceCount = std::size(kVendorSources);

// Index of the name in kVendorSources, or kSourceCount.
std::size_t sourceIndex(std::string_view name) {
  for (std::size_t i = 0; i < kSourceCount; ++i)
    if (kVendorSources[i].name == name) return i;
  return kSourceCount;
}

std::string trimSlashes(std::string base) {
  while (!base.empty() && base.back() == '/') base.pop_back();
  return base;
}
}  // namespace

std::string cdnBaseFromEnv() {
  std::string base = platform::getEnv("TINDARO_CDN");
  return base.empty() ? kDefaultCdn : base;
}

bool isVendorName(std::string_view name) { return sourceIndex(name) < kSourceCount; }

struct VendorCache::State {
  std::string folder;
  std::string cdnBase;

  // Guards the attempt table and every check-and-download.
  std::mutex mu;
  // When each source was last tried, by its index in kVendorSources.
  std::array<std::optional<Clock::time_point>, kSourceCount> lastAttempt;

  // Whether a background thread for the source is queued or running.
  std::array<std::atomic<bool>, kSourceCount> pending{};

  Status ensure(std::string_view name, std::string& path);
  void background(std::size_t index);
  bool prefetch();
};

Status VendorCache::State::ensure(std::string_view name, std::string& path) {
  std::lock_guard lock(mu);
  std::size_t index = sourceIndex(name);
  if (index == kSourceCount) return Status::Error("desconocido");
  const fs::path file = platform::fsPath(folder) / kVendorSources[index].name;
  std::error_code ec;
  if (auto size = fs::file_size(file, ec); !ec && size >= kMinVendorBytes) {
    path = file.string();
    return Status::Ok();
  }
  if (!cdnBase.starts_with("http://") && !cdnBase.starts_with("https://"))
    return Status::Error("TINDARO_CDN inválido: " + cdnBase);
  fs::create_directories(platform::fsPath(folder), ec);
  if (ec) return Status::Error("crear " + folder + ": " + ec.message());

  platform::HttpResult res;
  Status s = platform::httpGet(
      cdnBase + std::string(kVendorSources[index].path),
      std::chrono::duration_cast<std::chrono::milliseconds>(kVendorTimeout), kMaxVendorBytes, res);
  if (!s.ok()) return s;
  if (res.status != 200) return Status::Error("HTTP " + std::to_string(res.status));
  if (res.body.size() < kMinVendorBytes) return Status::Error("descarga incompleta");

  // Synced before the rename: the file is served for good once it is there,
  // so a power cut must not leave a cut copy under the final name.
  const std::string tmp = file.string() + ".tmp";
  s = platform::writeFile(tmp, res.body, 0644, true);
  if (s.ok()) s = platform::renameReplace(tmp, file.string());
  if (!s.ok()) {
    fs::remove(platform::fsPath(tmp), ec);
    return s;
  }
  path = file.string();
  return Status::Ok();
}

void VendorCache::State::background(std::size_t index) {
  // Only names of the table get here, by index, so clients cannot grow the
  // attempt table or the log with names of their own.
  const std::string_view name = kVendorSources[index].name;
  {
    std::lock_guard lock(mu);
    auto now = Clock::now();
    auto& last = lastAttempt[index];
    if (last && now - *last < kVendorRetrySpacing) return;
    last = now;
  }
  std::string path;
  if (Status s = ensure(name, path); !s.ok()) logError("vendor " + std::string(name) + ":", s);
}

bool VendorCache::State::prefetch() {
  bool all = true;
  for (const auto& source : kVendorSources) {
    std::string path;
    if (Status s = ensure(source.name, path); !s.ok()) {
      logError("vendor " + std::string(source.name) + ":", s);
      all = false;
    }
  }
  return all;
}

VendorCache::VendorCache(std::string dataDir, std::string cdnBase)
    : state_(std::make_shared<State>()) {
  state_->folder = (platform::fsPath(dataDir) / "vendor").string();
  state_->cdnBase = trimSlashes(std::move(cdnBase));
}

const std::string& VendorCache::folder() const { return state_->folder; }

Status VendorCache::ensureVendor(std::string_view name, std::string& path) const {
  return state_->ensure(name, path);
}

bool VendorCache::prefetchVendors() const { return state_->prefetch(); }

// The threads below are detached and own a share of the state: a download
// can take up to kVendorTimeout, and stopping the server must not wait for it.
void VendorCache::startBackgroundVendor(std::string_view name) const {
  std::size_t index = sourceIndex(name);
  if (index == kSourceCount) return;
  // Extra threads would only wait for the lock and then find the attempt too
  // recent; a burst of page loads starts one.
  if (state_->pending[index].exchange(true)) return;
  std::thread([state = state_, index] {
    state->background(index);
    state->pending[index] = false;
  }).detach();
}

void VendorCache::startPrefetch() const {
  std::thread([state = state_] { state->prefetch(); }).detach();
}

}  // namespace httpserver
