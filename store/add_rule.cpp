/*
 * Checks an add request and applies it to a copy of the document. addAmounts reads each amount as
 * a number without checking its type, so validAmounts has to pass first.
 */
#include "store/add_rule.h"

#include <cmath>

namespace store {
namespace json = boost::json;

bool validAmounts(const json::value* data) {
  if (!data || !data->is_object() || data->get_object().empty()) return false;
  for (const auto& kv : data->get_object()) {
    if (!kv.value().is_number()) return false;
    if (!std::isfinite(kv.value().to_number<double>())) return false;
  }
  return true;
}

std::optional<double> addedValue(double current, double amount) {
  // For example, 0.1 + 0.2 gives 0.30000000000000004, which rounds to 0.3, and 2 + -5 gives 0.
  double sum = current + amount;
  if (!std::isfinite(sum)) return std::nullopt;
  // Beyond this every number is whole in thousandths already, and the
  // product below could overflow.
  if (std::fabs(sum) < 1e15) sum = std::round(sum * 1000) / 1000;
  if (!(sum > 0)) return 0.0;  // also turns -0 into 0
  return sum;
}

std::optional<Added> addAmounts(const json::object& current, const json::object& amounts) {
  Added out;
  out.doc = current;
  for (const auto& kv : amounts) {
    double now = 0;
    if (const json::value* v = current.if_contains(kv.key()); v && v->is_number()) now = v->to_number<double>();
    std::optional<double> next = addedValue(now, kv.value().to_number<double>());
    // One overflowing field drops the whole result, so no partly added document comes out.
    if (!next) return std::nullopt;
    out.doc[kv.key()] = *next;
    out.changed[kv.key()] = *next;
  }
  return out;
}

}  // namespace store
