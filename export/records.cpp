/*
 * Finds, orders and reads the records of a collection. children lists the entries with key and
 * month still blank, fieldText can take a sort text from a document's bytes, sortByKey orders the
 * entries once their keys are set, and DocReader parses them singly. Entries and texts are views
 * into stored documents or the reader's current tree, so they must not outlive those.
 */
#include "export/records.h"

#include <algorithm>
#include <string>
#include <utility>

#include "export/numbers.h"
#include "store/canonical_scan.h"
#include "store/json_read.h"

namespace exports {

std::string_view fieldText(const store::Doc& doc, std::string_view key, std::deque<std::string>& decoded) {
  // The keys of a stored object are in ascending order: stop once past `key`.
  const std::string_view bytes = doc.bytes;
  // Skips the opening brace; at the start of each turn of the loop pos stands on the opening quote
  // of a key.
  std::size_t pos = 1;
  if (!doc.isObject() || bytes.size() < 2 || bytes[1] == '}') return {};
  std::string storage;
  for (;;) {
    std::string_view name;
    pos = store::canonicalStringEnd(bytes, pos, name, storage);
    if (pos == store::kNotCanonical || pos >= bytes.size() || bytes[pos] != ':') return {};
    ++pos;
    if (name == key) {
      if (bytes[pos] != '"') return {};
      std::string_view text;
      std::size_t end = store::canonicalStringEnd(bytes, pos, text, storage);
      if (end == store::kNotCanonical) return {};
      // The text sits in storage only when it had to be decoded. It then moves to the deque, whose
      // growth at the end leaves earlier strings in place, so the returned view outlives this
      // call.
      if (text.data() == storage.data()) return decoded.emplace_back(std::move(storage));
      return text;
    }
    if (name > key) return {};
    pos = store::canonicalValueEnd(bytes, pos);
    if (pos == store::kNotCanonical || pos >= bytes.size() || bytes[pos] != ',') return {};
    ++pos;
  }
}

std::vector<Entry> children(const store::ChunkedDocs::View& view, std::string_view collection) {
  // The slash keeps "sales" from also matching "salesOld/1".
  std::string prefix = std::string(collection) + "/";
  std::vector<Entry> out;
  store::forEachDocUnder(view, prefix, [&](const store::DocPtr& doc) {
    std::string_view id = doc->path.substr(prefix.size());
    // For "sales/a1/x" the id would be "a1/x", a deeper path.
    if (id.find('/') != std::string_view::npos || !doc->isObject()) return;
    out.push_back(Entry{doc.get(), id, {}, {}});
  });
  return out;
}

namespace {
// The id breaks ties because std::sort does not promise to keep equal keys in their earlier order.
bool before(const Entry& a, const Entry& b) { return a.key < b.key || (a.key == b.key && a.id < b.id); }
}  // namespace

void sortByKey(std::vector<Entry>& entries) { std::sort(entries.begin(), entries.end(), before); }

void sortByKey(std::vector<const Entry*>& entries) {
  std::sort(entries.begin(), entries.end(), [](const Entry* a, const Entry* b) { return before(*a, *b); });
}

Record DocReader::read(const Entry& entry) {
  // A fresh arena on the same buffer each time: one record's tree at a time.
  // The value is made on it, so the parse moves its result in, never copies.
  value_.reset();
  // The old value had to be destroyed first: its memory may lie in buffer_, which the new arena
  // writes over. A tree that outgrows the buffer continues on the heap.
  auto arena = boost::json::make_shared_resource<boost::json::monotonic_resource>(buffer_, sizeof buffer_);
  value_.emplace(arena);
  if (!store::parseJson(entry.doc->bytes, *value_, store::kMaxFileDepth, arena).ok() || !value_->is_object())
    return Record{entry.id, &empty_};
  return Record{entry.id, &value_->get_object()};
}

const boost::json::value* field(const Record& r, std::string_view key) {
  return r.fields->if_contains(key);
}

std::string_view text(const Record& r, std::string_view key) {
  const boost::json::value* v = field(r, key);
  if (!v || !v->is_string()) return {};
  const boost::json::string& s = v->get_string();
  return std::string_view(s.data(), s.size());
}

double number(const Record& r, std::string_view key) { return num(field(r, key)); }

bool flag(const Record& r, std::string_view key) {
  const boost::json::value* v = field(r, key);
  return v && v->is_bool() && v->get_bool();
}

}  // namespace exports
