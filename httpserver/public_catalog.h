#pragma once
// The public price catalog that customers' phones open at "#catalogo": open to
// every device without approval, read only, and carrying only what that view
// shows. Routes:
//
// GET /api/catalog: 200, application/json, Cache-Control "no-cache" and an
// ETag (an If-None-Match equal to it answers 304 without a body); the view
// polls it to follow changes. Sent in gzip (with an ETag of its own) to a
// browser that accepts it. The body, keys in byte order, empty texts and
// missing pictures left out:
//   {"combos":[{"id","list","name","price"}],
//    "products":[{"brand","category","id","name","photo","price"}],
//    "shop":{"deliveryFee","deliveryZone","logo","shopName","shopPhone"}}
// - products: the shown ones, those with stock above 0 and without an expiry
//   day before today (the PC's local day), in path order. `name` as the
//   records read it ("Sin nombre" when empty), `price` a number (0 when not
//   numeric), `category` and `brand` texts for the chips and the search,
//   `photo` the picture's version when it has one. No stock, cost, barcode,
//   expiry or promotion fields.
// - combos: the active ones whose every component product exists, has at
//   least the component's quantity in stock and is not expired (as the
//   counter offers them): `name`, `price` (the combo price) and `list` (the
//   sum of the separate prices). No cost, components or expiry.
// - shop: the settings the view reads, over their defaults: `shopName`,
//   `shopPhone` (the WhatsApp number), `deliveryFee` (a number; 3000 when
//   missing or not numeric, as the records read it), `deliveryZone` and
//   `logo` (the logo's version, when there is one).
// GET /api/catalog/photo/<product id>?v=<photo>: the picture of a shown
//   product: the bytes of a stored JPEG/PNG/WebP/GIF data address, or a
//   redirect (302) to a stored http(s) picture address; 404 otherwise. With
//   the current version in "v" it may be cached for good (the address changes
//   with the picture); an ETag answers revalidations with 304.
// GET /api/catalog/logo?v=<logo>: the shop's logo, the same way.
// GET /api/catalog/shop: the "shop" object alone (for the start screen of a
//   device that waits for the owner's approval), with Cache-Control "no-cache".
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>

#include "httpserver/http_types.h"
#include "store/db.h"

namespace httpserver {

class PublicCatalog {
 public:
  using Clock = std::function<std::int64_t()>;  // Unix milliseconds
  explicit PublicCatalog(Clock clock);

  // Every route under "/api/catalog" (`rest` is what follows it).
  Response handle(const store::DB& db, std::string_view rest, const Request& req);
  // Builds the list and its gzip form now, as the first request would, so
  // that request finds them made (the server calls it right after start).
  void prepare(const store::DB& db);

 private:
  // What the list needs of one stored product, kept while its document stays
  // the same (stored documents never change), so a rebuild after a sale reads
  // only the products that changed.
  struct ProductEntry {
    store::DocPtr doc;
    double stock = 0;
    double price = 0;
    std::string expiry;
    std::string json;  // its object in the list
  };

  Response list(const store::DB& db, const Request& req);
  Response shop(const store::DB& db);
  // Builds again when the store or the day changed since the last build.
  void refreshLocked(const store::DB& db);
  Response picture(const store::DB& db, std::string_view path, bool logo, const Request& req);
  void rebuildLocked(const store::DB& db, std::uint64_t seq, const std::string& today);
  // body_ in gzip; empty when compression failed.
  const std::string& gzipBodyLocked();

  const Clock clock_;
  std::mutex mu_;  // guards everything below
  std::uint64_t builtSeq_ = 0;
  std::string builtDay_;
  bool built_ = false;
  std::unordered_map<std::string, ProductEntry> products_;
  std::string body_;
  std::string shop_;  // the "shop" object of body_
  std::string etag_;
  std::string gzipBody_;  // body_ in gzip, made on the first request that accepts it
  std::string gzipEtag_;
};

// The bytes and media type of a "data:image/...;base64," address; false for
// anything else (another type, not base64, broken).
bool decodeImageDataUrl(std::string_view url, std::string& bytes, std::string& type);

}  // namespace httpserver
