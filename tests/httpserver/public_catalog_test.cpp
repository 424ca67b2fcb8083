// The public catalog's contents: only the shown products' public fields, the
// available combos and the shop's details; pictures by product; ETags.
#include "httpserver/public_catalog.h"

#include <gtest/gtest.h>

#include <boost/json.hpp>

#include "../support/gunzip.h"
#include "../support/response_header.h"
#include "../support/temp_dir.h"
#include "httpserver/sha256.h"
#include "store/json_read.h"

namespace {
namespace json = boost::json;
using httpserver::PublicCatalog;
using httpserver::Request;
using httpserver::Response;

// A JPEG's first bytes are enough to tell the decoding.
const std::string kJpegBase64 = "/9j/4AAQSkZJRgABAQ==";
// The length is given because the bytes contain zeros: built from the literal alone, the string
// would end before the first one and hold 4 bytes instead of 13.
const std::string kJpegBytes("\xff\xd8\xff\xe0\x00\x10JFIF\x00\x01\x01", 13);
const std::string kJpeg = "data:image/jpeg;base64," + kJpegBase64;
const std::string kPan = "https://fotos.example/pan.jpg";

// The version the catalog gives a picture.
std::string versionOf(const std::string& image) {
  // The hash covers the image text as stored, whether data URL or link, not the decoded bytes. Its
  // first 8 bytes make the version.
  auto d = httpserver::sha256(image);
  return httpserver::hexText(d.data(), 8);
}

// Each test gets its own store in a temporary folder and a catalog with a clock it can move.
// Documents go in through set and answers come out through get, which calls the catalog directly
// and skips the routing.
class PublicCatalogTest : public ::testing::Test {
 protected:
  PublicCatalogTest() {
    std::filesystem::create_directories(dir.path() / "diario");
    db = std::make_unique<store::DB>(dir.str(), nullptr);
  }
  void set(const std::string& path, const std::string& doc) {
    json::value v;
    ASSERT_TRUE(store::parseJson(doc, v).ok()) << doc;
    // An empty result from apply means that the write was accepted; a value is an error.
    ASSERT_FALSE(db->apply("set", path, &v).has_value());
  }
  Response get(const std::string& target, const std::string& ifNoneMatch = "",
               const std::string& acceptEncoding = "") {
    Request req;
    req.method = "GET";
    req.target = "/api/catalog" + target;
    req.ifNoneMatch = ifNoneMatch;
    req.acceptEncoding = acceptEncoding;
    // The handler takes the path after /api/catalog without its query, while req.target keeps the
    // whole of it. For "/photo/p1?v=ab" rest is "/photo/p1"; with no question mark, find gives
    // npos and substr keeps everything.
    std::string rest = target.substr(0, target.find('?'));
    return catalog.handle(*db, rest, req);
  }

