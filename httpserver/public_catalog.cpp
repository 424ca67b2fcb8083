/*
 * Answers the routes of the public catalog from a prebuilt JSON list and from pictures stored
 * inside the documents. The list, its tags and its gzip form are shared state under mu_: list,
 * shop and prepare take the lock, call refreshLocked, and rebuild only when the store's number or
 * the local day has changed. A rebuild makes the products first, since the combos are priced and
 * checked against them, and then joins the parts into one body. Pictures take no lock and use none
 * of that state; they read their document from the store on each request.
 */
#include "httpserver/public_catalog.h"

#include <algorithm>
#include <boost/json.hpp>
#include <charconv>

#include "common/time_text.h"
#include "httpserver/routes.h"
#include "httpserver/sha256.h"
#include "httpserver/sse_gzip.h"
#include "store/canonical_json.h"
#include "store/json_read.h"

namespace httpserver {
namespace json = boost::json;

namespace {
constexpr std::string_view kProducts = "products/";
constexpr std::string_view kSettings = "shop/settings";

// Stored values read leniently, the way the browser's records read them.
std::string textOf(const json::value* v) {
  // Kinds with no plain text form, such as objects and arrays, end up as an empty text, which
  // callers treat like a missing field.
  if (!v || v->is_null()) return "";
  if (v->is_string()) return std::string(v->get_string());
  if (v->is_bool()) return v->get_bool() ? "true" : "false";
  if (v->is_double()) {
    std::string out;
    store::appendJsonNumber(out, v->get_double());
    return out;
  }
  return "";
}

// Nothing is returned for a value that is not numeric, so a caller can tell that from a stored 0.
// A text counts when all of it is a number once outer spaces are removed: " 12.5 " gives 12.5.
std::optional<double> numberIn(const json::value* v) {
  if (!v) return std::nullopt;
  if (v->is_double()) return v->get_double();
  if (!v->is_string()) return std::nullopt;
  std::string_view s = v->get_string();
  while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
  while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
  double d = 0;
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), d);
  // The parse must reach the end of the text, so "12kg" is refused instead of being read as 12.
  if (s.empty() || ec != std::errc() || end != s.data() + s.size()) return std::nullopt;
  return d;
}

double numberOf(const json::value* v) { return numberIn(v).value_or(0); }

// A null pointer, unparsable bytes or a document that is not an object all become an empty object.
// Callers then see every field as absent: such a product has stock 0 and is not shown.
json::object objectOf(const store::DocPtr& doc) {
  json::value v;
  if (!doc || !store::parseJson(doc->bytes, v).ok() || !v.is_object()) return {};
  return std::move(v.get_object());
}

const json::value* field(const json::object& o, std::string_view key) { return o.if_contains(key); }

// The version of a picture: it changes whenever the picture does.
std::string versionOf(std::string_view image) {
  // The hash is taken over the stored text, a data address or a link, not over decoded bytes. The
  // list and the picture route both call this, which is what lets the "v" of an address match.
  Sha256Digest d = sha256(image);
  return hexText(d.data(), 8);
}

// The days are compared as text, which is date order for year-month-day. A product that expires
// today is still shown, and one without an expiry depends on its stock alone.
bool shownProduct(double stock, const std::string& expiry, const std::string& today) {
  return stock > 0 && (expiry.empty() || expiry >= today);
}

// An http(s) address that can go into a Location header as it is.
bool isPictureAddress(std::string_view url) {
  if (!url.starts_with("https://") && !url.starts_with("http://")) return false;
  // Spaces, control characters such as line breaks, and bytes outside ASCII are refused, because
  // the text is copied unchanged into a header line.
  return std::all_of(url.begin(), url.end(), [](char c) { return c > 0x20 && c < 0x7f; });
}

// The 6-bit value of a character in the standard base64 alphabet, for example 'a' gives 26 and '/'
// gives 63. Anything else gives -1, including '=' and white space.
int base64Value(char c) {
  if (c >= 'A' && c <= 'Z') return c - 'A';
  if (c >= 'a' && c <= 'z') return c - 'a' + 26;
  if (c >= '0' && c <= '9') return c - '0' + 52;
  if (c == '+') return 62;
  if (c == '/') return 63;
  return -1;
}

