// Windows side: secure random bytes from the system's preferred generator,
// and the computer's own name.
// clang-format off
#include <windows.h>
#include <bcrypt.h>
// clang-format on

#include <limits>

#include "platform/platform.h"
#include "platform/win32/wide.h"

namespace platform {

Status randomBytes(void* out, std::size_t size) {
  auto* p = static_cast<unsigned char*>(out);
  while (size > 0) {
    ULONG chunk = size > std::numeric_limits<ULONG>::max() ? std::numeric_limits<ULONG>::max()
                                                           : static_cast<ULONG>(size);
    NTSTATUS rc = BCryptGenRandom(nullptr, p, chunk, BCRYPT_USE_SYSTEM_PREFERRED_RNG);
    if (rc < 0) return Status::Error("BCryptGenRandom falló (" + std::to_string(rc) + ")");
    p += chunk;
    size -= chunk;
  }
  return Status::Ok();
}

std::string hostName() {
  wchar_t name[256] = {};
  DWORD size = sizeof name / sizeof name[0];
  if (!GetComputerNameExW(ComputerNameDnsHostname, name, &size)) return "";
  return win32::narrow(std::wstring(name, size));
}

}  // namespace platform
