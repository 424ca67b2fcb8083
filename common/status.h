#pragma once
// Errors travel up as values; entry points turn them into a log line, an HTTP
// reply or a message box.
#include <cerrno>
#include <string>
#include <utility>

// What kind of failure a file error was, where the user is told different
// things: room to free, or a folder that does not let the program write.
enum class Fault { Other, DiskFull, NotWritable };

class Status {
 public:
  Status() = default;
  static Status Ok() { return Status(); }
  static Status Error(std::string message) { return Status(std::move(message), true); }
  static Status Error(std::string message, Fault fault) {
    Status s(std::move(message), true);
    s.fault_ = fault;
    return s;
  }

  bool ok() const { return !failed_; }
  const std::string& message() const { return message_; }
  // Text as it appears in log lines: the message, or "<nil>" for success.
  std::string text() const { return failed_ ? message_ : "<nil>"; }
  Fault fault() const { return fault_; }

 private:
  Status(std::string message, bool failed) : message_(std::move(message)), failed_(failed) {}
  std::string message_;
  bool failed_ = false;
  Fault fault_ = Fault::Other;
};

// The kind of a C library error number (the same numbers on every system
// this builds for; the Windows runtime maps its own errors onto them).
inline Fault faultOfErrno(int err) {
  switch (err) {
    case ENOSPC:
    case EFBIG:
#ifdef EDQUOT
    case EDQUOT:
#endif
      return Fault::DiskFull;
    case EROFS:
    case EACCES:
    case EPERM:
      return Fault::NotWritable;
    default:
      return Fault::Other;
  }
}
