/*
 * Combines two JSON objects into a new one, leaving both inputs as they were.
 */
#include "store/merge.h"

namespace store {

boost::json::object merge(const boost::json::object& old, const boost::json::object& add) {
  boost::json::object result = old;
  for (const auto& kv : add) {
    auto it = result.find(kv.key());
    if (it != result.end() && it->value().is_object() && kv.value().is_object()) {
      // {"a":{"x":1}} with {"a":{"y":2}} gives {"a":{"x":1,"y":2}}.
      it->value() = merge(it->value().get_object(), kv.value().get_object());
    } else {
      result[kv.key()] = kv.value();
    }
  }
  return result;
}

}  // namespace store
