/*
 * Reads a stretch of one collection and replies with its documents and the keys it covers. The
 * request is either a pair of days or a key with a limit; both become a KeyRange, so picking,
 * sorting and encoding are shared. The documents are picked inside the index callback, while the
 * slower encoding and compression run after it.
 */
#include "httpserver/range_route.h"

#include <algorithm>
#include <memory>

#include "httpserver/first_copy.h"
#include "httpserver/json_reply.h"
#include "httpserver/routes.h"
#include "httpserver/sse_gzip.h"
#include "store/canonical_json.h"

namespace httpserver {
namespace {
constexpr std::size_t kMaxLimit = 5000;
const char* const kBadRange =
    "Pedido inválido: indicá la colección y los días (desde y hasta, como 2025-03-05), o un punto y una cantidad.";
}  // namespace

Response rangeRead(const Request& req, store::DB& db) {
  const std::string collection = queryParam(req.target, "collection");
  const std::string from = queryParam(req.target, "from");
  const std::string to = queryParam(req.target, "to");
  const std::string before = queryParam(req.target, "before");
  const std::string limitText = queryParam(req.target, "limit");
  const std::string customerId = queryParam(req.target, "customerId");
  if (!isCutCollection(collection)) return errorReply(400, "invalid_argument", kBadRange);

  KeyRange keys;
  std::size_t limit = 0;
  // Either of the two parameters selects this form, and then both are required; "from" and "to"
  // are ignored.
  if (!before.empty() || !limitText.empty()) {
    std::size_t n = 0;
    for (char c : limitText) {
      // Testing n before each digit keeps it from overflowing: in "99999" n is 9999 after four
      // digits, so the fifth is refused. "5001" gets through the loop and is refused by the check
      // after it.
      if (c < '0' || c > '9' || n > kMaxLimit) return errorReply(400, "invalid_argument", kBadRange);
      n = n * 10 + static_cast<std::size_t>(c - '0');
    }
    if (before.empty() || n == 0 || n > kMaxLimit) return errorReply(400, "invalid_argument", kBadRange);
    // The empty lower key sorts before every other, so only `before` and the limit bound the read.
    keys = {"", before};
    limit = n;
  } else if (!keysOfDays(collection, from, to, keys)) {
    return errorReply(400, "invalid_argument", kBadRange);
  }

  std::vector<store::DocPtr> docs;
  db.readTimeIndex([&](const store::TimeIndex& index) { docs = pickRange(index, collection, keys, limit, customerId); });
  // Puts the reply in path order whatever order pickRange returns.
  std::sort(docs.begin(), docs.end(),
            [](const store::DocPtr& a, const store::DocPtr& b) { return a->path < b->path; });

  // The head opens the object and ends at "docs":, encodeDocs adds the documents, and the tail
  // closes it.
  std::string head = "{\"from\":";
  store::appendJsonString(head, keys.from);
  head += ",\"to\":";
  store::appendJsonString(head, keys.to);
  head += ",\"docs\":";
  auto chunk = std::make_shared<store::ChunkedDocs::Chunk>(std::move(docs));
  std::string body = store::encodeDocs(store::ChunkedDocs::View{chunk}, head, "}\n");

  Response r = jsonReply(200, {});
  r.set("Cache-Control", "no-store");
  r.set("Vary", "Accept-Encoding");
  if (acceptsGzip(req.acceptEncoding)) {
    std::string packed = gzipWhole(body);
    // An empty result means the compression failed, so the plain body goes out without the
    // encoding header.
    if (!packed.empty()) {
      r.set("Content-Encoding", "gzip");
      body = std::move(packed);
    }
  }
  r.body = std::move(body);
  return r;
}

}  // namespace httpserver
