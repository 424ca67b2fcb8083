#pragma once
// The bounded queue between the store and one change stream. The store pushes
// under its lock and never waits: a full queue means the reader fell behind and
// is dropped. The reader drains it from its own task.
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace store {

using Message = std::shared_ptr<const std::string>;

class SubQueue {
 public:
  static constexpr std::size_t kCapacity = 512;

  explicit SubQueue(std::size_t capacity = kCapacity) : capacity_(capacity) {}
  SubQueue(const SubQueue&) = delete;
  SubQueue& operator=(const SubQueue&) = delete;

  // False (and nothing queued) when the queue is full or closed.
  bool tryPush(Message m);
  // The same without waking the reader: the store queues under its lock and
  // wakes the readers (wake()) once it has let go of it, so no system call
  // of a wake-up lengthens the time others wait for that lock.
  bool tryPushQuietly(Message m);
  void wake();
  void close();
  // Moves out what is queued; `closed` tells whether more can ever come.
  std::vector<Message> drain(bool& closed);
  // Called after every push and on close; must not block (it runs under the
  // store's lock).
  void setWaker(std::function<void()> waker);

 private:
  const std::size_t capacity_;
  std::mutex mu_;
  std::deque<Message> items_;
  bool closed_ = false;
  std::function<void()> waker_;
};

}  // namespace store
