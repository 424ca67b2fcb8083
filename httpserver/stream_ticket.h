#pragma once
// A device's open change stream as the device registry sees it: removing the
// device's access closes its tickets, which ends their streams at once.
#include <functional>
#include <mutex>

namespace httpserver {

class StreamTicket {
 public:
  // The stream, once it runs, says how to end it (the function may be called
  // from any thread). False when the ticket was closed already: the stream
  // must not start.
  bool attach(std::function<void()> end);
  // The stream has ended: nothing to call any more.
  void detach();
  // Ends the stream now, or keeps it from starting.
  void close();
  bool closed() const;

 private:
  mutable std::mutex mu_;
  std::function<void()> end_;
  bool closed_ = false;
};

}  // namespace httpserver
