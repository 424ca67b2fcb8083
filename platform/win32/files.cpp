// Windows side: durable file writes. The C runtime's descriptors keep the
// shape of the POSIX side; _commit is FlushFileBuffers, and a rename replaces
// its target only through MoveFileExW (the C runtime's rename refuses to).
#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>
#include <windows.h>

#include <cerrno>
#include <cstring>
#include <thread>

#include "platform/platform.h"
#include "platform/win32/wide.h"

namespace platform {
using win32::widen;

namespace {
Status errnoStatus(const std::string& what) {
  const int err = errno;
  return Status::Error(what + ": " + std::strerror(err), faultOfErrno(err));
}

bool writeAll(int fd, const char* data, size_t size) {
  while (size > 0) {
    unsigned chunk = size > (1u << 30) ? (1u << 30) : static_cast<unsigned>(size);
    int n = ::_write(fd, data, chunk);
    if (n <= 0) return false;
    data += n;
    size -= static_cast<size_t>(n);
  }
  return true;
}

int permissionFlags(unsigned mode) { return _S_IREAD | ((mode & 0200) ? _S_IWRITE : 0); }
}  // namespace

AppendFile::~AppendFile() { close(); }

Status AppendFile::open(const std::string& path) {
  close();
  fd_ = ::_wopen(widen(path).c_str(), _O_RDWR | _O_APPEND | _O_CREAT | _O_BINARY | _O_NOINHERIT,
                 _S_IREAD | _S_IWRITE);
  if (fd_ < 0) return errnoStatus("open " + path);
  __int64 end = ::_lseeki64(fd_, 0, SEEK_END);
  if (end < 0) {
    Status s = errnoStatus("seek " + path);
    close();
    return s;
  }
  size_ = static_cast<std::uint64_t>(end);
  endsWithNewline_ = true;
  char last = '\n';
  if (end > 0 && ::_lseeki64(fd_, end - 1, SEEK_SET) == end - 1 && ::_read(fd_, &last, 1) == 1)
    endsWithNewline_ = last == '\n';
  // NTFS journals its folder entries: a new file needs no folder flush.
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
  if (::_commit(fd_) != 0) return errnoStatus("fsync");
  return Status::Ok();
}

Status AppendFile::truncate(std::uint64_t size) {
  if (fd_ < 0) return Status::Error("archivo cerrado");
  if (::_chsize_s(fd_, static_cast<__int64>(size)) != 0) return errnoStatus("truncate");
  size_ = size;
  endsWithNewline_ = true;
  return Status::Ok();
}

void AppendFile::close() {
  if (fd_ >= 0) ::_close(fd_);
  fd_ = -1;
}

std::FILE* openFile(const std::string& path, const char* mode) {
  return ::_wfopen(widen(path).c_str(), widen(mode).c_str());
}

Status removeFile(const std::string& path) {
  if (!DeleteFileW(widen(path).c_str())) return win32::lastError("remove " + path);
  return Status::Ok();
}

Status writeFile(const std::string& path, const std::string& bytes, unsigned mode,
                 bool syncToDisk) {
  int fd = ::_wopen(widen(path).c_str(), _O_WRONLY | _O_CREAT | _O_TRUNC | _O_BINARY | _O_NOINHERIT,
                    permissionFlags(mode));
  if (fd < 0) return errnoStatus("open " + path);
  Status result;
  if (!writeAll(fd, bytes.data(), bytes.size())) {
    result = errnoStatus("write " + path);
  } else if (syncToDisk && ::_commit(fd) != 0) {
    result = errnoStatus("fsync " + path);
  }
  if (::_close(fd) != 0 && result.ok()) result = errnoStatus("close " + path);
  return result;
}

OutFile::~OutFile() { close(); }

Status OutFile::open(const std::string& path, unsigned mode) {
  close();
  fd_ = ::_wopen(widen(path).c_str(), _O_WRONLY | _O_CREAT | _O_TRUNC | _O_BINARY | _O_NOINHERIT,
                 permissionFlags(mode));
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

// Windows has no call that writes a range back without flushing the disk's
// cache; the background priority of the saving thread keeps its writes
// behind the journal's.
Status OutFile::writeBack() { return fd_ < 0 ? Status::Error("archivo cerrado") : Status::Ok(); }

Status OutFile::sync() {
  if (fd_ < 0) return Status::Error("archivo cerrado");
  if (::_commit(fd_) != 0) return errnoStatus("fsync");
  return Status::Ok();
}

Status OutFile::close() {
  if (fd_ < 0) return Status::Ok();
  int rc = ::_close(fd_);
  fd_ = -1;
  return rc == 0 ? Status::Ok() : errnoStatus("close");
}

Status copyFile(const std::string& from, const std::string& to) {
  if (!CopyFileW(widen(from).c_str(), widen(to).c_str(), FALSE)) return win32::lastError("copy " + from);
  return Status::Ok();
}

Status hardLink(const std::string& existing, const std::string& newName) {
  if (!CreateHardLinkW(widen(newName).c_str(), widen(existing).c_str(), nullptr))
    return win32::lastError("link " + newName);
  return Status::Ok();
}

Status renameReplace(const std::string& from, const std::string& to) {
  std::wstring wfrom = widen(from), wto = widen(to);
  // A virus scanner or the search indexer often holds a fresh file for a
  // moment; a few short retries ride that out.
  for (int attempt = 0;; ++attempt) {
    if (MoveFileExW(wfrom.c_str(), wto.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
      return Status::Ok();
    DWORD err = GetLastError();
    bool busy = err == ERROR_ACCESS_DENIED || err == ERROR_SHARING_VIOLATION;
    if (!busy || attempt == 4) {
      SetLastError(err);
      return win32::lastError("rename " + from);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
}

Status syncDir(const std::string&) {
  // Folders cannot be flushed on Windows; MOVEFILE_WRITE_THROUGH above makes
  // the rename itself durable.
  return Status::Ok();
}

}  // namespace platform
