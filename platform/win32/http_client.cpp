// Windows side: HTTP(S) GET and JSON POST through WinHTTP, which brings the system's TLS and
// proxy settings. WinHTTP's time-outs are per step; a watchdog closing the
// request at the deadline makes the time-out cover the whole request.
#include <windows.h>
#include <winhttp.h>

#include <condition_variable>
#include <mutex>
#include <thread>

#include "platform/platform.h"
#include "platform/win32/wide.h"

namespace platform {
namespace {
// Runs one blocking HTTP exchange per call and gives back the status code and a body of limited
// size. httpGet and httpPostJson both go to exchange, which splits the URL, opens session,
// connection and request in that order, and lets perform send and read while a Watchdog thread
// counts down. The request handle is shared between those two threads, and finish() settles which
// of them closes it. An HTTP error status such as 404 still returns Ok, so callers must look at
// result.status.
struct Handle {
  HINTERNET h = nullptr;
  ~Handle() {
    if (h) WinHttpCloseHandle(h);
  }
};

Status httpError(const std::string& what) {
  // Read first, before another call can replace the thread's last error.
  DWORD code = GetLastError();
  if (code == ERROR_WINHTTP_OPERATION_CANCELLED || code == ERROR_WINHTTP_TIMEOUT)
    return Status::Error("tiempo de espera agotado");
  // WinHTTP's own codes have their texts in winhttp.dll, not in the system's message table.
  HMODULE module = code >= WINHTTP_ERROR_BASE && code <= WINHTTP_ERROR_LAST
                       ? GetModuleHandleW(L"winhttp.dll")
                       : nullptr;
  return Status::Error(what + ": " + win32::errorText(code, module));
}

// Closes the request at the deadline unless told first that it is done.
class Watchdog {
 public:
  Watchdog(HINTERNET request, std::chrono::milliseconds timeout)
      : request_(request), thread_([this, timeout] {
          std::unique_lock lock(mu_);
          // The predicate covers both a spurious wake-up and a finish() that ran before this
          // thread began to wait. The lock is held again once the wait ends, so finish() cannot
          // set done_ halfway through the closing.
          if (!cv_.wait_for(lock, timeout, [this] { return done_; })) {
            fired_ = true;
            WinHttpCloseHandle(request_);
          }
        }) {}
  // Stops the watchdog; true when it had already closed the request.
  bool finish() {
    {
      std::lock_guard lock(mu_);
      done_ = true;
    }
    cv_.notify_all();
    thread_.join();
    // Readable without the lock: after join no other thread writes it.
    return fired_;
  }

