#include "export/exporter.h"

#include <utility>

namespace exports {

Exporter::Exporter(store::DB::Scheduler scheduler, std::function<void()> body)
    : scheduler_(std::move(scheduler)), body_(std::move(body)) {}

void Exporter::scheduleExport() {
  {
    std::lock_guard lock(mu_);
    if (pending_) return;
    pending_ = true;
  }
  scheduler_(kDelay, [self = shared_from_this()] { self->fire(); });
}

void Exporter::exportNow() { run(); }

void Exporter::exportSoon() {
  scheduler_(std::chrono::milliseconds(0), [self = shared_from_this()] { self->run(); });
}

void Exporter::fire() {
  {
    // A change from here on arms a new timer, so it is exported later even
    // when this export has already taken its copy of the store.
    std::lock_guard lock(mu_);
    pending_ = false;
  }
  run();
}

// A timer that fires while an export is running does not start a second one
// beside it (both would write the same files) nor wait on a background
// thread: the running export goes round once more when it ends.
void Exporter::run() {
  {
    std::lock_guard lock(mu_);
    if (running_) {
      again_ = true;
      return;
    }
    running_ = true;
  }
  for (;;) {
    body_();
    std::lock_guard lock(mu_);
    if (!again_) {
      running_ = false;
      return;
    }
    again_ = false;
  }
}

}  // namespace exports
