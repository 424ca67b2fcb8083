// POSIX side: durable file writes.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "platform/platform.h"

namespace platform {
namespace {
Status errnoStatus(const std::string& what) {
  return Status::Error(what + ": " + std::strerror(errno));
}

// Writes everything, retrying short writes and interruptions.
bool writeAll(int fd, const char* data, size_t size) {
  while (size > 0) {
    ssize_t n = ::write(fd, data, size);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    data += n;
    size -= static_cast<size_t>(n);
  }
  return true;
}
}  // namespace

AppendFile::~AppendFile() { close(); }

Status AppendFile::open(const std::string& path) {
  close();
  bool existed = ::access(path.c_str(), F_OK) == 0;
  fd_ = ::open(path.c_str(), O_RDWR | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
  if (fd_ < 0) return errnoStatus("open " + path);
  off_t end = ::lseek(fd_, 0, SEEK_END);
  if (end < 0) {
    Status s = errnoStatus("seek " + path);
    close();
    return s;
  }
  size_ = static_cast<std::uint64_t>(end);
  endsWithNewline_ = true;
  char last = '\n';
  if (end > 0 && ::pread(fd_, &last, 1, end - 1) == 1) endsWithNewline_ = last == '\n';
  if (!existed) {
    Status s = syncDir(std::filesystem::path(path).parent_path().string());
    if (!s.ok()) {
      close();
      return s;
    }
  }
  return Status::Ok();
}

Status AppendFile::append(const std::string& bytes) {
  if (fd_ < 0) return Status::Error("archivo cerrado");
  if (!writeAll(fd_, bytes.data(), bytes.size())) return errnoStatus("write");
  size_ += bytes.size();
  if (!bytes.empty()) endsWithNewline_ = bytes.back() == '\n';
  return Status::Ok();
}

Status AppendFile::sync() {
  if (fd_ < 0) return Status::Error("archivo cerrado");
  if (::fdatasync(fd_) != 0) return errnoStatus("fsync");
  return Status::Ok();
}

Status AppendFile::truncate(std::uint64_t size) {
  if (fd_ < 0) return Status::Error("archivo cerrado");
  if (::ftruncate(fd_, static_cast<off_t>(size)) != 0) return errnoStatus("truncate");
  size_ = size;
  endsWithNewline_ = true;  // only ever cut back to a line boundary
  return Status::Ok();
}

void AppendFile::close() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
}

std::FILE* openFile(const std::string& path, const char* mode) {
  return std::fopen(path.c_str(), mode);
}

Status removeFile(const std::string& path) {
  if (::unlink(path.c_str()) != 0) return errnoStatus("remove " + path);
  return Status::Ok();
}

Status writeFile(const std::string& path, const std::string& bytes, unsigned mode, bool syncToDisk) {
  int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, mode);
  if (fd < 0) return errnoStatus("open " + path);
  Status result;
  if (!writeAll(fd, bytes.data(), bytes.size())) {
    result = errnoStatus("write " + path);
  } else if (syncToDisk && ::fsync(fd) != 0) {
    result = errnoStatus("fsync " + path);
  }
  if (::close(fd) != 0 && result.ok()) result = errnoStatus("close " + path);
  return result;
}

Status renameReplace(const std::string& from, const std::string& to) {
  if (std::rename(from.c_str(), to.c_str()) != 0) return errnoStatus("rename " + from);
  return Status::Ok();
}

Status syncDir(const std::string& dir) {
  int fd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return errnoStatus("open " + dir);
  Status result;
  if (::fsync(fd) != 0) result = errnoStatus("fsync " + dir);
  ::close(fd);
  return result;
}

}  // namespace platform