  // Declared before db so that it is destroyed after it: the folder outlives the store that is
  // open in it.
  TempDir dir;
  std::unique_ptr<store::DB> db;
  std::int64_t now = 1741194429000;  // 2025-03-05 in the shop's day
  // The lambda reads the member at each call, so a test moves the catalog's day just by changing
  // now.
  PublicCatalog catalog{[this] { return now; }};
};

TEST_F(PublicCatalogTest, CarriesOnlyWhatThePublicViewShows) {
  set("products/p1",
      R"({"name":"Yerba","price":1500,"cost":900,"stock":3,"minStock":5,"barcode":"779",
      "category":"Almacén","brand":"Playadito","expiry":"","image":"data:image/jpeg;base64,)" +
          kJpegBase64 + R"(",
      "regularPrice":1700,"promoQty":2})");
  set("products/p2", R"({"name":"","price":"800","stock":"2","expiry":"2025-03-05"})");
  set("products/p3", R"({"name":"Leche","price":900,"stock":0})");
  set("products/p4", R"({"name":"Queso","price":900,"stock":4,"expiry":"2025-03-04"})");
  set("products/p5",
      R"({"name":"Pan","price":"caro","stock":1,"image":"https://fotos.example/pan.jpg"})");
  set("promos/c1",
      R"({"name":"Yerba + Pan","list":2300,"price":2000,"cost":1200,"validUntil":"2025-03-20",
      "active":true,"components":[{"productId":"p1","qty":1},{"productId":"p5","qty":1}],"createdAt":"x"})");
  set("promos/c2",
      R"({"name":"Pausado","list":1,"price":1,"active":false,"components":[{"productId":"p1","qty":1}]})");
  set("promos/c3",
      R"({"name":"Sin stock","list":1,"price":1,"active":true,"components":[{"productId":"p1","qty":4}]})");
  set("promos/c4",
      R"({"name":"Vencido","list":1,"price":1,"active":true,"components":[{"productId":"p4","qty":1}]})");
  set("shop/settings", R"({"shopName":"Kiosco Sol","shopPhone":"543757123456","deliveryFee":2500,
      "logo":"data:image/jpeg;base64,)" +
                           kJpegBase64 + R"(","dailyGoal":90000,"blindCount":false})");
  set("sales/V-1", R"({"total":1500,"cost":900})");
  set("customers/c1", R"({"name":"Juan","phone":"11"})");
  set("staff/owner-pc", R"({"name":"Marta"})");
  set("config/admins", R"({"ids":["dev-1"]})");

  // Of the products, p3 is out of stock and p4 expired the day before, while p2, which expires
  // today, still shows. An empty name becomes "Sin nombre", the text price "800" becomes a number
  // and "caro" becomes 0. Of the combos only c1 remains: c2 is paused, c3 needs 4 of p1 with 3 in
  // stock, and c4 contains the expired p4. The list price of c1 is 1500, the components' 1500 + 0,
  // not the stored 2300.
  Response r = get("");
  ASSERT_EQ(r.status, 200);
  EXPECT_EQ(header(r, "Content-Type"), "application/json; charset=utf-8");
  EXPECT_EQ(header(r, "Cache-Control"), "no-cache");
  EXPECT_EQ(
      r.body,
      R"({"combos":[{"id":"c1","list":1500,"name":"Yerba + Pan","price":2000}],)"
      R"("products":[{"brand":"Playadito","category":"Almacén","id":"p1","name":"Yerba","photo":")" +
          versionOf(kJpeg) + R"(","price":1500},{"id":"p2","name":"Sin nombre","price":800},)" +
          R"({"id":"p5","name":"Pan","photo":")" + versionOf(kPan) + R"(","price":0}],)" +
          R"("shop":{"deliveryFee":2500,"deliveryZone":"","logo":")" +
          versionOf(kJpeg) + R"(","shopName":"Kiosco Sol","shopPhone":"543757123456"}})");
  // Field names and values are both searched for, so a private value that leaks under another key
  // is caught too: 90000 is the daily goal and 1700 the regular price.
  for (const char* secret :
       {"cost", "stock", "barcode", "expiry", "Juan", "Marta", "dev-1", "90000", "1700"})
    EXPECT_EQ(r.body.find(secret), std::string::npos) << secret;
  // The marker is 8 characters long, so the text starts 8 after it. The length takes off one more
  // for the brace that closes the whole catalog, which leaves just the shop object.
  EXPECT_EQ(get("/shop").body, r.body.substr(r.body.find(",\"shop\":") + 8,
                                             r.body.size() - r.body.find(",\"shop\":") - 9));

  // Unchanged: 304 with the same ETag; a change of a product: a new one.
  const std::string etag = header(r, "ETag");
  EXPECT_EQ(get("", etag).status, 304);
  set("sales/V-2", R"({"total":1})");  // not the catalog's business
  EXPECT_EQ(get("", etag).status, 304);
  set("products/p3", R"({"name":"Leche","price":900,"stock":5})");
  Response changed = get("", etag);
  EXPECT_EQ(changed.status, 200);
  // Leche was hidden with stock 0; the write to 5 brings it into the list, so the old ETag no
  // longer matches.
  EXPECT_NE(changed.body.find("Leche"), std::string::npos);
  // The next day the product expiring today is gone.
  now += 24 * 60 * 60 * 1000;
  // Nothing was written to the store here, only the clock moved to 6 March. A list kept from the
  // day before must therefore expire with the date and not only with a change of the data.
  EXPECT_EQ(get("").body.find("\"p2\""), std::string::npos);
}