 private:
  HINTERNET request_;
  std::mutex mu_;
  std::condition_variable cv_;
  bool done_ = false;
  bool fired_ = false;
  // Declared last because members are built in this order: the thread uses the mutex, the
  // condition and both flags as soon as it starts.
  std::thread thread_;
};

bool isLoopback(const std::wstring& host) {
  return host == L"127.0.0.1" || host == L"localhost" || host == L"::1" || host == L"[::1]";
}

// Sends the request (with `post` as a JSON body when given) and reads the reply.
Status perform(HINTERNET request, const std::string* post, std::size_t maxBytes,
               HttpResult& result) {
  BOOL sent = FALSE;
  if (post) {
    static const wchar_t kJson[] = L"Content-Type: application/json\r\n";
    const DWORD size = static_cast<DWORD>(post->size());
    // A header length of -1 means the text ends at its null. The size is given twice, as the bytes
    // sent now and as the total, because the whole body goes in this call.
    sent = WinHttpSendRequest(request, kJson, static_cast<DWORD>(-1L),
                              const_cast<char*>(post->data()), size, size, 0);
  } else {
    sent = WinHttpSendRequest(request, WINHTTP_NO_ADDITIONAL_HEADERS, 0, WINHTTP_NO_REQUEST_DATA,
                              0, 0, 0);
  }
  if (!sent) return httpError("enviar");
  if (!WinHttpReceiveResponse(request, nullptr)) return httpError("respuesta");
  DWORD status = 0, size = sizeof status;
  if (!WinHttpQueryHeaders(request, WINHTTP_QUERY_STATUS_CODE | WINHTTP_QUERY_FLAG_NUMBER,
                           WINHTTP_HEADER_NAME_BY_INDEX, &status, &size, WINHTTP_NO_HEADER_INDEX))
    return httpError("estado");
  result.status = static_cast<int>(status);
  char buf[64 * 1024];
  for (;;) {
    DWORD n = 0;
    if (!WinHttpReadData(request, buf, sizeof buf, &n)) return httpError("leer");
    if (n == 0) return Status::Ok();
    // Tested before appending, so the body never passes maxBytes: with a limit of 100000 and 65536
    // bytes held, a block of 40000 is refused and the 65536 stay in result.
    if (result.body.size() + n > maxBytes) return Status::Error("respuesta demasiado grande");
    result.body.append(buf, n);
  }
}

Status exchange(const std::string& url, const std::string* post, std::chrono::milliseconds timeout,
                std::size_t maxBytes, HttpResult& result) {
  result = HttpResult{};
  std::wstring wurl = win32::widen(url);
  URL_COMPONENTS parts{};
  parts.dwStructSize = sizeof parts;
  parts.dwSchemeLength = parts.dwHostNameLength = parts.dwUrlPathLength = parts.dwExtraInfoLength =
      static_cast<DWORD>(-1);
  if (!WinHttpCrackUrl(wurl.c_str(), 0, 0, &parts))
    return Status::Error("dirección inválida: " + url);
  std::wstring host(parts.lpszHostName, parts.dwHostNameLength);
  std::wstring path(parts.lpszUrlPath, parts.dwUrlPathLength);
  path.append(parts.lpszExtraInfo, parts.dwExtraInfoLength);
  if (path.empty()) path = L"/";

  // The local server is never reached through a proxy.
  Handle session{WinHttpOpen(
      L"Tindaro",
      isLoopback(host) ? WINHTTP_ACCESS_TYPE_NO_PROXY : WINHTTP_ACCESS_TYPE_DEFAULT_PROXY,
      WINHTTP_NO_PROXY_NAME, WINHTTP_NO_PROXY_BYPASS, 0)};
  if (!session.h) return httpError("WinHttpOpen");
  int ms = static_cast<int>(timeout.count());
  WinHttpSetTimeouts(session.h, ms, ms, ms, ms);
  Handle connection{WinHttpConnect(session.h, host.c_str(), parts.nPort, 0)};
  if (!connection.h) return httpError("conectar");
  // Kept as a raw handle, unlike session and connection: the watchdog may close it, and a Handle
  // would then close it a second time.
  HINTERNET request =
      WinHttpOpenRequest(connection.h, post ? L"POST" : L"GET", path.c_str(), nullptr,
                         WINHTTP_NO_REFERER, WINHTTP_DEFAULT_ACCEPT_TYPES,
                         parts.nScheme == INTERNET_SCHEME_HTTPS ? WINHTTP_FLAG_SECURE : 0);
  if (!request) return httpError("pedido");

  Watchdog watchdog(request, timeout);
  Status s = perform(request, post, maxBytes, result);
  // finish() must come before the close below. If the deadline struck, the handle is already gone
  // and the time-out replaces whatever perform returned.
  if (watchdog.finish()) return Status::Error("tiempo de espera agotado");
  WinHttpCloseHandle(request);
  return s;
}
}  // namespace

Status httpGet(const std::string& url, std::chrono::milliseconds timeout, std::size_t maxBytes,
               HttpResult& result) {
  return exchange(url, nullptr, timeout, maxBytes, result);
}

Status httpPostJson(const std::string& url, const std::string& body,
                    std::chrono::milliseconds timeout, std::size_t maxBytes, HttpResult& result) {
  // The address is non-null even for an empty body, so the request is still a POST.
  return exchange(url, &body, timeout, maxBytes, result);
}

}  // namespace platform
