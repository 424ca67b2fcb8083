// HTTP(S) GET and JSON POST through libcurl.
#include <curl/curl.h>

#include <mutex>

#include "platform/platform.h"

namespace platform {
namespace {
// Runs blocking HTTP requests through libcurl, with a new handle for each. httpGet() and
// httpPostJson() both go through perform(), which gives curl a Sink on its own stack; during the
// transfer curl calls onData(), which appends each piece to the result's body until the limit
// would be passed. A reply such as 404 still gives an Ok status, so callers must check
// result.status too.
struct Sink {
  std::string* body;
  std::size_t maxBytes;
  bool overflow = false;
};

size_t onData(char* data, size_t size, size_t count, void* userp) {
  auto* sink = static_cast<Sink*>(userp);
  size_t n = size * count;
  // Tested before appending, so the body never exceeds the limit: with 900 bytes held and a limit
  // of 1000, a piece of 200 is refused whole, while one of 100 still fits.
  if (sink->body->size() + n > sink->maxBytes) {
    sink->overflow = true;
    return 0;  // makes curl stop with a write error
  }
  sink->body->append(data, n);
  return n;
}

// A GET, or a POST of `body` as JSON when `post` is set.
Status perform(const std::string& url, const std::string* post, std::chrono::milliseconds timeout,
               std::size_t maxBytes, HttpResult& result) {
  static std::once_flag init;
  std::call_once(init, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
  CURL* curl = curl_easy_init();
  if (!curl) return Status::Error("curl_easy_init falló");
  result = HttpResult{};
  Sink sink{&result.body, maxBytes};
  curl_slist* headers = nullptr;
  curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
  curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, static_cast<long>(timeout.count()));
  // Keeps curl from using signals for time-outs, which is not safe in a program with several
  // threads.
  curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(curl, CURLOPT_MAXREDIRS, 10L);
  curl_easy_setopt(curl, CURLOPT_NOPROXY, "127.0.0.1,localhost,::1");
  curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, onData);
  curl_easy_setopt(curl, CURLOPT_WRITEDATA, &sink);
  if (post) {
    headers = curl_slist_append(headers, "Content-Type: application/json");
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
    curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE, static_cast<long>(post->size()));
    // curl keeps this pointer without copying, so the body must outlive the transfer; the explicit
    // size lets it contain zero bytes.
    curl_easy_setopt(curl, CURLOPT_POSTFIELDS, post->c_str());
  }
  CURLcode code = curl_easy_perform(curl);
  long status = 0;
  curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
  curl_easy_cleanup(curl);
  curl_slist_free_all(headers);
  result.status = static_cast<int>(status);
  // Comes before the curl code, which would only report a general write error for an oversize
  // reply.
  if (sink.overflow) return Status::Error("respuesta demasiado grande");
  if (code != CURLE_OK) return Status::Error(curl_easy_strerror(code));
  return Status::Ok();
}
}  // namespace

Status httpGet(const std::string& url, std::chrono::milliseconds timeout, std::size_t maxBytes,
               HttpResult& result) {
  return perform(url, nullptr, timeout, maxBytes, result);
}

Status httpPostJson(const std::string& url, const std::string& body,
                    std::chrono::milliseconds timeout, std::size_t maxBytes, HttpResult& result) {
  return perform(url, &body, timeout, maxBytes, result);
}

}  // namespace platform