TEST_F(PublicCatalogTest, TravelsInGzipToABrowserThatAcceptsIt) {
  // Three hundred nearly equal products give a long, repetitive list, which the size check below
  // needs: a short one might not shrink to a fifth.
  for (int i = 0; i < 300; ++i)
    set("products/p" + std::to_string(i),
        R"({"name":"Producto )" + std::to_string(i) + R"(","price":1500,"stock":3,"category":"Almacén"})");
  const Response plain = get("");
  const Response packed = get("", "", "gzip, deflate, br");
  ASSERT_EQ(packed.status, 200);
  EXPECT_EQ(header(plain, "Content-Encoding"), "<none>");
  EXPECT_EQ(header(packed, "Content-Encoding"), "gzip");
  // Vary tells caches between server and browser to keep the two forms apart; without it one could
  // hand gzip to a client that did not ask for it.
  EXPECT_EQ(header(packed, "Vary"), "Accept-Encoding");
  EXPECT_EQ(header(packed, "Content-Type"), "application/json; charset=utf-8");
  EXPECT_EQ(gunzip(packed.body), plain.body);
  EXPECT_LT(packed.body.size(), plain.body.size() / 5);
  // Each form has its own ETag, and each revalidates to 304.
  const std::string etag = header(packed, "ETag");
  EXPECT_NE(etag, header(plain, "ETag"));
  EXPECT_EQ(get("", etag, "gzip").status, 304);
  EXPECT_EQ(get("", header(plain, "ETag")).status, 304);
  // The gzip form's tag sent without Accept-Encoding asks about the plain form, so it does not
  // match and the full plain body comes back.
  EXPECT_EQ(get("", etag).status, 200);
  // A change packs the new list.
  set("products/p7", R"({"name":"Yerba nueva","price":1,"stock":1})");
  const Response again = get("", etag, "gzip");
  EXPECT_EQ(again.status, 200);
  EXPECT_EQ(gunzip(again.body), get("").body);
  EXPECT_NE(gunzip(again.body).find("Yerba nueva"), std::string::npos);
}

// Prepared at start, before any phone asks: the same answers, ETags
// included, as a catalog that builds on the first request, and a change
// after it is seen.
TEST_F(PublicCatalogTest, PreparedAheadAnswersAsBuiltOnDemand) {
  for (int i = 0; i < 40; ++i)
    set("products/p" + std::to_string(i),
        R"({"name":"Producto )" + std::to_string(i) + R"(","price":1500,"stock":3,"brand":"Sol"})");
  set("shop/settings", R"({"shopName":"Kiosco Sol","deliveryFee":2500})");
  // Runs before the first get, so the answers below come from the prepared catalog, while onDemand
  // builds its own from the same store and clock.
  catalog.prepare(*db);
  PublicCatalog onDemand{[this] { return now; }};
  auto fromScratch = [&](const std::string& acceptEncoding) {
    Request req;
    req.method = "GET";
    req.target = "/api/catalog";
    req.acceptEncoding = acceptEncoding;
    return onDemand.handle(*db, "", req);
  };
  for (const char* encoding : {"", "gzip"}) {
    // The plain form and the gzip form are compared separately, since each has its own body and
    // ETag.
    const Response prepared = get("", "", encoding), built = fromScratch(encoding);
    EXPECT_EQ(prepared.status, 200) << encoding;
    EXPECT_EQ(prepared.body, built.body) << encoding;
    EXPECT_EQ(header(prepared, "ETag"), header(built, "ETag")) << encoding;
    EXPECT_EQ(header(prepared, "Content-Encoding"), header(built, "Content-Encoding")) << encoding;
  }
  const std::string etag = header(get(""), "ETag");
  set("products/p3", R"({"name":"Producto 3","price":1500,"stock":0})");
  // The old ETag is sent on purpose: a prepared list that missed the write would answer 304 here.
  const Response after = get("", etag);
  EXPECT_EQ(after.status, 200);
  EXPECT_EQ(after.body, fromScratch("").body);
  // The quotes matter: p30 to p39 are still in the list and would match a bare p3.
  EXPECT_EQ(after.body.find("\"p3\""), std::string::npos);
}

