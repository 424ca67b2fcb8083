#include "store/db.h"

#include "common/log.h"
#include "common/time_text.h"
#include "platform/platform.h"
#include <boost/json/monotonic_resource.hpp>
#include <charconv>
#include <unordered_map>

#include "store/canonical_json.h"
#include "store/journal_reader.h"
#include "store/json_read.h"
#include "store/merge.h"
#include "store/paths.h"

namespace store {
namespace json = boost::json;

namespace {
const char* const kInvalid = "invalid_argument";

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

// The N of a line starting {"seq":N, (the form journalLine writes).
bool leadingSeq(std::string_view line, std::uint64_t& seq) {
  constexpr std::string_view kHead = "{\"seq\":";
  if (!line.starts_with(kHead)) return false;
  const char* end = line.data() + line.size();
  auto [next, ec] = std::from_chars(line.data() + kHead.size(), end, seq);
  return ec == std::errc() && next != end && *next == ',';
}
}  // namespace

DB::DB(std::string dir, Scheduler scheduler)
    : dir_(std::move(dir)),
      scheduler_(std::move(scheduler)),
      clock_(nowUnixMillis),
      journal_(dir_ + "/diario") {}

void DB::setOnChange(std::function<void()> onChange) {
  std::lock_guard lock(mu_);
  onChange_ = std::move(onChange);
}

void DB::setClock(Clock clock) {
  std::lock_guard lock(mu_);
  clock_ = std::move(clock);
}

std::uint64_t DB::seq() const {
  std::lock_guard lock(mu_);
  return seq_;
}

DocPtr DB::get(std::string_view path) const {
  std::lock_guard lock(mu_);
  return docs_.find(path);
}

DocMap DB::docs(const std::vector<std::string>& collections) const {
  ChunkedDocs::View view;
  view.reserve(ChunkedDocs::chunkCount());
  {
    std::lock_guard lock(mu_);
    docs_.viewInto(view);
  }
  return sortedMap(view, collections);
}

OpResult DB::apply(std::string_view op, std::string_view path, const json::value* data) {
  return commit({OpIn{op, path, data}}, false);
}

OpResult DB::applyBatch(const std::vector<OpIn>& ops) {
  if (ops.empty()) return OpError{kInvalid, "Pedido inválido"};
  return commit(ops, true);
}

namespace {
// One member, ready before the lock: checked, its data encoded once (the
// journal line, the change stream and a set's new document share that text).
struct Prepared {
  std::string_view op;
  std::string_view path;
  const json::value* data;
  std::string dataText;  // canonical text of the data; empty when absent or null
  DocPtr setDoc;         // a set's new document
};

OpResult prepare(const OpIn& in, Prepared& out) {
  if (!validPath(in.path)) return OpError{kInvalid, "Ruta inválida"};
  if (in.op != "set" && in.op != "update" && in.op != "delete")
    return OpError{kInvalid, "Operación desconocida"};
  out.op = in.op;
  out.path = in.path;
  out.data = in.data;
  if (hasData(in.data)) out.dataText = toJson(*in.data);
  if (in.op == "set") {
    const bool none = out.dataText.empty();
    out.setDoc = makeDoc(none ? std::string("null") : std::move(out.dataText));
    out.dataText = none ? std::string() : out.setDoc->bytes;
  }
  return std::nullopt;
}

// An update of an object with an object merges; any other data leaves the
// document as it is (the operation still counts).
DocPtr merged(const DocPtr& current, const json::value* data) {
  if (!data || !data->is_object()) return current;
  json::value old;
  if (!parseJson(current->bytes, old).ok() || !old.is_object()) return current;
  return makeDoc(merge(old.get_object(), data->get_object()));
}
}  // namespace

OpResult DB::commit(const std::vector<OpIn>& ops, bool batch) {
  std::vector<Prepared> prepared(ops.size());
  for (std::size_t i = 0; i < ops.size(); ++i)
    if (auto err = prepare(ops[i], prepared[i])) return err;

  // The change stream's message; a batch journals the same member list.
  std::string members;
  if (batch) {
    std::size_t size = 2;
    for (const auto& p : prepared) size += 40 + p.path.size() + p.dataText.size();
    members.reserve(size);
    members.push_back('[');
    for (std::size_t i = 0; i < prepared.size(); ++i) {
      if (i) members.push_back(',');
      appendOpJson(members, prepared[i].op, prepared[i].path, prepared[i].dataText);
    }
    members.push_back(']');
  }
  std::string message;
  if (batch) {
    message = "{\"op\":\"batch\",\"ops\":" + members + "}";
  } else {
    const Prepared& p = prepared.front();
    message.reserve(32 + p.path.size() + p.dataText.size());
    appendOpJson(message, p.op, p.path, p.dataText);
  }

  std::lock_guard lock(mu_);
  // Every member's resulting document, worked out before anything is written:
  // an update sees what the earlier members of its batch did, and a refusal
  // leaves the journal and the map untouched. Null means deleted.
  std::vector<DocPtr> results(prepared.size());
  std::unordered_map<std::string_view, DocPtr> pending;
  auto current = [&](std::string_view path) {
    if (auto it = pending.find(path); it != pending.end()) return it->second;
    return docs_.find(path);
  };
  for (std::size_t i = 0; i < prepared.size(); ++i) {
    const Prepared& p = prepared[i];
    if (p.op == "set") {
      results[i] = p.setDoc;
    } else if (p.op == "update") {
      DocPtr doc = current(p.path);
      if (!doc || !doc->isObject()) return OpError{kInvalid, "El documento no existe"};
      results[i] = merged(doc, p.data);
    }
    if (batch) pending[p.path] = results[i];
  }

  // One reading of the local time: the day that names the journal file is the
  // date part of the line's stamp.
  const std::string stamp = rfc3339Local(clock_());
  const std::string_view day = std::string_view(stamp).substr(0, stamp.find('T'));
  std::uint64_t seq = seq_ + 1;
  const Prepared& first = prepared.front();
  Status s = journal_.append(day, batch ? batchJournalLine(seq, stamp, members)
                                        : journalLine(seq, stamp, first.op, first.path, first.dataText));
  if (!s.ok()) {
    logError("error escribiendo diario:", s);
    return OpError{"disk",
                   "No se pudo guardar en el disco de la PC. Revisá que tenga espacio libre."};
  }
  seq_ = seq;
  for (std::size_t i = 0; i < prepared.size(); ++i) {
    if (results[i]) docs_.set(prepared[i].path, std::move(results[i]));
    else docs_.erase(prepared[i].path);
  }
  broadcastLocked(std::move(message));
  dirty_ = true;
  scheduleSaveLocked();
  if (onChange_) onChange_();
  return std::nullopt;
}

void DB::replayLocked(std::string_view op, std::string_view path, const json::value* data) {
  if (op == "set") {
    docs_.set(path, makeDoc(hasData(data) ? *data : json::value()));
  } else if (op == "delete") {
    docs_.erase(path);
  } else if (op == "update") {
    // Journalled operations were checked before they were written; a line that
    // names no object (a journal edited by hand) is passed by.
    if (DocPtr doc = docs_.find(path); doc && doc->isObject()) docs_.set(path, merged(doc, data));
  }
}

void DB::broadcastLocked(std::string text) {
  if (subs_.empty()) return;
  auto message = std::make_shared<const std::string>(std::move(text));
  for (auto it = subs_.begin(); it != subs_.end();) {
    if ((*it)->tryPush(message)) {
      ++it;
    } else {
      (*it)->close();  // fell behind: dropped, never waited for
      it = subs_.erase(it);
    }
  }
}

void DB::scheduleSaveLocked() {
  if (savePending_ || !scheduler_) return;
  savePending_ = true;
  scheduler_(std::chrono::milliseconds(250), [this] { flush(); });
}

DB::Subscription DB::subscribe() {
  // The view and the registration are taken under one lock, so the reader gets
  // exactly the operations after its snapshot; the encoding runs unlocked.
  auto queue = std::make_shared<SubQueue>();
  ChunkedDocs::View view;
  view.reserve(ChunkedDocs::chunkCount());
  {
    std::lock_guard lock(mu_);
    docs_.viewInto(view);
    subs_.insert(queue);
  }
  return Subscription{encodeDocs(view), queue};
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
  ChunkedDocs::View view;
  view.reserve(ChunkedDocs::chunkCount());
  std::uint64_t seq = 0;
  {
    std::lock_guard lock(mu_);
    savePending_ = false;
    if (!dirty_) return;
    docs_.viewInto(view);
    seq = seq_;
    dirty_ = false;
  }
  std::string bytes = encodeDocs(view, "{\"_seq\":" + std::to_string(seq) + ",\"docs\":", "}");
  view.clear();
  std::string target = snapshotFile();
  std::string tmp = target + ".tmp";
  Status s = platform::writeFile(tmp, bytes, 0666, true);
  if (!s.ok()) {
    logError("error guardando:", s);
    return;
  }
  s = platform::renameReplace(tmp, target);
  if (s.ok()) s = platform::syncDir(dir_);
  if (!s.ok()) logError("error guardando:", s);
}

Status DB::loadSnapshot(std::string_view bytes) {
  // The whole tree is temporary: an arena frees it in a few big blocks that go
  // back to the system, instead of a million small ones that stay in the heap.
  json::value v;
  Status s = parseJson(bytes, v, kMaxFileDepth, json::make_shared_resource<json::monotonic_resource>());
  if (!s.ok()) return s;
  // A file holding only null decodes but carries no map: unusable.
  if (!v.is_object()) return Status::Error("la copia no es un objeto JSON");
  const json::object& obj = v.get_object();
  const json::value* docs = obj.if_contains("docs");
  const json::value* seqValue = obj.if_contains("_seq");
  std::uint64_t seq = 0;
  const json::object* source = &obj;  // the older plain form: path -> document
  if (docs && !docs->is_null()) {
    if (!docs->is_object()) return Status::Error("\"docs\" no es un objeto");
    if (seqValue && (!seqValue->is_double() || seqValue->get_double() < 0))
      return Status::Error("\"_seq\" inválido");
    source = &docs->get_object();
    seq = seqValue ? static_cast<std::uint64_t>(seqValue->get_double()) : 0;
  }
  ChunkedDocs loaded;
  for (const auto& kv : *source) loaded.set(kv.key(), makeDoc(kv.value()));
  std::lock_guard lock(mu_);
  docs_ = std::move(loaded);
  seq_ = seq;
  return Status::Ok();
}

std::size_t DB::replayJournal() {
  std::lock_guard lock(mu_);
  std::size_t count = 0;
  for (const auto& file : journalFiles(dir_ + "/diario")) {
    forEachLine(file, [&](std::string_view line) {
      // Journals are kept for good, so most lines are older than the snapshot:
      // the number at the head of the lines written here is enough to pass
      // them by. Any other shape takes the full parse below.
      if (std::uint64_t seq; leadingSeq(line, seq) && seq <= seq_) return;
      json::value v;
      if (!parseJson(line, v).ok() || !v.is_object()) return;
      const json::object& o = v.get_object();
      const json::value* seqValue = o.if_contains("seq");
      if (!seqValue || !seqValue->is_double() || !(seqValue->get_double() > static_cast<double>(seq_)))
        return;
      std::string_view op, path;
      if (!opAndPath(o, op, path)) return;
      if (op == "batch") {
        const json::value* members = o.if_contains("ops");
        if (!members || !members->is_array()) return;
        for (const auto& m : members->get_array()) {
          std::string_view memberOp, memberPath;
          if (m.is_object() && opAndPath(m.get_object(), memberOp, memberPath))
            replayLocked(memberOp, memberPath, m.get_object().if_contains("data"));
        }
      } else {
        replayLocked(op, path, o.if_contains("data"));
      }
      seq_ = static_cast<std::uint64_t>(seqValue->get_double());
      ++count;
    });
  }
  return count;
}

}  // namespace store

