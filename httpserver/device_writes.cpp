/*
 * Puts the approved person's identity on an employee's records, then decides whether the whole
 * write is admitted. admitDeviceWrite lets an administrator through with the body untouched. For
 * anyone else the parsed body is rewritten in place first, and the operations, which point into
 * it, are judged after that, so the role rules see the stamped values. One refused member refuses
 * the entire batch.
 */
#include "httpserver/device_writes.h"

#include <algorithm>

#include "store/json_read.h"

namespace httpserver {
namespace json = boost::json;

namespace {
// The records that carry the writer's stamp (`userId`, `userName`).
constexpr std::string_view kStamped[] = {"accountMoves", "audit",     "cashClosings", "closings",
                                         "customers",    "expenses",  "movements",    "orders",
                                         "purchases",    "sales",     "shifts",       "withdrawals"};

// A missing or non-string member reads as empty, so an operation without a usable "op" is stamped
// as a change, not as a new record.
std::string_view text(const json::object& o, std::string_view key) {
  const json::value* v = o.if_contains(key);
  return v && v->is_string() ? std::string_view(v->get_string()) : std::string_view();
}

void stampMember(json::object& member, const DeviceWriter& w) {
  json::value* data = member.if_contains("data");
  if (!data || !data->is_object()) return;
  json::object& fields = data->get_object();
  const std::string_view op = text(member, "op");
  const std::string_view path = text(member, "path");
  // "sales/ab12" gives "sales"; without a slash, find returns npos and the whole path is kept.
  const std::string_view collection = path.substr(0, path.find('/'));
  if (collection == "staff") {
    if (fields.contains("name")) fields["name"] = w.name;
    return;
  }
  if (std::find(std::begin(kStamped), std::end(kStamped), collection) == std::end(kStamped)) return;
  // A new record is the writer's; a change keeps whom the record names
  // unless it names someone itself.
  const bool whole = op == "set";
  if (whole || fields.contains("userId")) fields["userId"] = w.uid;
  if (whole || fields.contains("userName")) fields["userName"] = w.name;
}

void stampAll(json::value& body, bool batch, const DeviceWriter& w) {
  if (!body.is_object()) return;
  if (!batch) return stampMember(body.get_object(), w);
  json::value* list = body.get_object().if_contains("ops");
  if (!list || !list->is_array()) return;
  for (json::value& member : list->get_array())
    if (member.is_object()) stampMember(member.get_object(), w);
}
}  // namespace

bool admitDeviceWrite(const store::DB& db, const DeviceWriter& writer, json::value& body,
                      bool batch, const std::vector<store::OpIn>& ops) {
  if (writer.role == Role::Administrator) return true;
  stampAll(body, batch, writer);
  const Writer who{writer.role, writer.uid};
  for (const store::OpIn& member : ops) {
    Verdict verdict = mayWrite(who, member);
    // `parsed` must outlive the second mayWrite, since `stored.doc` points at it. With no stored
    // document the rule is still asked again, with `doc` left at its default.
    if (verdict == Verdict::NeedsStored) {
      store::DocPtr doc = db.get(member.path);
      json::value parsed;
      Stored stored;
      if (doc) {
        if (!store::parseJson(doc->bytes, parsed).ok()) return false;
        stored.doc = &parsed;
      }
      verdict = mayWrite(who, member, &stored);
    }
    // A second NeedsStored is a refusal too.
    if (verdict != Verdict::Allowed) return false;
  }
  return true;
}

}  // namespace httpserver
