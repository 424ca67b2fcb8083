#include "store/db.h"

#include "common/log.h"
#include "common/time_text.h"
#include "platform/platform.h"
#include <boost/json/monotonic_resource.hpp>
#include <charconv>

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
  if (!validPath(path)) return OpError{kInvalid, "Ruta inválida"};
  if (op != "set" && op != "update" && op != "delete")
    return OpError{kInvalid, "Operación desconocida"};

  // The caller's data is encoded once, before the lock: the journal line, the
  // change stream and a set's new document all share this text. Only an
  // update's merge has to be encoded under the lock (it reads the stored doc).
  std::string text;
  if (hasData(data)) text = toJson(*data);
  std::string_view dataText = text;
  DocPtr setDoc;
  if (op == "set") {
    const bool none = text.empty();
    setDoc = makeDoc(none ? std::string("null") : std::move(text));
    dataText = none ? std::string_view() : std::string_view(setDoc->bytes);
  }

  std::lock_guard lock(mu_);
  if (op == "update") {
    DocPtr current = docs_.find(path);
    if (!current || !current->isObject()) return OpError{kInvalid, "El documento no existe"};
  }

  // One reading of the local time: the day that names the journal file is the
  // date part of the line's stamp.
  const std::string stamp = rfc3339Local(clock_());
  const std::string_view day = std::string_view(stamp).substr(0, stamp.find('T'));
  std::uint64_t seq = seq_ + 1;
  Status s = journal_.append(day, journalLine(seq, stamp, op, path, dataText));
  if (!s.ok()) {
    logError("error escribiendo diario:", s);
    return OpError{"disk",
                   "No se pudo guardar en el disco de la PC. Revisá que tenga espacio libre."};
  }
  seq_ = seq;
  applyLocked(op, path, data, setDoc);
  broadcastLocked(op, path, dataText);
  dirty_ = true;
  scheduleSaveLocked();
  if (onChange_) onChange_();
  return std::nullopt;
}

OpResult DB::applyLocked(std::string_view op, std::string_view path, const json::value* data,
                         DocPtr setDoc) {
  if (op == "set") {
    docs_.set(path, setDoc ? std::move(setDoc) : makeDoc(data ? *data : json::value()));
    return std::nullopt;
  }
  if (op == "delete") {
    docs_.erase(path);
    return std::nullopt;
  }
  if (op == "update") {
    DocPtr current = docs_.find(path);
    json::value old;
    if (!current || !current->isObject() || !parseJson(current->bytes, old).ok())
      return OpError{kInvalid, "El documento no existe"};
    static const json::object empty;
    const json::object& add = data && data->is_object() ? data->get_object() : empty;
    docs_.set(path, makeDoc(merge(old.get_object(), add)));
    return std::nullopt;
  }
  return OpError{kInvalid, "Operación desconocida"};
}

void DB::broadcastLocked(std::string_view op, std::string_view path, std::string_view dataText) {
  if (subs_.empty()) return;
  std::string text;
  text.reserve(32 + op.size() + path.size() + dataText.size());
  text += "{\"op\":";
  appendJsonString(text, op);
  text += ",\"path\":";
  appendJsonString(text, path);
  if (!dataText.empty()) {
    text += ",\"data\":";
    text += dataText;
  }
  text.push_back('}');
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
      const json::value* op = o.if_contains("op");
      const json::value* path = o.if_contains("path");
      if (!seqValue || !seqValue->is_double() || !op || !op->is_string() || !path ||
          !path->is_string())
        return;
      double seq = seqValue->get_double();
      if (!(seq > static_cast<double>(seq_))) return;
      applyLocked(op->get_string(), path->get_string(), o.if_contains("data"));
      seq_ = static_cast<std::uint64_t>(seq);
      ++count;
    });
  }
  return count;
}

}  // namespace store

