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
  // Where the sums carried by older records go in `held`, still to be made.
  struct Carried {
    std::size_t at;
    const void* cut;
    std::string since;
  };
  std::vector<Carried> carried;
};
// Quick enough for the store's lock: only the sums of the older records are
// left out, for finishHeld().
RecentPart pickRecent(const store::TimeIndex& index, std::int64_t nowMillis);
// Adds those sums to `held`, from the view the part was picked with; outside
// the lock.
void finishHeld(const store::ChunkedDocs::View& view, RecentPart& part);

// The documents of the first copy in path order: every document of the view
// outside the cut collections, and the recent part. Costs what it sends, not
// the history.
std::vector<store::DocPtr> firstCopyDocs(const store::ChunkedDocs::View& view, std::vector<store::DocPtr> recent);
// Appends the members "path":doc of docs[from...] (a comma before each but
// the very first) until about `bytes` were added; returns where it stopped.
// The copy leaves in such pieces, each sent while the next is made.
std::size_t appendMembers(std::string& out, const std::vector<store::DocPtr>& docs, std::size_t from,
                          std::size_t bytes);

// The documents of a cut collection in a range of keys, [from, to) on any of
// its time fields, newest first: at most `limit` when not 0; only those of
// one customer when `customerId` is not empty (a customer's older moves).
struct KeyRange {
  std::string from;
  std::string to;
};
std::vector<store::DocPtr> pickRange(const store::TimeIndex& index, std::string_view collection,
                                     const KeyRange& range, std::size_t limit = 0,
                                     std::string_view customerId = {});
// The keys that cover the shop's days `from` to `to` (inclusive) for a
// collection: instants of the local midnights, or the day texts themselves.
// False when a day is not a day or the collection is not cut.
bool keysOfDays(std::string_view collection, std::string_view from, std::string_view to, KeyRange& out);
bool isCutCollection(std::string_view collection);

}  // namespace httpserver
