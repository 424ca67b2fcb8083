#pragma once
// The threads that answer requests, each running an io_context of its own.
// A connection lives on one of them for its whole life, so a request is read,
// journalled, flushed and answered by one thread with no hand-off and no
// wake-up of another thread: one io_context shared by several threads wakes
// an idle one for every handler it queues (a futex and an epoll interrupt
// per step of a request, ~25 us each on a small PC).
#include <boost/asio/io_context.hpp>
#include <atomic>
#include <memory>
#include <thread>
#include <vector>

namespace httpserver {

class IoThreads {
 public:
  explicit IoThreads(int count);
  IoThreads(const IoThreads&) = delete;
  IoThreads& operator=(const IoThreads&) = delete;

  // The first one: the listener, signals and timers of the server live there.
  boost::asio::io_context& first() { return *contexts_.front(); }
  // Where the next connection goes: each in turn.
  boost::asio::io_context& next();
  // The context of the calling thread when it is one of these, else the first.
  boost::asio::io_context& here();

  // Runs every context, the first on the calling thread, until stop().
  void run();
  // Callable from any thread.
  void stop();

 private:
  std::vector<std::unique_ptr<boost::asio::io_context>> contexts_;
  std::atomic<std::size_t> turn_{0};
};

}  // namespace httpserver
