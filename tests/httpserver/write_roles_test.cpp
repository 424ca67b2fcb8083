// The role table on its own: each kind of change an employee's screens make,
// and those they do not, by collection, kind and field.
#include "httpserver/write_roles.h"

#include <gtest/gtest.h>

#include "store/json_read.h"

namespace {
namespace json = boost::json;
using httpserver::mayWrite;
using httpserver::Role;
using httpserver::Verdict;

constexpr const char* kAbsent = "-";  // no stored document

struct Case {
  const char* op;
  const char* path;
  const char* data;    // JSON, or "" for none
  const char* stored;  // JSON of the stored document, or kAbsent
  bool allowed;
};

json::value parsed(const char* text) {
  json::value v;
  if (*text) {
    EXPECT_TRUE(store::parseJson(text, v).ok()) << text;
  }
  return v;
}

// Asks as the route does: without the stored document, then with it when a rule needs it.
Verdict ask(Role role, const Case& c) {
  json::value data = parsed(c.data);
  store::OpIn member{c.op, c.path, *c.data ? &data : nullptr};
  const httpserver::Writer who{role, "dev-ana1"};
  Verdict v = mayWrite(who, member);
  if (v != Verdict::NeedsStored) return v;
  json::value stored = std::string_view(c.stored) == kAbsent ? json::value() : parsed(c.stored);
  httpserver::Stored s{std::string_view(c.stored) == kAbsent ? nullptr : &stored};
  return mayWrite(who, member, &s);
}

const std::string kSale = R"({"at":"2025-03-14T12:00:00.000Z","total":1500,"userId":"dev-ana1"})";
const std::string kProduct = R"({"name":"Yerba","stock":10,"cost":900,"price":1500,"image":""})";
const std::string kDefaults =
    R"({"blindCount":true,"dailyGoal":0,"deliveryFee":0,"deliveryZone":"",)"
    R"("logo":"","minComboMargin":10,"scaleLabel":"precio","shopName":"Kiosco Ana","shopPhone":""})";

const Case kEmployeeCases[] = {
    // Selling: the sale, its account charge, the stock and the change log.
    {"set", "sales/V-1", kSale.c_str(), kAbsent, true},
    {"set", "accountMoves/V-1", R"({"type":"venta","amount":500})", kAbsent, true},
    {"update", "products/p1", R"({"stock":8,"promoQty":0,"promoEnded":true})", kProduct.c_str(), true},
    {"add", "products/p1", R"({"stock":-2,"promoQty":-2})", kProduct.c_str(), true},
    {"set", "audit/a1", R"({"action":"venta"})", kAbsent, true},
    {"expect", "orders/O-1", R"({"status":"pendiente"})", kAbsent, true},
    // The same sale again (its answer was lost) changes nothing.
    {"set", "sales/V-1", kSale.c_str(), kSale.c_str(), true},
    // Intake and write-off: counts, the lot's expiry, the cost as it is.
    {"update", "products/p1", R"({"stock":22,"cost":900,"expiry":"2026-01-01","promoQty":2})",
     kProduct.c_str(), true},
    {"add", "products/p1", R"({"stock":12})", kProduct.c_str(), true},
    {"set", "movements/m1", R"({"type":"entrada","qty":12})", kAbsent, true},
    {"set", "purchases/m1", R"({"amount":10800,"paid":true})", kAbsent, true},
    // A picture found for a product without one.
    {"update", "products/p1", R"({"image":"https://fotos/1.jpg","imageTried":true})",
     kProduct.c_str(), true},
    {"update", "products/p1", R"({"image":"https://fotos/1.jpg","imageTried":true})",
     R"({"image":"https://fotos/1.jpg","imageTried":true})", true},
    // Money, customers and orders as the screens offer them.
    {"set", "expenses/g1", R"({"amount":500})", kAbsent, true},
    {"set", "withdrawals/w1", R"({"kind":"dinero","amount":500})", kAbsent, true},
    {"set", "customers/c1", R"({"name":"Luis","limit":0})", kAbsent, true},
    {"update", "customers/c1", R"({"name":"Luis","phone":"","limit":5000,"note":"","active":true})",
     R"({"name":"Luis"})", true},
    {"set", "accountMoves/p1", R"({"type":"pago","amount":500})", kAbsent, true},
    {"set", "orders/O-1", R"({"status":"pendiente"})", kAbsent, true},
    {"update", "orders/O-1", R"({"status":"entregado","saleId":"V-1"})", R"({"status":"pendiente"})",
     true},
    {"delete", "orders/O-1", "", R"({"status":"pendiente"})", true},
    {"set", "cashClosings/2025-03-14", R"({"counted":1000})", R"({"counted":900})", true},
    // Their own name and shift.
    {"set", "staff/dev-ana1", R"({"name":"Ana","role":"empleado","lastSeen":"x"})", kAbsent, true},
    {"update", "staff/dev-ana1", R"({"role":"empleado","lastSeen":"x"})", R"({"name":"Ana"})", true},
    {"set", "shifts/s1", R"({"userId":"dev-ana1","start":"x","end":null})", kAbsent, true},
    {"update", "shifts/s1", R"({"end":"x"})", R"({"userId":"dev-ana1"})", true},
    // The shop's name at the first start, while it is blank.
    {"update", "shop/settings", R"({"shopName":"Kiosco Ana"})", R"({"shopName":" "})", true},
    {"set", "shop/settings", kDefaults.c_str(), kAbsent, true},

    // No record that takes money back out of the drawer.
    {"set", "sales/V-2", R"({"total":-5000})", kAbsent, false},
    {"set", "expenses/g2", R"({"amount":"-1"})", kAbsent, false},
    {"set", "accountMoves/p2", R"({"type":"pago","amount":-500})", kAbsent, false},
    // History is not rewritten or erased.
    {"set", "sales/V-1", R"({"total":0})", kSale.c_str(), false},
    {"update", "sales/V-1", R"({"voided":true})", kSale.c_str(), false},
    {"delete", "sales/V-1", "", kSale.c_str(), false},
    {"delete", "accountMoves/V-1", "", R"({"type":"venta"})", false},
    {"set", "audit/a1", R"({"action":"otra"})", R"({"action":"venta"})", false},
    {"delete", "audit/a1", "", R"({"action":"venta"})", false},
    {"update", "expenses/g1", R"({"amount":1})", R"({"amount":500})", false},
    {"delete", "expenses/g1", "", R"({"amount":500})", false},
    {"delete", "withdrawals/w1", "", R"({"amount":500})", false},
    {"delete", "movements/m1", "", R"({"qty":12})", false},
    {"update", "movements/m1", R"({"qty":1})", R"({"qty":12})", false},
    {"update", "purchases/m1", R"({"paid":true})", R"({"paid":false})", false},
    {"delete", "customers/c1", "", R"({"name":"Luis"})", false},
    {"update", "customers/c1", R"({"createdAt":"x"})", R"({"name":"Luis"})", false},
    // The catalog: prices, costs, products and combos are the administrators'.
    {"set", "products/p9", R"({"name":"Nuevo"})", kAbsent, false},
    {"delete", "products/p1", "", kProduct.c_str(), false},
    {"update", "products/p1", R"({"price":1})", kProduct.c_str(), false},
    {"update", "products/p1", R"({"stock":22,"cost":1})", kProduct.c_str(), false},
    {"add", "products/p1", R"({"price":-100})", kProduct.c_str(), false},
    {"update", "products/p1", R"({"image":"https://otra.jpg"})",
     R"({"name":"Yerba","image":"https://fotos/1.jpg"})", false},
    {"update", "products/p1", R"({"image":"","imageTried":true})", R"({"imageTried":true})", false},
    {"set", "promos/x", R"({"price":1})", kAbsent, false},
    {"set", "closings/2025-03", R"({"net":1})", kAbsent, false},
    {"set", "config/admins", R"({"ids":["dev-ana1"]})", kAbsent, false},
    // Settings, other people's records, roles.
    {"update", "shop/settings", R"({"deliveryFee":500})", R"({"shopName":""})", false},
    {"update", "shop/settings", R"({"shopName":"Otro"})", R"({"shopName":"Kiosco Ana"})", false},
    {"set", "shop/settings", kDefaults.c_str(), R"({"shopName":""})", false},
    {"set", "shop/settings", R"({"shopName":"X","deliveryFee":500})", kAbsent, false},
    {"update", "shifts/s2", R"({"end":"x"})", R"({"userId":"dev-otro"})", false},
    {"update", "shifts/s1", R"({"start":"x"})", R"({"userId":"dev-ana1"})", false},
    {"set", "staff/dev-ana1", R"({"name":"Ana","role":"admin"})", kAbsent, false},
    {"update", "staff/dev-ana1", R"({"role":"admin"})", R"({"name":"Ana"})", false},
    {"update", "staff/dev-otro", R"({"lastSeen":"x"})", R"({"name":"Otro"})", false},
    {"set", "desconocida/x", R"({"a":1})", kAbsent, false},
    {"batch", "sales/V-1", "", kAbsent, false},
};

TEST(WriteRoles, AnEmployeeWritesWhatTheScreensOffer) {
  for (const Case& c : kEmployeeCases) {
    EXPECT_EQ(ask(Role::Employee, c), c.allowed ? Verdict::Allowed : Verdict::Refused)
        << c.op << " " << c.path << " " << c.data << " over " << c.stored;
  }
}

TEST(WriteRoles, AnAdministratorWritesEverything) {
  for (const Case& c : kEmployeeCases) {
    if (std::string_view(c.path) == "config/admins") continue;  // the PC's alone, in the route
    EXPECT_EQ(ask(Role::Administrator, c), Verdict::Allowed) << c.op << " " << c.path;
  }
}

TEST(WriteRoles, ASalesStockNeedsNoLookup) {
  // The counter's stock change is checked from the member alone.
  json::value data = parsed(R"({"stock":8,"promoQty":0,"promoEnded":true})");
  const httpserver::Writer who{Role::Employee, "dev-ana1"};
  EXPECT_EQ(mayWrite(who, store::OpIn{"update", "products/p1", &data}), Verdict::Allowed);
  EXPECT_EQ(mayWrite(who, store::OpIn{"add", "products/p1", &data}), Verdict::Refused);
  EXPECT_EQ(mayWrite(who, store::OpIn{"set", "sales/V-1", &data}), Verdict::NeedsStored);
}
}  // namespace
