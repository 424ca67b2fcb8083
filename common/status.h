#pragma once
// Errors travel up as values; entry points turn them into a log line, an HTTP
// reply or a message box.
#include <string>
#include <utility>

class Status {
 public:
  Status() = default;
  static Status Ok() { return Status(); }
  static Status Error(std::string message) { return Status(std::move(message), true); }

  bool ok() const { return !failed_; }
  const std::string& message() const { return message_; }
  // Text as it appears in log lines: the message, or "<nil>" for success.
  std::string text() const { return failed_ ? message_ : "<nil>"; }

 private:
  Status(std::string message, bool failed) : message_(std::move(message)), failed_(failed) {}
  std::string message_;
  bool failed_ = false;
};