// The fallback replaces a setting that is absent, null, an object or an array. A stored empty text
// is kept as it is.
std::string settingText(const json::object& s, std::string_view key, std::string_view fallback) {
  const json::value* v = field(s, key);
  if (!v || v->is_null() || v->is_object() || v->is_array()) return std::string(fallback);
  return textOf(v);
}
}  // namespace

// Checks the address step by step, then decodes into a local buffer. The outputs are assigned only
// at the end, so on false they keep what they held.
bool decodeImageDataUrl(std::string_view url, std::string& bytes, std::string& type) {
  static constexpr std::string_view kTypes[] = {"image/jpeg", "image/png", "image/webp",
                                                "image/gif"};
  if (!url.starts_with("data:")) return false;
  std::size_t comma = url.find(',');
  if (comma == std::string_view::npos) return false;
  std::string_view head = url.substr(5, comma - 5);
  if (!head.ends_with(";base64")) return false;
  // The media type ends at the first ';', so other parameters may stand between it and the final
  // ";base64". That ending was checked above, so a ';' is always found.
  std::string_view media = head.substr(0, head.find(';'));
  if (std::find(std::begin(kTypes), std::end(kTypes), media) == std::end(kTypes)) return false;
  std::string_view data = url.substr(comma + 1);
  while (!data.empty() && data.back() == '=') data.remove_suffix(1);
  std::string out;
  out.reserve(data.size() * 3 / 4);
  // Each character adds 6 bits and a byte leaves as soon as 8 are waiting. "TWFu" holds 19, 22, 5
  // and 46: after "TW" there are 12 bits, 'M' goes out and 4 stay; 'F' completes 'a' and 'u'
  // completes 'n'. Older bits may overflow out of the buffer, as at most the low 12 are needed.
  // Bits left at the end are dropped.
  unsigned buffer = 0;
  int bits = 0;
  for (char c : data) {
    int v = base64Value(c);
    if (v < 0) return false;
    buffer = (buffer << 6) | static_cast<unsigned>(v);
    bits += 6;
    if (bits >= 8) {
      bits -= 8;
      out.push_back(static_cast<char>((buffer >> bits) & 0xff));
    }
  }
  if (out.empty()) return false;
  bytes = std::move(out);
  type = std::string(media);
  return true;
}

PublicCatalog::PublicCatalog(Clock clock) : clock_(std::move(clock)) {}

// Picks the route by exact text, so `rest` has to come without the query; picture reads "v" from
// the request's target instead. A photo id that is empty or contains '/' falls through to the 404.
Response PublicCatalog::handle(const store::DB& db, std::string_view rest, const Request& req) {
  if (rest.empty()) return list(db, req);
  if (rest == "/logo") return picture(db, "", true, req);
  if (rest == "/shop") return shop(db);
  if (rest.starts_with("/photo/")) {
    std::string_view id = rest.substr(7);
    if (!id.empty() && id.find('/') == std::string_view::npos) return picture(db, id, false, req);
  }
  return textReply(404, "404 no encontrado");
}

