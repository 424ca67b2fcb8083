#include "store/time_index.h"

#include <algorithm>
#include <cstdint>

namespace store {
namespace {
std::string_view collectionOf(std::string_view path) {
  std::size_t slash = path.find('/');
  // Only direct children ("sales/<id>") are records of a collection.
  if (slash == std::string_view::npos || path.find('/', slash + 1) != std::string_view::npos) return {};
  return path.substr(0, slash);
}
}  // namespace

void TimeIndex::configure(std::vector<TimeFiling> filings) {
  collections_.clear();
  for (auto& f : filings) {
    std::string name = f.collection;
    collections_.emplace(std::move(name), Collection{std::move(f), {}});
  }
  built_ = building_ = false;
  keptAside_.clear();
}

const TimeIndex::Collection* TimeIndex::find(std::string_view path) const {
  std::string_view c = collectionOf(path);
  if (c.empty()) return nullptr;
  auto it = collections_.find(c);
  return it == collections_.end() ? nullptr : &it->second;
}

bool TimeIndex::files(std::string_view path) const { return find(path) != nullptr; }

bool TimeIndex::streamsPrevious(std::string_view path) const {
  const Collection* c = find(path);
  return c && c->filing.streamsPrevious;
}

const TimeIndex::Filed* TimeIndex::filed(std::string_view collection) const {
  auto it = collections_.find(collection);
  return it == collections_.end() ? nullptr : &it->second.docs;
}

namespace {
// Eight bytes of a text from `from` on as one number, zeros past its end:
// numbers compare as the texts do (no key holds a zero byte).
std::uint64_t bigEndian(std::string_view s, std::size_t from) {
  std::uint64_t v = 0;
  for (std::size_t i = from; i < from + 8; ++i)
    v = v << 8 | (i < s.size() ? static_cast<unsigned char>(s[i]) : 0u);
  return v;
}
}  // namespace

TimeIndex::Built TimeIndex::build(const ChunkedDocs::View& view) const {
  // Sorted by the keys' first sixteen bytes held beside each entry (a day or
  // the date and hour of an instant), so sorting seldom reaches into the
  // documents, which lie all over a hundred MB; then the set is made in one
  // pass, each node placed at its end.
  struct Sortable {
    std::uint64_t high, low;
    std::uint32_t at;  // in `list`
  };
  Built out;
  std::vector<Entry> list;
  std::vector<Sortable> order;
  for (const auto& [name, c] : collections_) {
    list.clear();
    const std::string prefix = name + "/";
    forEachDocUnder(view, prefix, [&](const DocPtr& doc) {
      if (doc->path.find('/', prefix.size()) == std::string_view::npos)
        list.push_back(Entry{c.filing.key(doc->bytes), doc});
    });
    order.clear();
    order.reserve(list.size());
    for (std::size_t i = 0; i < list.size(); ++i)
      order.push_back({bigEndian(list[i].key, 0), bigEndian(list[i].key, 8), static_cast<std::uint32_t>(i)});
    std::sort(order.begin(), order.end(), [&list](const Sortable& a, const Sortable& b) {
      if (a.high != b.high) return a.high < b.high;
      if (a.low != b.low) return a.low < b.low;
      return Before{}(list[a.at], list[b.at]);
    });
    Filed& filed = out[name];
    for (const Sortable& s : order) filed.emplace_hint(filed.end(), std::move(list[s.at]));
  }
  return out;
}

void TimeIndex::adopt(Built built) {
  for (auto& [name, c] : collections_) {
    auto it = built.find(name);
    c.docs = it == built.end() ? Filed() : std::move(it->second);
  }
  built_ = true;
  building_ = false;
  for (const auto& [before, after] : keptAside_) apply(before, after);
  keptAside_.clear();
  keptAside_.shrink_to_fit();
}

void TimeIndex::rebuild(const ChunkedDocs::View& view) {
  keptAside_.clear();  // the view holds them already
  adopt(build(view));
}

void TimeIndex::replace(const DocPtr& before, const DocPtr& after) {
  if (!before && !after) return;
  if (built_) apply(before, after);
  else if (building_ && files((after ? after : before)->path)) keptAside_.emplace_back(before, after);
}

void TimeIndex::apply(const DocPtr& before, const DocPtr& after) {
  const DocPtr& any = after ? after : before;
  auto* c = const_cast<Collection*>(find(any->path));
  if (!c) return;
  if (before) {
    // Entries are unique: one descent to find it, not the two of an erase by key.
    if (auto it = c->docs.find(Entry{c->filing.key(before->bytes), before}); it != c->docs.end()) c->docs.erase(it);
  }
  if (!after) return;
  Entry entry{c->filing.key(after->bytes), after};
  // A new record is mostly the newest of its collection: placed at the end
  // with no descent through a year of them.
  if (!c->docs.empty() && !Before{}(entry, *c->docs.rbegin())) c->docs.emplace_hint(c->docs.end(), std::move(entry));
  else c->docs.insert(std::move(entry));
}

}  // namespace store
