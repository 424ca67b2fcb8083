#pragma once
// What a device receives when it joins, and the older records it asks for
// later: the cut between the two is written down in first_copy.cpp.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "store/doc_map.h"
#include "store/time_index.h"

namespace httpserver {

// How the store files the collections that grow with time.
std::vector<store::TimeFiling> timeFilings();

// The recent part of the cut collections, picked under the store's lock.
struct RecentPart {
  std::vector<store::DocPtr> docs;
  // {"sales":{"since":"<key>","day":"<first whole day>"},...}: the device
  // holds every document of the collection whose key is at least `since`.
  std::string held;
  bool cut = false;  // some collection was cut (else `held` need not be sent)
};
RecentPart pickRecent(const store::TimeIndex& index, std::int64_t nowMillis);

// The JSON object of the first copy: every document of the view outside the
// cut collections, and the recent part. Costs what it sends, not the history.
std::string encodeFirstCopy(const store::ChunkedDocs::View& view, std::vector<store::DocPtr> recent);

// The documents of a cut collection in a range of keys, [from, to) on any of
// its time fields, newest first: at most `limit` when not 0.
struct KeyRange {
  std::string from;
  std::string to;
};
std::vector<store::DocPtr> pickRange(const store::TimeIndex& index, std::string_view collection,
                                     const KeyRange& range, std::size_t limit = 0);
// The keys that cover the shop's days `from` to `to` (inclusive) for a
// collection: instants of the local midnights, or the day texts themselves.
// False when a day is not a day or the collection is not cut.
bool keysOfDays(std::string_view collection, std::string_view from, std::string_view to, KeyRange& out);
bool isCutCollection(std::string_view collection);

}  // namespace httpserver
