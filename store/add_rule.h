#pragma once
// Counts changed by amounts ("add"): stock and promotion units are changed
// on the server, under the store's lock, so two devices selling the same
// product at once both count, instead of each writing back what it read.
#include <boost/json/object.hpp>
#include <boost/json/value.hpp>
#include <optional>

namespace store {

// The amounts an add may carry: a non-empty object whose every value is a
// finite number.
bool validAmounts(const boost::json::value* data);

// One field: the current value plus the amount, rounded to thousandths
// (quantities sold by weight keep three decimals, never binary noise) and
// never below 0 (stock and promotion units never go negative). Nothing when
// the sum does not fit in a number.
std::optional<double> addedValue(double current, double amount);

struct Added {
  boost::json::object doc;      // the whole document afterwards
  boost::json::object changed;  // the fields the add wrote, with their new values
};
// The document after adding `amounts` to its fields; a missing or non-numeric
// field reads as 0. Nothing when a result does not fit in a number.
std::optional<Added> addAmounts(const boost::json::object& current, const boost::json::object& amounts);

}  // namespace store
