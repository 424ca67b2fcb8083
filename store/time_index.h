#pragma once
// The records that grow with time (sales, the change log, ...) filed by a key
// read from their time fields, so that the newest of a collection, or those of
// a range of days, are found in the time it takes to hand them over, without
// walking a year of history. Kept by the store under its lock, beside the map.
#include <functional>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "store/doc_map.h"

namespace store {

// Sorts after every day and instant: a record filed under it is always recent
// (an unpaid purchase, a pending order, a record without a time).
inline constexpr std::string_view kOpenKey = "~";

// How one collection is filed: the key of a document from its bytes.
struct TimeFiling {
  std::string collection;  // "sales"
  std::function<std::string(std::string_view bytes)> key;
};

class TimeIndex {
 public:
  struct Entry {
    std::string key;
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

  void configure(std::vector<TimeFiling> filings);
  // Whether documents of the collection of `path` ("sales/V-1") are filed.
  bool files(std::string_view path) const;
  // The filed documents of a collection in key order; null when it is not filed.
  const Filed* filed(std::string_view collection) const;

  bool built() const { return built_; }
  // Files every document of the view again.
  void rebuild(const ChunkedDocs::View& view);
  // A document at one path changed from `before` to `after` (either may be null).
  void replace(const DocPtr& before, const DocPtr& after);

 private:
  struct Collection {
    TimeFiling filing;
    Filed docs;
  };
  Collection* find(std::string_view path);
  std::map<std::string, Collection, std::less<>> collections_;
  bool built_ = false;
};

}  // namespace store