TEST_F(PublicCatalogTest, PicturesOfShownProductsOnly) {
  set("products/p1",
      R"({"name":"Yerba","stock":3,"image":"data:image/jpeg;base64,)" + kJpegBase64 + R"("})");
  set("products/p2", R"({"name":"Pan","stock":1,"image":"https://fotos.example/pan.jpg"})");
  set("products/p3",
      R"({"name":"Leche","stock":0,"image":"data:image/jpeg;base64,)" + kJpegBase64 + R"("})");
  set("products/p4", R"({"name":"Raro","stock":1,"image":"data:text/html;base64,PHNjcmlwdD4="})");
  set("products/p5", R"j({"name":"Roto","stock":1,"image":"javascript:alert(1)"})j");
  set("shop/settings", R"({"logo":"data:image/png;base64,iVBORw0KGgo="})");

  const std::string version = versionOf(kJpeg);
  // The version in the address is what allows the year of caching (31536000 seconds is 365 days):
  // a changed picture gets another version and so another address, and the old copy is never asked
  // for again.
  Response pic = get("/photo/p1?v=" + version);
  ASSERT_EQ(pic.status, 200);
  EXPECT_EQ(pic.body, kJpegBytes);
  EXPECT_EQ(header(pic, "Content-Type"), "image/jpeg");
  EXPECT_EQ(header(pic, "Cache-Control"), "public, max-age=31536000, immutable");
  EXPECT_EQ(header(pic, "ETag"), "\"" + version + "\"");
  EXPECT_EQ(header(get("/photo/p1"), "Cache-Control"),
            "no-cache");  // no version: asked again each time
  EXPECT_EQ(get("/photo/p1", "\"" + version + "\"").status, 304);

  Response away = get("/photo/p2");
  // A picture stored as a link is not fetched by the server; the browser is sent to it.
  EXPECT_EQ(away.status, 302);
  EXPECT_EQ(header(away, "Location"), "https://fotos.example/pan.jpg");
  // In order: a product out of stock although its picture is valid, a data URL that is not a
  // picture, a script address, an unknown id, an empty id, an id with a slash and an unknown path.
  // All give the same 404, so the reply does not tell a hidden product from one that does not
  // exist.
  for (const char* hidden :
       {"/photo/p3", "/photo/p4", "/photo/p5", "/photo/nada", "/photo/", "/photo/a/b", "/otra"})
    EXPECT_EQ(get(hidden).status, 404) << hidden;

  // The logo has its own path and comes from shop/settings, so it does not depend on any product
  // being shown.
  Response logo = get("/logo");
  EXPECT_EQ(logo.status, 200);
  EXPECT_EQ(header(logo, "Content-Type"), "image/png");
  EXPECT_EQ(logo.body, std::string("\x89PNG\r\n\x1a\n", 8));
}

TEST(ImageDataUrl, DecodesOnlyBase64Pictures) {
  std::string bytes, type;
  EXPECT_TRUE(httpserver::decodeImageDataUrl("data:image/gif;base64,R0lGODlh", bytes, type));
  EXPECT_EQ(bytes, "GIF89a");
  EXPECT_EQ(type, "image/gif");
  // In order: no base64 marker, SVG, which is refused even when encoded, a character outside the
  // base64 alphabet, an empty picture, a missing "data:" and a missing type.
  for (const char* bad :
       {"data:image/jpeg,abc", "data:image/svg+xml;base64,PHN2Zz4=", "data:image/jpeg;base64,a*b",
        "data:image/jpeg;base64,", "image/jpeg;base64,abcd", "data:;base64,abcd"})
    EXPECT_FALSE(httpserver::decodeImageDataUrl(bad, bytes, type)) << bad;
}
}  // namespace
