// POSIX side: secure random bytes from the kernel, and the computer's own name.
#include <errno.h>
#include <fcntl.h>
#include <sys/random.h>
#include <unistd.h>

#include <cstring>

#include "platform/platform.h"

namespace platform {

// Gets random bytes and the host name from the kernel. randomBytes() loops because a call may
// return fewer bytes than asked, and turns to /dev/urandom only when getrandom is not available,
// going on from `done`. After an error the buffer may be partly filled and must not be used.
Status randomBytes(void* out, std::size_t size) {
  auto* p = static_cast<unsigned char*>(out);
  std::size_t done = 0;
  while (done < size) {
    ssize_t n = getrandom(p + done, size - done, 0);
    if (n > 0) {
      done += static_cast<std::size_t>(n);
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && errno == ENOSYS) break;  // a kernel before 3.17: read the device instead
    return Status::Error(std::string("getrandom: ") + std::strerror(errno));
  }
  if (done == size) return Status::Ok();
  int fd = ::open("/dev/urandom", O_RDONLY | O_CLOEXEC);
  if (fd < 0) return Status::Error(std::string("/dev/urandom: ") + std::strerror(errno));
  while (done < size) {
    ssize_t n = ::read(fd, p + done, size - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      ::close(fd);
      return Status::Error("/dev/urandom: lectura incompleta");
    }
    done += static_cast<std::size_t>(n);
  }
  ::close(fd);
  return Status::Ok();
}

std::string hostName() {
  char name[256] = {};
  // One byte less than the array, so the last zero stays and ends even a cut-off name.
  if (gethostname(name, sizeof name - 1) != 0) return "";
  return name;
}

}  // namespace platform
