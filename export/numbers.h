#pragma once
// Numbers between documents and cells: what a field counts as, and how the
// spreadsheet sees it (decimal comma, never an exponent; money to the cent).
#include <boost/json/value.hpp>
#include <string>

namespace exports {

// A JSON number as it is; a text that reads as a decimal number ("12.5",
// "-3") as that number; anything else (other texts, true, null, a missing
// field, objects, lists) as 0.
double num(const boost::json::value& value);
double num(const boost::json::value* value);  // null pointer: a missing field

// Shortest round-trip digits in positional notation with a decimal comma:
// 1234.5 gives "1234,5", 1e21 gives "1" and 21 zeros, 5e-7 "0,0000005".
std::string fnum(double x);

// A money amount as fnum writes it, rounded to cents (halves away from zero,
// as the screens round): sums and differences of amounts with cents carry
// binary noise ("58,629999999999995") that a spreadsheet would show.
std::string fmoney(double x);

}  // namespace exports