// Makes the whole state anew; the caller holds mu_. It reads one set of documents, so products,
// combos and settings belong together.
void PublicCatalog::rebuildLocked(const store::DB& db, std::uint64_t seq,
                                  const std::string& today) {
  const store::DocMap docs = db.docs({"products", "promos", "shop"});
  std::unordered_map<std::string, ProductEntry> products;
  std::string list = "[";
  // The map is ordered by path, so the walk starts at the first key with the prefix and stops at
  // the first one without it.
  for (auto it = docs.lower_bound(kProducts); it != docs.end() && it->first.starts_with(kProducts);
       ++it) {
    std::string id = it->first.substr(kProducts.size());
    // A further '/' means a path below a product, not a product.
    if (id.find('/') != std::string::npos) continue;
    ProductEntry entry;
    auto old = products_.find(id);
    // The same document pointer means the same content, so the parsed fields and the finished JSON
    // are reused. The entry is moved out, which leaves products_ partly emptied until it is
    // replaced after the loop.
    if (old != products_.end() && old->second.doc == it->second) {
      entry = std::move(old->second);
    } else {
      const json::object p = objectOf(it->second);
      entry.doc = it->second;
      entry.stock = numberOf(field(p, "stock"));
      entry.price = numberOf(field(p, "price"));
      entry.expiry = textOf(field(p, "expiry"));
      std::string name = textOf(field(p, "name"));
      json::object out{{"id", id},
                       {"name", name.empty() ? "Sin nombre" : name},
                       {"price", numberOf(field(p, "price"))}};
      if (std::string v = textOf(field(p, "category")); !v.empty()) out["category"] = v;
      if (std::string v = textOf(field(p, "brand")); !v.empty()) out["brand"] = v;
      if (std::string v = textOf(field(p, "image")); !v.empty()) out["photo"] = versionOf(v);
      entry.json = store::toJson(out);
    }
    // Tested for reused entries too, because a new day can hide a product whose document did not
    // change. Hidden products stay in the map so that they need not be parsed again.
    if (shownProduct(entry.stock, entry.expiry, today)) {
      if (list.size() > 1) list.push_back(',');
      list += entry.json;
    }
    products.emplace(std::move(id), std::move(entry));
  }
  list.push_back(']');
  // This has to come before the combos, which look their components up in products_.
  products_ = std::move(products);

  std::string combos = "[";
  for (auto it = docs.lower_bound("promos/"); it != docs.end() && it->first.starts_with("promos/");
       ++it) {
    std::string id = it->first.substr(7);
    if (id.find('/') != std::string::npos) continue;
    const json::object c = objectOf(it->second);
    const json::value* active = field(c, "active");
    const json::value* parts = field(c, "components");
    // Only a real boolean true makes a combo active, and one without components is left out.
    if (!active || !active->is_bool() || !active->get_bool() || !parts || !parts->is_array() ||
        parts->get_array().empty())
      continue;
    bool available = true;
    // What the products cost apart today: a price changed since the combo was
    // made must not show a discount that is not there.
    double apart = 0;
    for (const json::value& part : parts->get_array()) {
      const json::object* pc = part.if_object();
      auto p = pc ? products_.find(textOf(field(*pc, "productId"))) : products_.end();
      // A component that is not an object, or names no known product, ends up here as the end
      // iterator, so the whole combo is dropped. The end test must come first, as the other tests
      // read the entry.
      if (p == products_.end() || !shownProduct(p->second.stock, p->second.expiry, today) ||
          p->second.stock < numberOf(field(*pc, "qty"))) {
        available = false;
        break;
      }
      // A quantity that is missing or below 1 is priced as one unit. Two units at 1500 plus one
      // part without a quantity at 800 give 2 * 1500 + 800 = 3800.
      apart += std::max(1.0, numberOf(field(*pc, "qty"))) * p->second.price;
    }
    if (!available) continue;
    if (combos.size() > 1) combos.push_back(',');
    combos += store::toJson(json::object{{"id", id},
                                         {"list", apart},
                                         {"name", textOf(field(c, "name"))},
                                         {"price", numberOf(field(c, "price"))}});
  }
  combos.push_back(']');

  auto settingsDoc = docs.find(kSettings);
  const json::object s = objectOf(settingsDoc == docs.end() ? nullptr : settingsDoc->second);
  json::object shop{{"deliveryFee", numberIn(field(s, "deliveryFee")).value_or(0)},
                    {"deliveryZone", settingText(s, "deliveryZone", "")},
                    {"shopName", settingText(s, "shopName", "")},
                    {"shopPhone", settingText(s, "shopPhone", "")}};
  if (std::string logo = settingText(s, "logo", ""); !logo.empty()) shop["logo"] = versionOf(logo);

  shop_ = store::toJson(shop);
  // The pieces are already JSON, so they are joined as text, with the three keys in byte order.
  body_ = "{\"combos\":" + combos + ",\"products\":" + list + ",\"shop\":" + shop_ + "}";
  // The tag depends on the body alone. A sale that takes a stock from 5 to 4 causes a rebuild but
  // gives the same tag, so phones that poll still get a 304.
  Sha256Digest d = sha256(body_);
  etag_ = "\"" + hexText(d.data(), 16) + "\"";
  gzipEtag_ = "\"" + hexText(d.data(), 16) + "-gz\"";
  // The packed form belongs to the old body; emptying it makes gzipBodyLocked compress the new one
  // when it is next needed.
  gzipBody_.clear();
  builtSeq_ = seq;
  builtDay_ = today;
  built_ = true;
}

