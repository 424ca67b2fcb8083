/*
 * Removes the records of a range of days, or only counts them, from a JSON request. Control runs
 * in a fixed order: the caller's right, the shape of the body, the backup, the plan, and then the
 * removal together with its change-log entry. Each step can end the request with an error reply,
 * and nothing is deleted before applyRemoval. A preview takes the same path but skips the backup
 * and stops once the plan has its counts.
 */
#include "httpserver/purge_route.h"

#include <boost/json/value.hpp>
#include <random>

#include "common/log.h"
#include "common/time_text.h"
#include "common/zone_rules.h"
#include "httpserver/json_reply.h"
#include "store/canonical_json.h"
#include "store/json_read.h"
#include "store/period_removal.h"

namespace httpserver {
namespace json = boost::json;

namespace {
Response noStore(Response r) {
  r.set("Cache-Control", "no-store");
  return r;
}

// Checks the shape dddd-dd-dd only, not whether the month and day exist. The length is tested
// first, so the fixed positions can be read.
bool isDay(std::string_view s) {
  if (s.size() != 10 || s[4] != '-' || s[7] != '-') return false;
  for (std::size_t i : {0, 1, 2, 3, 5, 6, 8, 9})
    if (s[i] < '0' || s[i] > '9') return false;
  return true;
}

// A text field, or `fallback` when absent or null; false when it is another kind.
bool textField(const json::object& o, std::string_view key, std::string& out) {
  const json::value* v = o.if_contains(key);
  if (!v || v->is_null()) return true;
  if (!v->is_string()) return false;
  out = v->get_string();
  return true;
}

// An absent or null field leaves `out` at the default the caller gave it. A text such as "true" is
// refused, not converted.
bool boolField(const json::object& o, std::string_view key, bool& out) {
  const json::value* v = o.if_contains(key);
  if (!v || v->is_null()) return true;
  if (!v->is_bool()) return false;
  out = v->get_bool();
  return true;
}

// 7 random base-36 characters and the last 4 of the time in milliseconds, as
// the browsers make change-log ids.
std::string randomId(std::int64_t unixMillis) {
  static const char digits[] = "0123456789abcdefghijklmnopqrstuvwxyz";
  // Each thread has its own generator, seeded once, so requests on several threads need no lock
  // here.
  thread_local std::mt19937_64 rng{std::random_device{}()};
  std::string id;
  for (int i = 0; i < 7; ++i) id.push_back(digits[rng() % 36]);
  std::string time;
  // Remainders are put in front, so the digits come out highest first: 46656 is 36 * 36 * 36 and
  // gives "1000". A time of 0 gives no digits, and a text of four digits or fewer is used whole.
  for (auto t = static_cast<std::uint64_t>(unixMillis); t > 0; t /= 36) time.insert(time.begin(), digits[t % 36]);
  return id + (time.size() > 4 ? time.substr(time.size() - 4) : time);
}

// The change-log entry of the removal, stamped with the person the browser names.
json::value logEntry(const json::object& body, const store::RemovalRange& range, const std::string& label,
                     const store::RemovalCounts& c, std::int64_t now) {
  json::object stamp;
  // A missing stamp, or one that is not an object, leaves this empty. Every field then takes its
  // default and the entry is still written.
  if (const json::value* s = body.if_contains("stamp"); s && s->is_object()) stamp = s->get_object();
  auto textOf = [&stamp](const char* key, const char* fallback) -> json::value {
    const json::value* v = stamp.if_contains(key);
    return v && v->is_string() ? *v : json::value(fallback);
  };
  const json::value* shift = stamp.if_contains("shiftId");
  // With the label "marzo" this reads like "marzo: 12 ventas, 3 gastos, 0 compras, 1 retiros".
  std::string detail = (label.empty() ? std::string("período") : label) + ": " + std::to_string(c.sales) +
                       " ventas, " + std::to_string(c.expenses) + " gastos, " + std::to_string(c.purchases) +
                       " compras, " + std::to_string(c.withdrawals) + " retiros";
  if (range.alsoProducts) detail += ", productos e inventario";
  return json::object{{"at", isoUtc(now)},
                      {"userId", textOf("userId", "")},
                      {"userName", textOf("userName", "—")},
                      {"shiftId", shift && shift->is_string() ? *shift : json::value(nullptr)},
                      {"action", "datos_borrados"},
                      {"detail", detail}};
}
}  // namespace

// Every failure before applyRemoval leaves the records as they were. A preview also needs an
// administrator, because that test comes before the body is read.
Response purgeRoute(const RouteDeps& deps, const Request& req, bool administrator) {
  if (!administrator) return errorReply(403, "forbidden", "Solo un administrador puede borrar datos.");
  const Response bad = errorReply(400, "invalid_argument", "Pedido inválido");
  if (req.bodyTooLarge) return bad;
  json::value parsed;
  if (!store::parseJson(req.body, parsed, 8).ok() || !parsed.is_object()) return bad;
  const json::object& body = parsed.get_object();
  store::RemovalRange range;
  std::string label;
  // An alias, so reading the "preview" field sets countOnly in the range that planRemoval
  // receives.
  bool& preview = range.countOnly;
  if (!textField(body, "from", range.from) || !textField(body, "to", range.to) ||
      !boolField(body, "restoreStock", range.restoreStock) ||
      !boolField(body, "alsoProducts", range.alsoProducts) || !textField(body, "label", label) ||
      !boolField(body, "preview", preview))
    return bad;
  // Empty days are let through, as "from" and "to" may both be left out; only a day that was given
  // has to have the right shape.
  for (const std::string* day : {&range.from, &range.to})
    if (!day->empty() && !isDay(*day)) return errorReply(400, "invalid_argument", "Fecha inválida: " + *day);

  std::string backupFile;
  if (!preview) {
    // The backup is made before the plan, and a failure returns at once, so no removal happens
    // without a copy. A server with no backup function fails in the same way. The call also fills
    // in backupFile for the log and the reply.
    Status s = deps.backupNow ? deps.backupNow("borrar-datos", backupFile)
                              : Status::Error("respaldos no disponibles");
    if (!s.ok()) {
      logError("borrar datos: no se pudo hacer la copia:", s);
      return errorReply(500, "disk",
                        "No se pudo guardar la copia de seguridad, así que no se borró nada. Revisá que la "
                        "PC tenga espacio libre.");
    }
  }
  // Days by the rules the page hands the browsers, so the PC removes the days they show.
  store::RemovalPlan plan =
      store::planRemoval(deps.db->view(), range, shopZoneRules(nowUnixMillis() / 1000));
  // The text is made now because the plan is moved away below, and both kinds of reply need it.
  std::string counts = store::countsJson(plan.counts);
  if (preview) return noStore(jsonReply(200, "{\"counts\":" + counts + ",\"ok\":true}\n"));

  // One reading of the clock serves both the entry's time and its id.
  std::int64_t now = nowUnixMillis();
  json::value log = logEntry(body, range, label, plan.counts, now);
  // Has to be read before the plan is moved into applyRemoval.
  const std::size_t removed = plan.deletes.size();
  // A result that tests true is an error. Only the code "disk" counts as the server's failure
  // (500); any other is answered as a bad request (400).
  if (store::OpResult err = store::applyRemoval(*deps.db, std::move(plan), "audit/" + randomId(now), log))
    return errorReply(err->code == "disk" ? 500 : 400, err->code, err->message);
  logLine("datos borrados: " + std::to_string(removed) + " documentos, copia " + backupFile);
  std::string reply = "{\"backup\":";
  // Written through the JSON helper so that characters such as backslashes in the name are
  // escaped.
  store::appendJsonString(reply, backupFile);
  reply += ",\"counts\":" + counts + ",\"ok\":true}\n";
  return noStore(jsonReply(200, std::move(reply)));
}

}  // namespace httpserver
