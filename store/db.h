#pragma once
// The document store: one map from path to JSON document, changed only by
// set / update / delete operations that are journalled before they apply.
#include <boost/json/value.hpp>
#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "store/doc_map.h"
#include "store/journal.h"
#include "store/sub_queue.h"

namespace store {

struct OpError {
  std::string code;     // "invalid_argument" or "disk"
  std::string message;  // Spanish sentence for the user
};
using OpResult = std::optional<OpError>;

// One set, update or delete as a caller hands it over; `data` may be null (absent).
struct OpIn {
  std::string_view op;
  std::string_view path;
  const boost::json::value* data = nullptr;
};

class DB {
 public:
  // Runs `task` once after `delay` on a thread of its own choosing.
  using Scheduler = std::function<void(std::chrono::milliseconds delay, std::function<void()> task)>;
  using Clock = std::function<std::int64_t()>;  // Unix milliseconds

  // `dir` is the data folder; journal files go to its "diario" folder.
  DB(std::string dir, Scheduler scheduler);
  DB(const DB&) = delete;
  DB& operator=(const DB&) = delete;

  // The only ways to change the store from outside. `data` may be null (absent).
  OpResult apply(std::string_view op, std::string_view path, const boost::json::value* data);
  // Several operations as one: checked as a whole (an update may name a document
  // that an earlier member sets), journalled as one line under one number,
  // applied under one lock and streamed as one message; refused whole.
  OpResult applyBatch(const std::vector<OpIn>& ops);

  struct Subscription {
    std::string snapshot;  // JSON object of every document, keyed by path
    std::shared_ptr<SubQueue> queue;
  };
  Subscription subscribe();
  void unsubscribe(const std::shared_ptr<SubQueue>& queue);

  // Writes the snapshot file when something changed since the last one.
  // Saves never overlap: a later one waits for the earlier one to finish.
  void flush();
  void markDirty();

  // Recovery at start, before the store is shared. Replaces the documents and
  // `seq` from snapshot bytes (the {"_seq","docs"} form or a plain object of
  // path -> document); on error nothing changes.
  Status loadSnapshot(std::string_view bytes);
  // Applies the journal lines newer than `seq`, in order; returns how many.
  std::size_t replayJournal();

  // Called under the lock after every accepted operation (the export timer).
  void setOnChange(std::function<void()> onChange);
  void setClock(Clock clock);

  std::uint64_t seq() const;
  DocPtr get(std::string_view path) const;
  // A consistent copy of the map, or of the named collections only (documents
  // are shared, never copied); the caller may read it without the lock.
  DocMap docs(const std::vector<std::string>& collections = {}) const;
  const std::string& dir() const { return dir_; }
  std::string snapshotFile() const { return dir_ + "/datos.json"; }

 private:
  // Replays one journalled set, update or delete at start.
  void replayLocked(std::string_view op, std::string_view path, const boost::json::value* data);
  // Checks, journals, applies and streams `ops`; a batch when `batch` is set.
  OpResult commit(const std::vector<OpIn>& ops, bool batch);
  void broadcastLocked(std::string message);
  void scheduleSaveLocked();

  const std::string dir_;
  const Scheduler scheduler_;
  Clock clock_;

  mutable std::mutex mu_;  // guards everything below
  ChunkedDocs docs_;
  std::uint64_t seq_ = 0;
  bool dirty_ = false;
  bool savePending_ = false;
  std::set<std::shared_ptr<SubQueue>> subs_;
  Journal journal_;
  std::function<void()> onChange_;

  std::mutex saveMu_;  // two snapshot saves never write the temporary file at once
};

}  // namespace store
