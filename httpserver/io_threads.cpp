#include "httpserver/io_threads.h"

namespace httpserver {
namespace {
thread_local boost::asio::io_context* current = nullptr;

// Runs `ctx` until stop(), also while it has nothing to do: connections
// arrive at any time.
void runContext(boost::asio::io_context& ctx) {
  auto guard = boost::asio::make_work_guard(ctx);
  ctx.run();
}
}  // namespace

IoThreads::IoThreads(int count) {
  for (int i = 0; i < count; ++i)
    // One thread each: handlers queued by that thread stay on it, unlocked.
    contexts_.push_back(std::make_unique<boost::asio::io_context>(1));
}

boost::asio::io_context& IoThreads::next() {
  return *contexts_[turn_.fetch_add(1, std::memory_order_relaxed) % contexts_.size()];
}

boost::asio::io_context& IoThreads::here() { return current ? *current : first(); }

void IoThreads::run() {
  std::vector<std::thread> others;
  for (std::size_t i = 1; i < contexts_.size(); ++i)
    others.emplace_back([ctx = contexts_[i].get()] {
      current = ctx;
      runContext(*ctx);
    });
  current = contexts_.front().get();
  runContext(first());
  current = nullptr;
  for (auto& t : others) t.join();
}

void IoThreads::stop() {
  for (auto& ctx : contexts_) ctx->stop();
}

}  // namespace httpserver
