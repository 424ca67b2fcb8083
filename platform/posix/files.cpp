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
// Does the file work of the platform layer with POSIX calls, turning a failed call into a Status
// built from errno. AppendFile and OutFile each own one descriptor, -1 when closed, and their byte
// counts grow only after a whole write has succeeded; the free functions open and close their own.
// Written bytes are sure to survive a power cut only after a flush, and a new or renamed name only
// after syncDir() on its folder. AppendFile::open() does that for a file it creates, while
// renameReplace() leaves it to the caller.
Status errnoStatus(const std::string& what) {
  const int err = errno;
  return Status::Error(what + ": " + std::strerror(err), faultOfErrno(err));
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
  // Asked before the open, because O_CREAT makes the file and the answer would then be yes in
  // either case.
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
  // Reads the last byte at its own offset (a 5-byte file: offset 4). An empty file counts as
  // ending in a line feed, so a first record needs no separator.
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

// A failed write may leave part of `bytes` in the file while size_ keeps the old length, which is
// what truncate() needs to undo it. With 100 bytes on file and 10 of 30 written, the file holds
// 110 but size() still says 100, so truncate(100) drops the torn piece.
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
  // O_TRUNC discards the old content at once, so a failure further on leaves the file empty or
  // partial.
  int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, mode);
  if (fd < 0) return errnoStatus("open " + path);
  Status result;
  if (!writeAll(fd, bytes.data(), bytes.size())) {
    result = errnoStatus("write " + path);
  } else if (syncToDisk && ::fsync(fd) != 0) {
    result = errnoStatus("fsync " + path);
  }
  // The descriptor is closed on every path, but a close error is reported only when nothing failed
  // earlier, so the first cause is kept.
  if (::close(fd) != 0 && result.ok()) result = errnoStatus("close " + path);
  return result;
}

// The result of close() is lost here; a caller that needs it has to call close() first.
OutFile::~OutFile() { close(); }

Status OutFile::open(const std::string& path, unsigned mode) {
  close();
  fd_ = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, mode);
  if (fd_ < 0) return errnoStatus("open " + path);
  written_ = writtenBack_ = 0;
  return Status::Ok();
}

Status OutFile::write(std::string_view bytes) {
  if (fd_ < 0) return Status::Error("archivo cerrado");
  if (!writeAll(fd_, bytes.data(), bytes.size())) return errnoStatus("write");
  written_ += bytes.size();
  return Status::Ok();
}

Status OutFile::writeBack() {
  if (fd_ < 0) return Status::Error("archivo cerrado");
#ifdef __linux__
  // Pushes only the slice added since the last call: with 30 MB written and 20 MB already pushed,
  // 10 MB from offset 20 MB. The mark moves only on success, so a failed slice is covered again
  // next time. File metadata is not written, so sync() is still needed for durability.
  if (written_ > writtenBack_) {
    unsigned flags = SYNC_FILE_RANGE_WAIT_BEFORE | SYNC_FILE_RANGE_WRITE | SYNC_FILE_RANGE_WAIT_AFTER;
    if (::sync_file_range(fd_, static_cast<off_t>(writtenBack_),
                          static_cast<off_t>(written_ - writtenBack_), flags) != 0)
      return errnoStatus("sync_file_range");
    writtenBack_ = written_;
  }
#endif
  return Status::Ok();
}

Status OutFile::sync() {
  if (fd_ < 0) return Status::Error("archivo cerrado");
  if (::fdatasync(fd_) != 0) return errnoStatus("fsync");
  return Status::Ok();
}

Status OutFile::close() {
  if (fd_ < 0) return Status::Ok();
  int rc = ::close(fd_);
  // Cleared even when closing failed, since the number may soon belong to another file and a
  // second close would hit that one.
  fd_ = -1;
  return rc == 0 ? Status::Ok() : errnoStatus("close");
}

Status copyFile(const std::string& from, const std::string& to) {
  int in = ::open(from.c_str(), O_RDONLY | O_CLOEXEC);
  if (in < 0) return errnoStatus("open " + from);
  int out = ::open(to.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (out < 0) {
    Status s = errnoStatus("open " + to);
    ::close(in);
    return s;
  }
  Status result;
  // In the kernel where it can (no copy through this process); by reading and
  // writing where it cannot (another file system, an old kernel).
  bool inKernel = true;
  for (;;) {
    ssize_t n = -1;
#ifdef __linux__
    if (inKernel) {
      // Null offsets make the kernel use and advance both descriptors' own positions, so the read
      // and write branch can take over at the byte where this one stopped. One call copies at most
      // 1 GiB (1 << 30); the loop goes on until a call returns 0, the end of the source.
      n = ::copy_file_range(in, nullptr, out, nullptr, 1 << 30, 0);
      if (n < 0 && (errno == EXDEV || errno == ENOSYS || errno == EINVAL || errno == EOPNOTSUPP)) {
        inKernel = false;
        continue;
      }
    } else
#endif
    {
      inKernel = false;
      char buf[1 << 16];
      n = ::read(in, buf, sizeof buf);
      if (n > 0 && !writeAll(out, buf, static_cast<size_t>(n))) {
        result = errnoStatus("write " + to);
        break;
      }
    }
    if (n == 0) break;
    if (n < 0) {
      if (errno == EINTR) continue;
      result = errnoStatus("copy " + from);
      break;
    }
  }
  ::close(in);
  if (::close(out) != 0 && result.ok()) result = errnoStatus("close " + to);
  return result;
}

Status hardLink(const std::string& existing, const std::string& newName) {
  if (::link(existing.c_str(), newName.c_str()) != 0) return errnoStatus("link " + newName);
  return Status::Ok();
}

Status renameReplace(const std::string& from, const std::string& to) {
  // Replaces the name atomically, but only within one file system; across two it fails and `to`
  // stays as it was.
  if (std::rename(from.c_str(), to.c_str()) != 0) return errnoStatus("rename " + from);
  return Status::Ok();
}

Status syncDir(const std::string& dir) {
  // An empty `dir` comes from a bare file name, whose parent path is empty, and means the working
  // folder.
  int fd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return errnoStatus("open " + dir);
  Status result;
  if (::fsync(fd) != 0) result = errnoStatus("fsync " + dir);
  ::close(fd);
  return result;
}

}  // namespace platform
