#include "store/db.h"

#include "common/log.h"
#include "common/time_text.h"
#include "platform/path.h"
#include "platform/platform.h"
#include <algorithm>
#include <boost/json/monotonic_resource.hpp>
#include <filesystem>
#include <unordered_set>

#include "store/add_rule.h"
#include "store/canonical_json.h"
#include "store/disk_turns.h"
#include "store/file_copy.h"
#include "store/journal_check.h"
#include "store/journal_reader.h"
#include "store/json_read.h"
#include "store/merge.h"
#include "store/paths.h"
#include "store/replace_file.h"
#include "store/replay_walk.h"
#include "store/snapshot_convert.h"
#include "store/snapshot_reader.h"

namespace store {
namespace json = boost::json;

namespace {
const char* const kInvalid = "invalid_argument";
constexpr std::string_view kExpect = "expect";
constexpr std::string_view kAdd = "add";

OpError conditionFailed() {
  return OpError{"failed_precondition",
                 "Otro dispositivo lo cambió recién, así que no se guardó nada. Fijate cómo quedó."};
}

// The refusal tells the owner what to fix: a full disk, or a data folder that
// does not let the program write (read-only, or without permission).
OpError diskError(const Status& cause) {
  if (cause.fault() == Fault::NotWritable)
    return OpError{"disk",
                   "No se pudo guardar: la carpeta de datos de la PC no deja escribir (es de solo lectura o "
                   "no tiene permiso). Revisá los permisos de esa carpeta."};
  return OpError{"disk", "No se pudo guardar en el disco de la PC. Revisá que tenga espacio libre."};
}

bool hasData(const json::value* data) { return data && !data->is_null(); }

// The "op" and "path" texts of a journalled operation; a batch has no path.
bool opAndPath(const json::object& o, std::string_view& op, std::string_view& path) {
  const json::value* opValue = o.if_contains("op");
  if (!opValue || !opValue->is_string()) return false;
  op = opValue->get_string();
  if (op == "batch") return true;
  const json::value* pathValue = o.if_contains("path");
  if (!pathValue || !pathValue->is_string()) return false;
  path = pathValue->get_string();
  return true;
}

// One member, ready before the lock: checked, its data encoded once (the
// journal line, the change stream and a set's new document share that text).
struct Prepared {
  std::string_view op;
  std::string_view path;
  const json::value* data;
  std::string ownText;   // an update's canonical data; empty when absent or null
  DocPtr setDoc;         // a set's new document, which holds its data's text
  bool setNull = false;  // a set without data (its document is null)
  // The canonical text of the data; empty when absent or null.
  std::string_view dataText() const {
    if (!setDoc) return ownText;
    return setNull ? std::string_view() : setDoc->bytes;
  }
};

OpResult prepare(const OpIn& in, bool batch, Prepared& out) {
  if (!validPath(in.path)) return OpError{kInvalid, "Ruta inválida"};
  if (in.op == kExpect) {
    // A condition of the batch it is in: alone it would do nothing.
    if (!batch || !in.data || !in.data->is_object() || in.data->get_object().empty())
      return OpError{kInvalid, "Pedido inválido"};
  } else if (in.op == kAdd) {
    if (!validAmounts(in.data)) return OpError{kInvalid, "Pedido inválido"};
  } else if (in.op != "set" && in.op != "update" && in.op != "delete") {
    return OpError{kInvalid, "Operación desconocida"};
  }
  out.op = in.op;
  out.path = in.path;
  out.data = in.data;
  if (in.op == kExpect) return std::nullopt;
  if (hasData(in.data)) out.ownText = toJson(*in.data);
  if (in.op == "set") {
    out.setNull = out.ownText.empty();
    out.setDoc = makeDoc(in.path, out.setNull ? std::string("null") : std::move(out.ownText));
    out.ownText.clear();
  }
  return std::nullopt;
}

// Whether the document holds every field of `fields` with that value (a
// missing field reads as null), compared as canonical JSON text.
bool holdsFields(const DocPtr& doc, const json::object& fields) {
  json::value stored;
  if (!doc || !parseJson(doc->bytes, stored).ok() || !stored.is_object()) return false;
  for (const auto& [key, want] : fields) {
    const json::value* have = stored.get_object().if_contains(key);
    if (toJson(have ? *have : json::value()) != toJson(want)) return false;
  }
  return true;
}

// An update of an object with an object merges; any other data leaves the
// document as it is (the operation still counts).
DocPtr merged(const DocPtr& current, const json::value* data) {
  if (!data || !data->is_object()) return current;
  json::value old;
  if (!parseJson(current->bytes, old).ok() || !old.is_object()) return current;
  return makeDoc(current->path, json::value(merge(old.get_object(), data->get_object())));
}

OpResult submitAndWait(DB& db, const std::vector<OpIn>& ops, bool batch) {
  struct Waiter {
    std::mutex mu;
    std::condition_variable cv;
    std::optional<OpResult> result;
  };
  auto w = std::make_shared<Waiter>();
  db.submit(ops, batch, [w](OpResult r) {
    {
      std::lock_guard lock(w->mu);
      w->result = std::move(r);
    }
    w->cv.notify_one();
  });
  std::unique_lock lock(w->mu);
  w->cv.wait(lock, [&] { return w->result.has_value(); });
  return std::move(*w->result);
}

// Journal files that hold lines newer than `seq`, in the order of their
// numbers. The name (the day of the write) is the order as long as the clock
// never went back a day; the numbers are right either way. Files whose last
// line is not newer are passed by without reading them whole.
std::vector<std::string> filesToReplay(const std::string& folder, std::uint64_t seq) {
  std::vector<std::pair<std::uint64_t, std::string>> keyed;
  std::uint64_t key = 0;
  for (auto& file : journalFiles(folder)) {
    std::uint64_t last = lastLineSeq(file);
    if (last != 0 && last <= seq) continue;
    // A file whose first numbered line is not found near its start keeps its
    // place among its neighbours by name.
    std::string head;
    if (std::FILE* f = platform::openFile(file, "rb")) {
      head.resize(64 * 1024);
      head.resize(std::fread(head.data(), 1, head.size(), f));
      std::fclose(f);
    }
    for (std::size_t pos = 0; pos < head.size();) {
      std::size_t nl = head.find('\n', pos);
      if (nl == std::string::npos) break;
      std::uint64_t first = 0;
      std::string_view line = std::string_view(head).substr(pos, nl - pos);
      if (leadingSeq(line, first) && checkJournalLine(line) != LineCheck::Damaged) {
        key = first;
        break;
      }
      pos = nl + 1;
    }
    keyed.emplace_back(key, std::move(file));
  }
  std::stable_sort(keyed.begin(), keyed.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<std::string> out;
  for (auto& [k, file] : keyed) out.push_back(std::move(file));
  return out;
}

// The snapshot goes to disk in slices, each pushed out between journal
// flushes before the next is written (disk_turns.h), so a journal flush never
// waits behind a hundred MB of it.
constexpr std::size_t kSavePiece = kDiskSlice;
// Deletions in a row from this many on are applied in one pass over the map.
constexpr std::size_t kManyDeletions = 256;
}  // namespace

DB::DB(std::string dir, Scheduler scheduler)
    : dir_(std::move(dir)), scheduler_(std::move(scheduler)), clock_(nowUnixMillis), journal_(dir_ + "/diario") {}

DB::~DB() { setFlushRunner(nullptr); }

void DB::setFlushRunner(FlushRunner runner) {
  std::unique_lock lock(mu_);
  runner_ = std::move(runner);
  if (runner_ || queue_.empty()) return;
  // The runner is gone with flushes it never ran: they run here.
  flushDue_ = true;
  lock.unlock();
  while (flushRound()) {
  }
}

void DB::setOnChange(std::function<void()> onChange) {
  std::lock_guard lock(mu_);
  onChange_ = std::move(onChange);
}

void DB::setClock(Clock clock) {
  std::lock_guard lock(mu_);
  clock_ = std::move(clock);
  stampSecond_ = INT64_MIN;
}

std::uint64_t DB::seq() const {
  std::lock_guard lock(mu_);
  return seq_;
}

bool DB::accepted(std::string_view id) const {
  std::lock_guard lock(mu_);
  return opIds_.contains(id);
}

DocPtr DB::get(std::string_view path) const {
  std::lock_guard lock(mu_);
  return docs_.find(path);
}

ChunkedDocs::View DB::view() const {
  std::lock_guard lock(mu_);
  return docs_.view();
}

DocMap DB::docs(const std::vector<std::string>& collections) const {
  return sortedMap(view(), collections);
}

OpResult DB::apply(std::string_view op, std::string_view path, const json::value* data) {
  return submitAndWait(*this, {OpIn{op, path, data}}, false);
}

OpResult DB::applyBatch(const std::vector<OpIn>& ops) { return submitAndWait(*this, ops, true); }

DocPtr DB::currentLocked(std::string_view path) const {
  if (!pending_.empty()) {
    if (auto it = pending_.find(path); it != pending_.end()) return it->second.doc;
  }
  return docs_.find(path);
}

void DB::submit(const std::vector<OpIn>& ops, bool batch, Done done, std::string_view id) {
  if (ops.empty()) return done(OpError{kInvalid, "Pedido inválido"});
  std::vector<Prepared> all(ops.size());
  for (std::size_t i = 0; i < ops.size(); ++i)
    if (auto err = prepare(ops[i], batch, all[i])) return done(std::move(err));
  // The writes, in order; the batch's conditions stay apart. A condition
  // writes nothing, so neither the journal nor the streams carry it: a batch
  // that was refused is never written, and replay has nothing to check.
  std::vector<Prepared> prepared;
  std::vector<std::pair<std::size_t, const Prepared*>> conditions;  // before which write
  prepared.reserve(all.size());
  for (Prepared& p : all) {
    if (p.op == kExpect) conditions.emplace_back(prepared.size(), &p);
    else prepared.push_back(std::move(p));
  }
  if (prepared.empty()) return done(OpError{kInvalid, "Pedido inválido"});

  // The change stream's message; a batch journals the same member list.
  std::string members;
  if (batch) {
    std::size_t size = 2;
    for (const auto& p : prepared) size += 40 + p.path.size() + p.dataText().size();
    members.reserve(size);
    members.push_back('[');
    for (std::size_t i = 0; i < prepared.size(); ++i) {
      if (i) members.push_back(',');
      appendOpJson(members, prepared[i].op, prepared[i].path, prepared[i].dataText());
    }
    members.push_back(']');
  }
  Queued q;
  if (batch) {
    q.message = "{\"op\":\"batch\",\"ops\":" + members + "}";
  } else {
    const Prepared& p = prepared.front();
    q.message.reserve(32 + p.path.size() + p.dataText().size());
    appendOpJson(q.message, p.op, p.path, p.dataText());
  }
  q.done = std::move(done);
  // What does not depend on the store is made before the lock: each member's
  // path and, for a set, its document (a deletion's is null). Only an update or
  // a condition reads what an earlier member of its batch left, so only the
  // paths they name are remembered below (not a removal's many thousand
  // deletions), besides the records whose stream message carries what they
  // replaced.
  q.results.reserve(prepared.size());
  std::unordered_set<std::string_view> readLater;
  for (const Prepared& p : prepared) {
    q.results.emplace_back(std::string(p.path), p.setDoc);
    if (batch && (p.op == "update" || p.op == kAdd)) readLater.insert(p.path);
  }
  if (batch)
    for (const auto& c : conditions) readLater.insert(c.second->path);

  std::unique_lock lock(mu_);
  if (!id.empty()) {
    // Sent again: answered as the first time, before anything is checked
    // against documents that may have changed since.
    if (opIds_.contains(id)) {
      lock.unlock();
      return q.done(std::nullopt);
    }
    if (auto it = waitingIds_.find(id); it != waitingIds_.end()) {
      it->second.push_back(std::move(q.done));
      return;
    }
  }
  // Every update's resulting document, worked out against the store as every
  // operation accepted so far leaves it (those still waiting for their flush
  // included): an update sees what the earlier members of its batch did, and
  // a refusal leaves the journal and the map untouched.
  std::unordered_map<std::string_view, DocPtr> local;
  auto current = [&](std::string_view path) {
    if (auto it = local.find(path); it != local.end()) return it->second;
    return currentLocked(path);
  };
  // A condition sees what every accepted operation and the batch's earlier
  // members leave; one that does not hold refuses the whole batch.
  auto conditionsBefore = [&, next = std::size_t(0)](std::size_t write) mutable {
    for (; next < conditions.size() && conditions[next].first <= write; ++next) {
      const Prepared& c = *conditions[next].second;
      if (!holdsFields(current(c.path), c.data->get_object())) return false;
    }
    return true;
  };
  std::vector<DocPtr> previous(prepared.size());
  std::vector<std::string> addedText(prepared.size());  // an add's resulting fields
  for (std::size_t i = 0; i <= prepared.size(); ++i) {
    if (!conditionsBefore(i)) {
      lock.unlock();
      return q.done(conditionFailed());
    }
    if (i == prepared.size()) break;
    const Prepared& p = prepared[i];
    if (index_.streamsPrevious(p.path)) previous[i] = current(p.path);
    if (p.op == "update") {
      DocPtr doc = current(p.path);
      if (!doc || !doc->isObject()) {
        lock.unlock();
        return q.done(OpError{kInvalid, "El documento no existe"});
      }
      q.results[i].second = merged(doc, p.data);
    } else if (p.op == kAdd) {
      DocPtr doc = current(p.path);
      json::value old;
      if (!doc || !doc->isObject() || !parseJson(doc->bytes, old).ok() || !old.is_object()) {
        lock.unlock();
        return q.done(OpError{kInvalid, "El documento no existe"});
      }
      std::optional<Added> added = addAmounts(old.get_object(), p.data->get_object());
      if (!added) {
        lock.unlock();
        return q.done(OpError{kInvalid, "Pedido inválido"});
      }
      q.results[i].second = makeDoc(p.path, json::value(std::move(added->doc)));
      addedText[i] = toJson(json::value(std::move(added->changed)));
    }
    if (!readLater.empty() && readLater.contains(p.path)) local[p.path] = q.results[i].second;
    else if (batch && previous[i]) local[p.path] = q.results[i].second;
  }

  // A device may not hold an old record that an update changes: the streams
  // get the whole resulting document instead (time_index.h), and, where the
  // filing asks for it, the document it replaced ("was"). Built here, where
  // both are known; the journal line keeps the operation as sent.
  // An add reaches them as an update with the values it left, so a device
  // needs no rule of its own and a message applied twice does no harm.
  auto wholeOnStream = [&](std::size_t i) {
    return (prepared[i].op == "update" || prepared[i].op == kAdd) && index_.files(prepared[i].path);
  };
  bool rewrite = false;
  for (std::size_t i = 0; i < prepared.size(); ++i)
    rewrite = rewrite || wholeOnStream(i) || previous[i] || prepared[i].op == kAdd;
  if (rewrite) {
    auto member = [&](std::string& out, std::size_t i) {
      const Prepared& p = prepared[i];
      if (wholeOnStream(i)) appendOpJson(out, "set", p.path, q.results[i].second->bytes);
      else if (p.op == kAdd) appendOpJson(out, "update", p.path, addedText[i]);
      else appendOpJson(out, p.op, p.path, p.dataText());
      if (previous[i]) {
        out.pop_back();  // the closing brace
        out += ",\"was\":";
        out += previous[i]->bytes;
        out.push_back('}');
      }
    };
    std::string message;
    if (batch) {
      message = "{\"op\":\"batch\",\"ops\":[";
      for (std::size_t i = 0; i < prepared.size(); ++i) {
        if (i) message.push_back(',');
        member(message, i);
      }
      message += "]}";
    } else {
      member(message, 0);
    }
    q.message = std::move(message);
  }
  if (!id.empty()) {
    // The sending device knows its own operation by it.
    q.message.pop_back();
    appendIdMember(q.message, id);
    q.message.push_back('}');
  }

  // One reading of the local time: the day that names the journal file is the
  // date part of the line's stamp.
  const std::int64_t now = clock_();
  const std::int64_t second = now / 1000 - (now % 1000 < 0 ? 1 : 0);
  if (second != stampSecond_) {
    stamp_ = rfc3339Local(now);
    stampSecond_ = second;
  }
  const std::string& stamp = stamp_;
  q.day = stamp.substr(0, stamp.find('T'));
  q.seq = ++lastSeq_;
  const Prepared& first = prepared.front();
  q.line = batch ? batchJournalLine(q.seq, stamp, members, id)
                 : journalLine(q.seq, stamp, first.op, first.path, first.dataText(), id);
  if (!id.empty()) {
    q.id = id;
    q.at = now;
    waitingIds_.try_emplace(q.id);
  }
  pending_.reserve(pending_.size() + q.results.size());
  for (const auto& [path, doc] : q.results) pending_[path] = Pending{doc, q.seq};
  queue_.push_back(std::move(q));
  if (flushDue_) return;  // the flush under way takes it along next
  flushDue_ = true;
  if (runner_) {
    FlushRunner runner = runner_;
    lock.unlock();
    runner([this] { flushSoon(); });
    return;
  }
  lock.unlock();
  while (flushRound()) {
  }
}

void DB::flushSoon() {
  if (!flushRound()) return;
  // More came during that flush: the next one runs after the answers just
  // given, so they leave before the disk is waited for again.
  std::unique_lock lock(mu_);
  if (!runner_) {
    lock.unlock();
    while (flushRound()) {
    }
    return;
  }
  FlushRunner runner = runner_;
  lock.unlock();
  runner([this] { flushSoon(); });
}

// Everything queued while the previous flush ran goes to disk in one write
// and one flush, then is applied and streamed in number order, and only then
// answered. Called with flushDue_ set; clears it when nothing is left.
bool DB::flushRound() {
  std::vector<Queued> group, refused;
  std::vector<Done> repeats;  // answers owed to operations sent again meanwhile
  std::string buffer;
  std::unique_lock lock(mu_);
  if (queue_.empty()) {
    flushDue_ = false;
    return false;
  }
  // One file per flush: operations of the next day wait for the next one.
  const std::string day = queue_.front().day;
  while (!queue_.empty() && queue_.front().day == day) {
    group.push_back(std::move(queue_.front()));
    queue_.pop_front();
  }
  lock.unlock();

  std::size_t size = 0;
  for (const Queued& q : group) size += q.line.size();
  buffer.reserve(size);
  for (const Queued& q : group) buffer += q.line;
  Status s = journal_.append(day, buffer);

  lock.lock();
  // Their ids are no longer waiting: remembered when applied, forgotten when refused.
  auto settleId = [&](Queued& q, bool applied) {
    if (q.id.empty()) return;
    if (auto it = waitingIds_.find(q.id); it != waitingIds_.end()) {
      for (Done& d : it->second) repeats.push_back(std::move(d));
      waitingIds_.erase(it);
    }
    if (applied) opIds_.remember(q.id, q.at);
  };
  if (s.ok()) {
    for (Queued& q : group) {
      applyLocked(q);
      settleId(q, true);
    }
    dirty_ = true;
    std::int64_t now = clock_();
    pacing_.journalled(buffer.size(), now);
    paceSavesLocked(now);
    if (onChange_) onChange_();
  } else {
    logError("error escribiendo diario:", s);
    // What was queued behind the failed flush was checked against it:
    // refused as well, so numbers stay without gaps and nothing depends on
    // an operation that never happened.
    for (Queued& q : group) settleId(q, false);
    for (Queued& q : queue_) {
      settleId(q, false);
      refused.push_back(std::move(q));
    }
    queue_.clear();
    pending_.clear();
    lastSeq_ = seq_;
  }
  const bool more = !queue_.empty();
  if (!more) flushDue_ = false;
  std::vector<std::shared_ptr<SubQueue>> woken;
  woken.swap(toWake_);
  lock.unlock();
  OpResult result = s.ok() ? OpResult() : OpResult(diskError(s));
  for (Queued& q : group) q.done(result);
  for (Queued& q : refused) q.done(diskError(s));
  for (Done& d : repeats) d(result);
  // The readers after the answers, each once however many messages it got.
  std::sort(woken.begin(), woken.end());
  woken.erase(std::unique(woken.begin(), woken.end()), woken.end());
  for (const auto& queue : woken) queue->wake();
  return more;
}

void DB::applyLocked(Queued& q) {
  auto& results = q.results;
  for (std::size_t i = 0; i < results.size();) {
    // A long run of deletions (a removal of a period) leaves the map in one
    // pass, where one search and shift each would hold the lock for seconds.
    std::size_t end = i;
    while (end < results.size() && !results[end].second) ++end;
    if (end - i >= kManyDeletions) {
      std::vector<std::string_view> paths;
      paths.reserve(end - i);
      for (std::size_t k = i; k < end; ++k) paths.push_back(results[k].first);
      if (!std::is_sorted(paths.begin(), paths.end())) std::sort(paths.begin(), paths.end());
      for (const DocPtr& before : docs_.eraseSorted(paths)) index_.replace(before, nullptr);
      i = end;
      continue;
    }
    const auto& [path, doc] = results[i++];
    // The map's search finds the document replaced on the way.
    DocPtr before = doc ? docs_.set(doc) : docs_.erase(path);
    if ((before || doc) && index_.files(path)) index_.replace(before, doc);
  }
  if (results.size() >= kManyDeletions && q.seq == lastSeq_) {
    // Nothing was numbered after it: no operation is waiting any more.
    pending_.clear();
    pending_.rehash(0);
  } else {
    for (const auto& [path, doc] : results)
      if (auto it = pending_.find(path); it != pending_.end() && it->second.seq <= q.seq) pending_.erase(it);
  }
  seq_ = q.seq;
  broadcastLocked(std::move(q.message));
}

void DB::replayLocked(std::string_view op, std::string_view path, const json::value* data) {
  if (op == "set") {
    docs_.set(makeDoc(path, hasData(data) ? *data : json::value()));
  } else if (op == "delete") {
    docs_.erase(path);
  } else if (op == "update") {
    // Journalled operations were checked before they were written; a line that
    // names no object (a journal edited by hand) is passed by.
    if (DocPtr doc = docs_.find(path); doc && doc->isObject()) docs_.set(merged(doc, data));
  } else if (op == kAdd) {
    // The same rule as when it was accepted, so a replay gives the same store.
    DocPtr doc = docs_.find(path);
    json::value old;
    if (!doc || !doc->isObject() || !validAmounts(data) || !parseJson(doc->bytes, old).ok() || !old.is_object())
      return;
    if (std::optional<Added> added = addAmounts(old.get_object(), data->get_object()))
      docs_.set(makeDoc(path, json::value(std::move(added->doc))));
  }
}

void DB::broadcastLocked(std::string text) {
  if (subs_.empty()) return;
  auto message = std::make_shared<const std::string>(std::move(text));
  for (auto it = subs_.begin(); it != subs_.end();) {
    if ((*it)->tryPushQuietly(message)) {
      toWake_.push_back(*it);
      ++it;
    } else {
      (*it)->close();  // fell behind: dropped, never waited for
      it = subs_.erase(it);
    }
  }
}

void DB::paceSavesLocked(std::int64_t now) {
  if (!scheduler_ || !dirty_) return;
  if (pacing_.journalFull(now)) {
    if (!saveStarting_) {
      saveStarting_ = true;
      scheduler_(std::chrono::milliseconds(0), [this] { flush(); });
    }
    return;
  }
  if (!quietArmed_) {
    quietArmed_ = true;
    std::int64_t wait = std::max<std::int64_t>(0, pacing_.quietSaveAt() - now);
    scheduler_(std::chrono::milliseconds(wait), [this] { quietCheck(); });
  }
}

void DB::quietCheck() {
  {
    std::lock_guard lock(mu_);
    quietArmed_ = false;
    if (!dirty_ || saveStarting_) return;
    std::int64_t now = clock_();
    if (now < pacing_.quietSaveAt()) {
      paceSavesLocked(now);  // changes came meanwhile: look again later
      return;
    }
    saveStarting_ = true;
  }
  flush();
}

DB::Subscription DB::subscribe(const std::function<void(const TimeIndex&)>& pick) {
  // The view and the registration are taken under one lock, so the reader gets
  // exactly the operations after its view.
  Subscription sub;
  sub.queue = std::make_shared<SubQueue>();
  if (pick) buildTimeIndex();
  std::lock_guard lock(mu_);
  sub.view.reserve(docs_.chunkCount());
  docs_.viewInto(sub.view);
  if (pick) pick(index_);
  subs_.insert(sub.queue);
  return sub;
}

void DB::fileByTime(std::vector<TimeFiling> filings) {
  std::lock_guard lock(mu_);
  index_.configure(std::move(filings));
}

void DB::buildTimeIndex() {
  std::unique_lock lock(mu_);
  while (!index_.built()) {
    if (index_.building()) {
      indexBuilt_.wait(lock);
      continue;
    }
    // Changes from this view on are kept aside by the index and filed when
    // the build is taken in.
    index_.beginBuild();
    ChunkedDocs::View view = docs_.view();
    lock.unlock();
    TimeIndex::Built built = index_.build(view);
    lock.lock();
    index_.adopt(std::move(built));
    indexBuilt_.notify_all();
  }
}

void DB::readTimeIndex(const std::function<void(const TimeIndex&)>& read) {
  buildTimeIndex();
  std::lock_guard lock(mu_);
  read(index_);
}

void DB::unsubscribe(const std::shared_ptr<SubQueue>& queue) {
  std::lock_guard lock(mu_);
  if (subs_.erase(queue) > 0) queue->close();
}

void DB::markDirty() {
  std::lock_guard lock(mu_);
  dirty_ = true;
}

void DB::flush() {
  std::lock_guard saving(saveMu_);
  saveHoldingSaveLock();
}

void DB::saveHoldingSaveLock() {
  ChunkedDocs::View view;
  std::uint64_t seq = 0, inView = 0;
  std::int64_t start = 0;
  {
    std::lock_guard lock(mu_);
    saveStarting_ = false;
    if (!dirty_) return;
    view = docs_.view();
    seq = seq_;
    dirty_ = false;
    inView = pacing_.saveStarted();
    start = clock_();
  }
  const std::string target = snapshotFile();
  const std::string tmp = target + ".tmp";
  platform::OutFile out;
  Status s = out.open(tmp, 0666);
  std::uint64_t written = 0, sinceWriteBack = 0;
  if (s.ok()) {
    encodeDocsInPieces(view, "{\"_seq\":" + std::to_string(seq) + ",\"docs\":", "}", kSavePiece,
                       [&](std::string_view piece) {
                         s = out.write(piece);
                         written += piece.size();
                         sinceWriteBack += piece.size();
                         if (s.ok() && sinceWriteBack >= kDiskSlice) {
                           awaitDiskTurn();
                           s = out.writeBack();
                           sinceWriteBack = 0;
                         }
                         return s.ok();
                       });
    view.clear();
    if (s.ok()) {
      awaitDiskTurn();
      s = out.sync();
    }
    Status closed = out.close();
    if (s.ok()) s = closed;
    if (s.ok()) s = replaceFile(tmp, target);
    if (s.ok()) s = platform::syncDir(dir_);
  }
  if (!s.ok()) {
    logError("error guardando:", s);
    // A part-written copy would only take the room a full disk lacks; the
    // previous "datos.json" and the journal hold everything.
    platform::removeFile(tmp);
  }
  std::lock_guard lock(mu_);
  pacing_.saveEnded(s.ok(), inView, written, start, clock_());
}

Status DB::saveAndCopy(const std::string& target) {
  std::lock_guard saving(saveMu_);
  std::error_code ec;
  if (!std::filesystem::exists(platform::fsPath(snapshotFile()), ec)) markDirty();
  saveHoldingSaveLock();
  return copyFileInSlices(snapshotFile(), target);
}

void DB::besideNoSave(std::function<void()> task) {
  auto run = [this, task = std::move(task)] {
    std::lock_guard saving(saveMu_);
    task();
  };
  if (scheduler_) scheduler_(std::chrono::milliseconds(0), std::move(run));
  else run();
}

Status DB::loadSnapshot(std::string_view bytes) {
  SnapshotBytes copy;
  copy.block = std::shared_ptr<char[]>(new char[bytes.size()]);
  copy.size = bytes.size();
  std::copy(bytes.begin(), bytes.end(), copy.block.get());
  return loadSnapshot(copy);
}

Status DB::loadSnapshot(const SnapshotBytes& bytes) {
  std::vector<DocPtr> sorted;
  std::uint64_t seq = 0;
  if (!readCanonicalSnapshot(bytes, seq, sorted)) {
    // Not in the store's own form (an older or hand-edited file): every
    // document is read and encoded afresh, one at a time.
    if (Status s = convertSnapshotText(bytes.text(), seq, sorted); !s.ok()) return s;
  }
  adoptSnapshot(std::move(sorted), seq, bytes.size);
  return Status::Ok();
}

Status DB::loadSnapshotFile(const std::string& file, SnapshotBytes& bytes, bool* converted) {
  std::vector<DocPtr> sorted;
  std::uint64_t seq = 0;
  const std::size_t size = bytes.size;
  const bool ownForm = readCanonicalSnapshot(bytes, seq, sorted);
  if (converted) *converted = !ownForm;
  if (!ownForm) {
    // The bytes go first, and the file is read again a slice at a time: the
    // documents then never share the memory with a whole copy of the file.
    bytes = SnapshotBytes();
    if (Status s = convertSnapshotFile(file, seq, sorted); !s.ok()) return s;
  }
  adoptSnapshot(std::move(sorted), seq, size);
  return Status::Ok();
}

void DB::adoptSnapshot(std::vector<DocPtr> sorted, std::uint64_t seq, std::size_t size) {
  ChunkedDocs loaded;
  loaded.assignSorted(std::move(sorted));
  std::lock_guard lock(mu_);
  docs_ = std::move(loaded);
  seq_ = lastSeq_ = seq;
  pacing_.snapshotSize(size);
}

std::size_t DB::replayJournal() {
  std::lock_guard lock(mu_);
  std::vector<JournalOp> ops;
  const std::string folder = dir_ + "/diario";
  // The ids of the operations of the last days are remembered again, also
  // from the lines the snapshot already holds: files are named by the day of
  // their lines, so those of the days before the keeping time are passed by.
  const std::string firstIdFile = localDay(clock_() - kOpIdKeepMillis) + ".jsonl";
  auto holdsIds = [&](const std::string& file) {
    return platform::fsPath(file).filename().string() >= firstIdFile;
  };
  auto rememberId = [&](std::string_view line) {
    std::string_view stamp, id;
    std::int64_t at = 0;
    if (journalLineId(line, stamp, id) && validOpId(id) && stampMillis(stamp, at)) opIds_.remember(id, at);
  };
  const std::vector<std::string> toReplay = filesToReplay(folder, seq_);
  for (const auto& file : journalFiles(folder)) {
    if (holdsIds(file) && std::find(toReplay.begin(), toReplay.end(), file) == toReplay.end())
      forEachLine(file, rememberId);
  }
  const std::uint64_t inSnapshot = seq_;
  bool recentFile = false;
  // Which lines apply, and under which number, is the walk's to say; here
  // each is only applied, and its id remembered.
  ReplayWalk walk(seq_, [&](std::string_view line, std::uint64_t seq) {
    std::uint64_t written = 0;
    if (splitJournalLine(line, written, ops)) {
      // The store's own form: a set keeps the data's text as it is.
      for (const JournalOp& op : ops) {
        if (op.op == "set") {
          docs_.set(makeDoc(op.path, op.data.empty() ? std::string("null") : std::string(op.data)));
        } else if (op.data.empty()) {
          replayLocked(op.op, op.path, nullptr);
        } else {
          json::value data;
          if (parseJson(op.data, data).ok()) replayLocked(op.op, op.path, &data);
        }
      }
    } else {
      // Any other shape (an older or hand-edited line) takes the full parse.
      json::value v;
      if (!parseJson(line, v).ok() || !v.is_object()) return false;
      const json::object& o = v.get_object();
      std::string_view op, path;
      if (!opAndPath(o, op, path)) return false;
      if (op == "batch") {
        const json::value* members = o.if_contains("ops");
        if (!members || !members->is_array()) return false;
        for (const auto& m : members->get_array()) {
          std::string_view memberOp, memberPath;
          if (m.is_object() && opAndPath(m.get_object(), memberOp, memberPath))
            replayLocked(memberOp, memberPath, m.get_object().if_contains("data"));
        }
      } else {
        replayLocked(op, path, o.if_contains("data"));
      }
    }
    seq_ = seq;
    if (recentFile) rememberId(line);
    return true;
  });
  for (const auto& file : toReplay) {
    recentFile = holdsIds(file);
    walk.beginFile(file);
    forEachLine(file, [&](std::string_view line) {
      // Lines the snapshot holds are passed by the walk; their ids still count.
      std::uint64_t seq = 0;
      if (recentFile && leadingSeq(line, seq) && seq <= inSnapshot) rememberId(line);
      walk.line(line);
    });
  }
  walk.finish();
  replayReport_ = std::move(walk.report());
  const std::size_t count = walk.applied();
  lastSeq_ = seq_;
  if (count > 0) {
    // What was replayed is not in the snapshot yet: the next save is paced by it.
    dirty_ = true;
    std::int64_t now = clock_();
    pacing_.journalled(walk.bytes(), now);
    paceSavesLocked(now);
  }
  return count;
}

}  // namespace store
