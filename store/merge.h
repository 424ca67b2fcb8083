#pragma once
#include <boost/json/object.hpp>

namespace store {
// The update rule: objects merge recursively at any depth; anything else in
// `add` (arrays, scalars, null) replaces the old value. Keys are never removed.
boost::json::object merge(const boost::json::object& old, const boost::json::object& add);
}  // namespace store
