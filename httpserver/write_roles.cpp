#include "httpserver/write_roles.h"

#include <algorithm>
#include <cstdlib>
#include <span>

#include "store/json_read.h"

namespace httpserver {
namespace json = boost::json;

namespace {
enum Kind : unsigned {
  kCreate = 1,   // a set where no document is
  kReplace = 2,  // a set over a stored document
  kUpdate = 4,
  kAdd = 8,
  kDelete = 16,
};

// Rules beyond the collection and the kind of change.
enum class Extra {
  None,
  Product,   // counts; the cost only as it is; a picture only where there is none
  OwnShift,  // only the writer's own shift is closed
  OwnStaff,  // only the writer's own staff record, always as an employee
  ShopName,  // the shop's name, only while it is blank
  Amounts,   // money in a new record is never below 0 (no sale that takes cash back out)
};

struct Rule {
  std::string_view target;  // a collection, or the whole path of a single document
  unsigned kinds;
  std::span<const std::string_view> fields = {};  // those an update or add may name; empty: any
  Extra extra = Extra::None;
};

constexpr std::string_view kCustomerFields[] = {"active", "limit", "name", "note", "phone"};
// A sale lowers the counts (and marks a promotion that runs on its units);
// an intake raises them and names the lot's expiry, with the cost as it was;
// the counter stores a picture found for a product shown without one.
constexpr std::string_view kProductFields[] = {"cost",     "expiry",  "image", "imageTried", "promoEnded",
                                               "promoOn", "promoQty", "stock"};
constexpr std::string_view kProductCounts[] = {"promoQty", "stock"};
constexpr std::string_view kShiftFields[] = {"end"};
constexpr std::string_view kStaffFields[] = {"lastSeen", "name", "role"};
constexpr std::string_view kShopFields[] = {"shopName"};

// What an employee's screens write. Records an employee makes are new
// documents (a set over a stored sale, movement or change-log entry would
// rewrite history) except the day's cash closing, which closing again
// replaces; corrections and deletions are the administrators'.
constexpr Rule kEmployeeRules[] = {
    {"accountMoves", kCreate, {}, Extra::Amounts},  // a credit sale's charge, a customer's payment
    {"audit", kCreate},
    {"cashClosings", kCreate | kReplace},
    {"customers", kCreate | kUpdate, kCustomerFields},
    {"expenses", kCreate, {}, Extra::Amounts},
    {"movements", kCreate},
    {"orders", kCreate | kUpdate | kDelete},
    {"products", kUpdate | kAdd, kProductFields, Extra::Product},
    {"purchases", kCreate, {}, Extra::Amounts},
    {"sales", kCreate, {}, Extra::Amounts},
    {"shifts", kCreate | kUpdate, kShiftFields, Extra::OwnShift},
    {"shop/settings", kCreate | kUpdate, kShopFields, Extra::ShopName},
    {"staff", kCreate | kReplace | kUpdate, kStaffFields, Extra::OwnStaff},
    {"withdrawals", kCreate, {}, Extra::Amounts},
};

// The settings a first start writes with the shop's name when there are none.
constexpr std::string_view kShopDefaults =
    R"({"blindCount":true,"dailyGoal":0,"deliveryFee":0,"deliveryZone":"",)"
    R"("logo":"","minComboMargin":10,"scaleLabel":"precio","shopName":"","shopPhone":""})";

const Rule* ruleFor(std::string_view path) {
  std::string_view collection = path.substr(0, path.find('/'));
  for (const Rule& r : kEmployeeRules)
    if (r.target == path || r.target == collection) return &r;
  return nullptr;
}

unsigned kindOf(std::string_view op) {
  if (op == "update") return kUpdate;
  if (op == "add") return kAdd;
  if (op == "delete") return kDelete;
  return 0;
}

bool onlyFields(const json::object& data, std::span<const std::string_view> allowed) {
  return std::all_of(data.begin(), data.end(), [&](const json::key_value_pair& kv) {
    return std::find(allowed.begin(), allowed.end(), kv.key()) != allowed.end();
  });
}

const json::value* field(const json::value* doc, std::string_view key) {
  return doc && doc->is_object() ? doc->get_object().if_contains(key) : nullptr;
}

// A stored amount as the screens read it: anything not numeric counts as 0.
double amountOf(const json::value* v) {
  if (!v) return 0;
  if (v->is_number()) return v->to_number<double>();
  if (v->is_string()) {
    std::string text(v->get_string());
    char* end = nullptr;
    double d = std::strtod(text.c_str(), &end);
    return end && end != text.c_str() && *end == '\0' ? d : 0;
  }
  return 0;
}

bool blankText(const json::value* v) {
  if (!v || v->is_null()) return true;
  if (!v->is_string()) return false;
  std::string_view s = v->get_string();
  return s.find_first_not_of(" \t\r\n") == std::string_view::npos;
}

bool sameValue(const json::value& a, const json::value& b) {
  if (a.is_number() && b.is_number()) return a.to_number<double>() == b.to_number<double>();
  return a == b;
}

const json::object& shopDefaults() {
  static const json::object defaults = [] {
    json::value v;
    (void)store::parseJson(kShopDefaults, v);
    return v.get_object();
  }();
  return defaults;
}

Verdict productRule(const store::OpIn& m, const json::object& data, const Stored* stored) {
  if (m.op == "add") return onlyFields(data, kProductCounts) ? Verdict::Allowed : Verdict::Refused;
  const bool cost = data.contains("cost");
  const bool picture = data.contains("image") || data.contains("imageTried");
  if (!cost && !picture) return Verdict::Allowed;
  if (!stored) return Verdict::NeedsStored;
  if (cost) {
    const json::value& given = data.at("cost");
    if (!given.is_number() || given.to_number<double>() != amountOf(field(stored->doc, "cost")))
      return Verdict::Refused;
  }
  if (picture) {
    // Another counter may have stored the same finding a moment before.
    const json::value* image = field(stored->doc, "image");
    const json::value* given = data.if_contains("image");
    const bool same = image && given && *image == *given;
    const json::value* tried = field(stored->doc, "imageTried");
    const bool none = blankText(image) && !(tried && tried->is_bool() && tried->get_bool());
    if (!none && !same) return Verdict::Refused;
  }
  return Verdict::Allowed;
}

Verdict extraRule(const Rule& rule, const Writer& who, const store::OpIn& m,
                  const json::object& data, const Stored* stored) {
  switch (rule.extra) {
    case Extra::None:
      return Verdict::Allowed;
    case Extra::Product:
      return productRule(m, data, stored);
    case Extra::Amounts:
      for (std::string_view key : {"amount", "total"}) {
        const json::value* v = data.if_contains(key);
        if (v && !(v->is_number() && v->to_number<double>() >= 0)) return Verdict::Refused;
      }
      return Verdict::Allowed;
    case Extra::OwnShift: {
      if (m.op == "set") return Verdict::Allowed;  // a new shift, stamped with the writer
      if (!stored) return Verdict::NeedsStored;
      const json::value* uid = field(stored->doc, "userId");
      return uid && uid->is_string() && uid->get_string() == who.uid ? Verdict::Allowed
                                                                     : Verdict::Refused;
    }
    case Extra::OwnStaff: {
      std::string_view id = m.path.substr(m.path.find('/') + 1);
      if (who.uid.empty() || id != who.uid || !onlyFields(data, kStaffFields))
        return Verdict::Refused;
      const json::value* role = data.if_contains("role");
      return !role || (role->is_string() && role->get_string() == "empleado") ? Verdict::Allowed
                                                                              : Verdict::Refused;
    }
    case Extra::ShopName: {
      const json::value* name = data.if_contains("shopName");
      if (name && !name->is_string()) return Verdict::Refused;
      if (!stored) return Verdict::NeedsStored;
      if (m.op == "set") {
        // No settings yet: the defaults with the name.
        const json::object& defaults = shopDefaults();
        for (const auto& [key, value] : data) {
          const json::value* wanted = defaults.if_contains(key);
          if (!wanted || (key != "shopName" && !sameValue(*wanted, value))) return Verdict::Refused;
        }
        return Verdict::Allowed;
      }
      return blankText(field(stored->doc, "shopName")) ? Verdict::Allowed : Verdict::Refused;
    }
  }
  return Verdict::Refused;
}
}  // namespace

Verdict mayWrite(const Writer& who, const store::OpIn& member, const Stored* stored) {
  if (who.role == Role::Administrator || member.op == "expect") return Verdict::Allowed;
  const Rule* rule = ruleFor(member.path);
  if (!rule) return Verdict::Refused;
  const bool set = member.op == "set";
  if (set) {
    const unsigned sets = rule->kinds & (kCreate | kReplace);
    if (sets == 0) return Verdict::Refused;
    if (sets != (kCreate | kReplace)) {
      if (!stored) return Verdict::NeedsStored;
      const bool exists = stored->doc != nullptr;
      // The same document again (a resend whose answer was lost) changes nothing.
      if (exists && member.data && *stored->doc == *member.data) return Verdict::Allowed;
      if (!(rule->kinds & (exists ? kReplace : kCreate))) return Verdict::Refused;
    }
  } else {
    const unsigned kind = kindOf(member.op);
    if (kind == 0 || !(rule->kinds & kind)) return Verdict::Refused;
    if (kind == kDelete) return Verdict::Allowed;
  }
  const bool limited = !set && !rule->fields.empty();
  if (!limited && rule->extra == Extra::None) return Verdict::Allowed;
  if (!member.data || !member.data->is_object()) return Verdict::Refused;
  const json::object& data = member.data->get_object();
  if (limited && !onlyFields(data, rule->fields)) return Verdict::Refused;
  return extraRule(*rule, who, member, data, stored);
}

}  // namespace httpserver