void PublicCatalog::refreshLocked(const store::DB& db) {
  // The number is read before the documents: a change in between only makes
  // the next request build again.
  const std::uint64_t seq = db.seq();
  const std::string today = localDay(clock_());
  // The day counts as well as the store's number, since products expire at midnight without any
  // write.
  if (!built_ || seq != builtSeq_ || today != builtDay_) rebuildLocked(db, seq, today);
}

void PublicCatalog::prepare(const store::DB& db) {
  std::lock_guard lock(mu_);
  refreshLocked(db);
  gzipBodyLocked();
}

Response PublicCatalog::shop(const store::DB& db) {
  std::lock_guard lock(mu_);
  refreshLocked(db);
  Response r;
  r.set("Cache-Control", "no-cache");
  r.set("Content-Type", "application/json; charset=utf-8");
  r.body = shop_;
  return r;
}

Response PublicCatalog::list(const store::DB& db, const Request& req) {
  Response r;
  std::lock_guard lock(mu_);
  refreshLocked(db);
  r.set("Cache-Control", "no-cache");
  r.set("Vary", "Accept-Encoding");
  // A year's catalog is about 100 KB of JSON and a fifth of that packed: the
  // packed body is made once per build and kept, and has an ETag of its own.
  const bool packed = acceptsGzip(req.acceptEncoding) && !gzipBodyLocked().empty();
  const std::string etag = packed ? gzipEtag_ : etag_;
  r.set("ETag", etag);
  if (req.ifNoneMatch == etag) {
    r.status = 304;
    return r;
  }
  r.set("Content-Type", "application/json; charset=utf-8");
  if (packed) r.set("Content-Encoding", "gzip");
  r.body = packed ? gzipBody_ : body_;
  return r;
}

// The caller holds mu_ and has refreshed the body. An empty result is not remembered as a failure,
// so the next call tries again.
const std::string& PublicCatalog::gzipBodyLocked() {
  if (gzipBody_.empty()) gzipBody_ = gzipWhole(body_);
  return gzipBody_;
}

Response PublicCatalog::picture(const store::DB& db, std::string_view id, bool logo,
                                const Request& req) {
  const Response missing = textReply(404, "404 no encontrado");
  std::string image;
  if (logo) {
    image = settingText(objectOf(db.get(kSettings)), "logo", "");
  } else {
    const json::object p = objectOf(db.get(std::string(kProducts) + std::string(id)));
    // The same test as in the list, made on the current document, so the picture of a sold-out or
    // expired product answers 404 even at an address that worked before.
    if (!shownProduct(numberOf(field(p, "stock")), textOf(field(p, "expiry")), localDay(clock_())))
      return missing;
    image = textOf(field(p, "image"));
  }
  if (image.empty()) return missing;
  const std::string version = versionOf(image);
  Response r;
  if (isPictureAddress(image)) {
    r.status = 302;
    r.set("Location", image);
    r.set("Cache-Control", "no-cache");
    return r;
  }
  std::string bytes, type;
  // Decoding comes before the tag is compared, so a stored picture that cannot be decoded gives
  // 404 and never 304.
  if (!decodeImageDataUrl(image, bytes, type)) return missing;
  const std::string etag = "\"" + version + "\"";
  r.set("ETag", etag);
  // The address names the version: while it is current the picture never changes.
  r.set("Cache-Control", queryParam(req.target, "v") == version
                             ? "public, max-age=31536000, immutable"
                             : "no-cache");
  if (req.ifNoneMatch == etag) {
    r.status = 304;
    return r;
  }
  r.set("Content-Type", type);
  // Makes the browser keep to the declared image type instead of guessing one from the bytes.
  r.set("X-Content-Type-Options", "nosniff");
  r.body = std::move(bytes);
  return r;
}

}  // namespace httpserver
