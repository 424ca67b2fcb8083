#pragma once
// When exports run: one export a few seconds after the first change of a
// burst, never two at once, and every change exported in the end.
#include <chrono>
#include <functional>
#include <memory>
#include <mutex>

#include "store/db.h"

namespace exports {

class Exporter : public std::enable_shared_from_this<Exporter> {
 public:
  static constexpr std::chrono::milliseconds kDelay{5000};

  // `body` writes the files (exportAll); `scheduler` runs the delayed export
  // on a background thread. Create with std::make_shared.
  Exporter(store::DB::Scheduler scheduler, std::function<void()> body);
  Exporter(const Exporter&) = delete;
  Exporter& operator=(const Exporter&) = delete;

  // Called under the store lock after every accepted operation. Arms the
  // timer unless it is armed already: later changes of a burst ride along and
  // do not push the export back.
  void scheduleExport();
  // Exports at once on the calling thread; when an export is running
  // already, that one goes round once more instead.
  void exportNow();
  // The same on the scheduler's thread, at once (the export at server start,
  // which must not hold up the first answers).
  void exportSoon();

 private:
  void fire();
  void run();

  const store::DB::Scheduler scheduler_;
  const std::function<void()> body_;

  std::mutex mu_;         // guards the three flags
  bool pending_ = false;  // the timer is armed
  bool running_ = false;  // an export is writing files
  bool again_ = false;    // a timer fired during that export
};

}  // namespace exports
