#include "store/db.h"

#include "common/log.h"
#include "common/time_text.h"
#include "platform/platform.h"
#include "store/canonical_json.h"
#include "store/merge.h"
#include "store/paths.h"

namespace store {
namespace json = boost::json;

namespace {
const char* const kInvalid = "invalid_argument";

DocPtr makeDoc(json::value v) {
  auto doc = std::make_shared<Doc>();
  doc->value = std::move(v);
  doc->bytes = toJson(doc->value);
  return doc;
}

bool hasData(const json::value* data) { return data && !data->is_null(); }
}  // namespace

std::string encodeDocs(const DocMap& docs) {
  size_t size = 2;
  for (const auto& [path, doc] : docs) size += path.size() + doc->bytes.size() + 4;
  std::string out;
  out.reserve(size);
  out.push_back('{');
  bool first = true;
  for (const auto& [path, doc] : docs) {
    if (!first) out.push_back(',');
    first = false;
    appendJsonString(out, path);
    out.push_back(':');
    out += doc->bytes;
  }
  out.push_back('}');
  return out;
}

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
  auto it = docs_.find(path);
  return it == docs_.end() ? nullptr : it->second;
}

DocMap DB::docs() const {
  std::lock_guard lock(mu_);
  return docs_;
}

OpResult DB::apply(std::string_view op, std::string_view path, const json::value* data) {
  if (!validPath(path)) return OpError{kInvalid, "Ruta inválida"};
  std::lock_guard lock(mu_);
  if (op == "update") {
    auto it = docs_.find(path);
    if (it == docs_.end() || !it->second->value.is_object())
      return OpError{kInvalid, "El documento no existe"};
  } else if (op != "set" && op != "delete") {
    return OpError{kInvalid, "Operación desconocida"};
  }

  std::int64_t now = clock_();
  std::uint64_t seq = seq_ + 1;
  Status s = journal_.append(localDay(now), journalLine(seq, rfc3339Local(now), op, path, data));
  if (!s.ok()) {
    logError("error escribiendo diario:", s);
    return OpError{"disk",
                   "No se pudo guardar en el disco de la PC. Revisá que tenga espacio libre."};
  }
  seq_ = seq;
  applyUnchecked(op, path, data);
  broadcastLocked(op, path, data);
  dirty_ = true;
  scheduleSaveLocked();
  if (onChange_) onChange_();
  return std::nullopt;
}

OpResult DB::applyLocked(std::string_view op, std::string_view path, const json::value* data) {
  return applyUnchecked(op, path, data);
}

OpResult DB::applyUnchecked(std::string_view op, std::string_view path, const json::value* data) {
  if (op == "set") {
    DocPtr doc = makeDoc(data ? *data : json::value());
    auto it = docs_.find(path);
    if (it != docs_.end()) {
      it->second = std::move(doc);
    } else {
      docs_.emplace(std::string(path), std::move(doc));
    }
    return std::nullopt;
  }
  if (op == "delete") {
    auto it = docs_.find(path);
    if (it != docs_.end()) docs_.erase(it);
    return std::nullopt;
  }
  if (op == "update") {
    auto it = docs_.find(path);
    if (it == docs_.end() || !it->second->value.is_object())
      return OpError{kInvalid, "El documento no existe"};
    static const json::object empty;
    const json::object& add = data && data->is_object() ? data->get_object() : empty;
    it->second = makeDoc(merge(it->second->value.get_object(), add));
    return std::nullopt;
  }
  return OpError{kInvalid, "Operación desconocida"};
}

void DB::broadcastLocked(std::string_view op, std::string_view path, const json::value* data) {
  if (subs_.empty()) return;
  std::string text = "{\"op\":";
  appendJsonString(text, op);
  text += ",\"path\":";
  appendJsonString(text, path);
  if (hasData(data)) {
    text += ",\"data\":";
    appendJson(text, *data);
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
  auto queue = std::make_shared<SubQueue>();
  std::lock_guard lock(mu_);
  Subscription sub{encodeDocs(docs_), queue};
  subs_.insert(queue);
  return sub;
}

void DB::unsubscribe(const std::shared_ptr<SubQueue>& queue) {
  std::lock_guard lock(mu_);
  if (subs_.erase(queue) > 0) queue->close();
}

void DB::flush() {
  std::lock_guard saving(saveMu_);
  std::string bytes;
  {
    std::lock_guard lock(mu_);
    savePending_ = false;
    if (!dirty_) return;
    bytes = "{\"_seq\":" + std::to_string(seq_) + ",\"docs\":" + encodeDocs(docs_) + "}";
    dirty_ = false;
  }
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

}  // namespace store

