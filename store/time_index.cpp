#include "store/time_index.h"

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
  built_ = false;
}

TimeIndex::Collection* TimeIndex::find(std::string_view path) {
  std::string_view c = collectionOf(path);
  if (c.empty()) return nullptr;
  auto it = collections_.find(c);
  return it == collections_.end() ? nullptr : &it->second;
}

bool TimeIndex::files(std::string_view path) const {
  return const_cast<TimeIndex*>(this)->find(path) != nullptr;
}

const TimeIndex::Filed* TimeIndex::filed(std::string_view collection) const {
  auto it = collections_.find(collection);
  return it == collections_.end() ? nullptr : &it->second.docs;
}

void TimeIndex::rebuild(const ChunkedDocs::View& view) {
  for (auto& [name, c] : collections_) {
    c.docs.clear();
    forEachDocUnder(view, name + "/", [&](const DocPtr& doc) {
      if (find(doc->path) == &c) c.docs.insert(Entry{c.filing.key(doc->bytes), doc});
    });
  }
  built_ = true;
}

void TimeIndex::replace(const DocPtr& before, const DocPtr& after) {
  if (!built_) return;
  const DocPtr& any = after ? after : before;
  if (!any) return;
  Collection* c = find(any->path);
  if (!c) return;
  if (before) c->docs.erase(Entry{c->filing.key(before->bytes), before});
  if (after) c->docs.insert(Entry{c->filing.key(after->bytes), after});
}

}  // namespace store
