#pragma once
// The records that grow with time (sales, the change log, ...) filed by a key
// read from their time fields, so that the newest of a collection, or those of
// a range of days, are found in the time it takes to hand them over, without
// walking a year of history. Kept by the store under its lock, beside the map.
//
// Building it walks every such record (a year of a busy kiosk: a quarter of a
// million), so the store builds it outside its lock from a view and then
// catches up with the changes made meanwhile, which the index keeps aside
// until then (see DB::fileByTime).
#include <functional>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "store/doc_map.h"

namespace store {

// Sorts after every day and instant: a record filed under it is always recent
// (an unpaid purchase, a pending order, a record without a time).
inline constexpr std::string_view kOpenKey = "~";

// How one collection is filed: the key of a document from its bytes, as a
// view into those bytes (a stored document's bytes never change and live as
// long as it) or into text that outlives the index (kOpenKey).
struct TimeFiling {
  std::string collection;  // "sales"
  std::function<std::string_view(std::string_view bytes)> key;
  // The change stream carries, with each change of such a document, what it
  // was before ("was"): a device that sums the collection without holding its
  // old records can still correct the sum it was given for them.
  bool streamsPrevious = false;
};

class TimeIndex {
 public:
  struct Entry {
    std::string_view key;  // inside doc's bytes, or kOpenKey
    DocPtr doc;
  };
  struct Before {
    using is_transparent = void;
    bool operator()(const Entry& a, const Entry& b) const {
      return a.key != b.key ? a.key < b.key : a.doc->path < b.doc->path;
    }
    bool operator()(const Entry& a, std::string_view key) const { return a.key < key; }
    bool operator()(std::string_view key, const Entry& b) const { return key < b.key; }
  };
  using Filed = std::set<Entry, Before>;
  // Every filed collection's documents, by collection name.
  using Built = std::map<std::string, Filed, std::less<>>;

  // Forgets what was filed: unbuilt until the next adopt().
  void configure(std::vector<TimeFiling> filings);
  // Whether documents of the collection of `path` ("sales/V-1") are filed.
  bool files(std::string_view path) const;
  // Whether changes at `path` go to the streams with the document they replace.
  bool streamsPrevious(std::string_view path) const;
  // The filed documents of a collection in key order; null when it is not filed.
  const Filed* filed(std::string_view collection) const;

  bool built() const { return built_; }
  bool building() const { return building_; }
  // Called with the view a build starts from: changes are kept aside from
  // now until adopt().
  void beginBuild() { building_ = true; }
  // Files every document of the view; reads only the configuration, so it
  // runs without the store's lock while the store goes on changing.
  Built build(const ChunkedDocs::View& view) const;
  // Takes what build() made from the view of beginBuild() and catches up
  // with the changes kept aside since.
  void adopt(Built built);
  // Files every document of the view again, at once.
  void rebuild(const ChunkedDocs::View& view);
  // A document at one path changed from `before` to `after` (either may be null).
  void replace(const DocPtr& before, const DocPtr& after);

 private:
  struct Collection {
    TimeFiling filing;
    Filed docs;
  };
  const Collection* find(std::string_view path) const;
  void apply(const DocPtr& before, const DocPtr& after);
  std::map<std::string, Collection, std::less<>> collections_;
  bool built_ = false;
  bool building_ = false;
  std::vector<std::pair<DocPtr, DocPtr>> keptAside_;  // changes during a build, in order
};

}  // namespace store
