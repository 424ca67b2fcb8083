#pragma once
// The document store: one map from path to JSON document, changed only by
// set / update / delete operations (alone or as one batch) that are journalled
// before they apply.
#include <boost/json/value.hpp>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "store/doc_map.h"
#include "store/journal.h"
#include "store/op_ids.h"
#include "store/replay_report.h"
#include "store/save_pacing.h"
#include "store/snapshot_reader.h"
#include "store/sub_queue.h"
#include "store/time_index.h"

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
  using Done = std::function<void(OpResult)>;
  // Runs a journal flush soon, on a thread that may block on the disk while
  // others go on (the server's: right after the requests already read).
  using FlushRunner = std::function<void(std::function<void()>)>;

  // `dir` is the data folder; journal files go to its "diario" folder. Without
  // a scheduler no save is ever started on its own (tests, tools).
  DB(std::string dir, Scheduler scheduler);
  ~DB();
  DB(const DB&) = delete;
  DB& operator=(const DB&) = delete;

  // The way to change the store from outside: checks the operation (or the
  // batch, as a whole) at once, against the documents as every operation
  // accepted before it leaves them, numbers it and queues it for the journal.
  // Operations that arrive while the journal is being flushed go to disk
  // together in the next flush. `done` runs exactly once: with a refusal at
  // once, on the calling thread; otherwise on the thread of the flush that
  // holds the operation, once that is on disk and the operation is applied
  // and queued for every change stream.
  //
  // With an `id` (validOpId, op_ids.h) the operation is applied once: an id
  // accepted before is answered as the first time, without applying,
  // journalling or streaming anything again, and one still waiting for its
  // flush is answered with it. The journal line and the stream message carry
  // the id. A refused operation leaves no trace of its id.
  void submit(const std::vector<OpIn>& ops, bool batch, Done done, std::string_view id = {});
  // Where flushes run. Without a runner the thread that finds no flush under
  // way runs it at once, taking along what others queue meanwhile. Set before
  // the store is shared; null again once the runner is gone (what is still
  // queued is then written on the calling thread).
  void setFlushRunner(FlushRunner runner);
  // The same, waiting for the result. `data` may be null (absent).
  OpResult apply(std::string_view op, std::string_view path, const boost::json::value* data);
  // Several operations as one: checked as a whole (an update may name a document
  // that an earlier member sets), journalled as one line under one number,
  // applied under one lock and streamed as one message; refused whole.
  // A member {"op":"expect","path","data":{field: value, ...}} is a condition:
  // the batch goes ahead only if, as the accepted operations and the members
  // before it leave the document, it is an object holding each field with that
  // value (a missing field reads as null); otherwise the whole batch is refused
  // with "failed_precondition". Conditions write nothing and are neither
  // journalled nor streamed; a batch needs at least one write.
  // A member {"op":"add","path","data":{field: amount, ...}} adds the amounts
  // to the fields of an existing object document (add_rule.h), as the
  // accepted operations and the earlier members leave it. The journal keeps
  // it as sent; the streams get an update with the resulting values.
  OpResult applyBatch(const std::vector<OpIn>& ops);

  struct Subscription {
    ChunkedDocs::View view;  // the documents as of the subscription (encodeDocs)
    std::shared_ptr<SubQueue> queue;
  };
  // The reader gets exactly the operations after its view, each once, in order.
  // `pick` runs under the same lock, with the records filed by time, so what
  // it takes from them is as of the view too.
  Subscription subscribe(const std::function<void(const TimeIndex&)>& pick = {});
  // Files the records of these collections by time (time_index.h); an update
  // of one of them reaches the change streams as the whole resulting document
  // (the journal keeps the update). Call before the store is shared. The
  // filing itself is made by buildTimeIndex(), or by the first reader.
  void fileByTime(std::vector<TimeFiling> filings);
  // Makes the filing unless it is made: from a view, outside the lock, so
  // operations go on meanwhile and are filed once it is done. A caller that
  // finds it under way waits for it. A year of records takes a few hundred
  // ms, which a server spends beside its first answers rather than before.
  void buildTimeIndex();
  // Runs `read` under the store's lock with the records filed by time: it
  // should only pick documents out, not encode them.
  void readTimeIndex(const std::function<void(const TimeIndex&)>& read);
  void unsubscribe(const std::shared_ptr<SubQueue>& queue);

  // Writes the snapshot file when something changed since the last one.
  // Saves never overlap: a later one waits for the earlier one to finish.
  void flush();
  void markDirty();
  // Saves (when something changed) and copies the snapshot file to `target`,
  // with no other save in between.
  Status saveAndCopy(const std::string& target);
  // Runs `task` (a copy of the snapshot file) on a background thread with no
  // save running beside it; at once when the store has no scheduler.
  void besideNoSave(std::function<void()> task);

  // Recovery at start, before the store is shared. Replaces the documents and
  // `seq` from snapshot bytes (the {"_seq","docs"} form or a plain object of
  // path -> document); on error nothing changes. The bytes of a snapshot in
  // the store's own form are kept as they are, documents pointing into them.
  Status loadSnapshot(const SnapshotBytes& bytes);
  Status loadSnapshot(std::string_view bytes);
  // The same for the bytes just read from `file`; when they are in another
  // form they are let go (`bytes` emptied) and the file is read again in
  // slices, so its documents never share the memory with a copy of it.
  // `converted` tells whether the file was in another form.
  Status loadSnapshotFile(const std::string& file, SnapshotBytes& bytes, bool* converted = nullptr);
  // Applies the journal lines newer than `seq`, in order; returns how many.
  // What it found wrong is in replayReport() (replay_walk.h).
  std::size_t replayJournal();
  ReplayReport& replayReport() { return replayReport_; }
  const ReplayReport& replayReport() const { return replayReport_; }

  // Called under the lock after every journal flush that accepted operations
  // (the export timer).
  void setOnChange(std::function<void()> onChange);
  void setClock(Clock clock);

  std::uint64_t seq() const;
  // Whether an operation sent with this id was accepted and applied: a caller
  // answers a resent one as the first time before weighing it again.
  bool accepted(std::string_view id) const;
  DocPtr get(std::string_view path) const;
  // A consistent view of the whole map: one pointer per chunk, taken under the
  // lock; its documents never change, so it is read without the lock.
  ChunkedDocs::View view() const;
  // A consistent copy of the map, or of the named collections only (documents
  // are shared, never copied); the caller may read it without the lock.
  DocMap docs(const std::vector<std::string>& collections = {}) const;
  const std::string& dir() const { return dir_; }
  std::string snapshotFile() const { return dir_ + "/datos.json"; }

 private:
  // One accepted operation (or batch) waiting for its journal flush.
  struct Queued {
    std::uint64_t seq;
    std::string day;      // names the journal file
    std::string line;     // the journal line
    std::string message;  // the change streams' message
    std::vector<std::pair<std::string, DocPtr>> results;  // null: deleted
    Done done;
    std::string id;       // empty when sent without one
    std::int64_t at = 0;  // when it was numbered (Unix ms)
  };
  // What an update sees of an operation still waiting for its flush.
  struct Pending {
    DocPtr doc;  // null: deleted
    std::uint64_t seq;
  };

  // Writes what is queued (of one day) in one write and one flush, applies
  // it and answers it; true when more was queued meanwhile.
  bool flushRound();
  void flushSoon();
  DocPtr currentLocked(std::string_view path) const;
  void applyLocked(Queued& q);
  void replayLocked(std::string_view op, std::string_view path, const boost::json::value* data);
  void broadcastLocked(std::string message);
  // After a flush: starts a save when the journal has grown enough, or makes
  // sure one is looked at once the store goes quiet.
  void paceSavesLocked(std::int64_t now);
  void quietCheck();
  void adoptSnapshot(std::vector<DocPtr> sorted, std::uint64_t seq, std::size_t size);
  // The save itself; the caller holds saveMu_.
  void saveHoldingSaveLock();

  const std::string dir_;
  const Scheduler scheduler_;
  Clock clock_;

  mutable std::mutex mu_;  // guards everything below
  ChunkedDocs docs_;
  TimeIndex index_;  // the records that grow with time, by their time
  std::condition_variable indexBuilt_;
  std::uint64_t seq_ = 0;      // the last operation applied
  std::uint64_t lastSeq_ = 0;  // the last operation numbered (queued or applied)
  struct PathHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
  };
  std::unordered_map<std::string, Pending, PathHash, std::equal_to<>> pending_;
  std::deque<Queued> queue_;
  OpIds opIds_;  // ids of the operations applied
  // Ids of operations numbered but not yet flushed, with the answers owed to
  // repeats of them that came meanwhile.
  std::unordered_map<std::string, std::vector<Done>, PathHash, std::equal_to<>> waitingIds_;
  bool flushDue_ = false;  // a flush is under way or asked of the runner
  FlushRunner runner_;
  std::set<std::shared_ptr<SubQueue>> subs_;
  // Readers given a message by the flush under way, woken once it lets go of
  // the lock.
  std::vector<std::shared_ptr<SubQueue>> toWake_;
  Journal journal_;
  std::function<void()> onChange_;
  // The journal's stamp of the last second an operation was numbered in:
  // operations of the same second share it instead of formatting it again.
  std::int64_t stampSecond_ = INT64_MIN;
  std::string stamp_;

  bool dirty_ = false;
  SavePacing pacing_;
  bool saveStarting_ = false;  // a save was asked of the scheduler and has not begun
  bool quietArmed_ = false;    // a look at a quiet store is armed

  std::mutex saveMu_;  // two snapshot saves never write the temporary file at once
  ReplayReport replayReport_;  // made at start, read only after
};

}  // namespace store
