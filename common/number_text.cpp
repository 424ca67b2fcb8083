/*
 * Writes a double by taking its shortest digits and exponent from std::to_chars and placing the
 * point by hand; jsNumber leaves mid-range values to plainDecimal and adds an exponent to very
 * small or large ones.
 */
#include "common/number_text.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

namespace {
// The shortest round-trip digits of |d| and the decimal exponent of the first
// one: 1500 gives ("15", 3), 0.05 gives ("5", -2).
struct Digits {
  std::string digits;
  int exponent = 0;
};

Digits shortestDigits(double d) {
  char buf[64];
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, std::fabs(d), std::chars_format::scientific);
  std::string text(buf, end);
  size_t e = text.find('e');
  Digits out;
  for (size_t i = 0; i < e; ++i)
    if (text[i] != '.') out.digits.push_back(text[i]);
  // atoi takes the sign and leading zero that to_chars writes: "e-02" gives -2.
  out.exponent = std::atoi(text.c_str() + e + 1);
  return out;
}
}  // namespace

std::string plainDecimal(double d) {
  // NaN and the infinities become "0"; negative zero keeps its sign as "-0".
  if (!std::isfinite(d)) return "0";
  std::string out = std::signbit(d) ? "-" : "";
  if (d == 0) return out + "0";
  Digits s = shortestDigits(d);
  // 1500 has digits "15" and point 4, so two zeros follow; 12.5 has "125" and point 2; 0.05 has
  // point -1, so one zero goes before the 5.
  int point = s.exponent + 1;  // digits before the decimal point
  int n = static_cast<int>(s.digits.size());
  if (point <= 0) {
    out += "0." + std::string(static_cast<size_t>(-point), '0') + s.digits;
  } else if (point >= n) {
    out += s.digits + std::string(static_cast<size_t>(point - n), '0');
  } else {
    out += s.digits.substr(0, static_cast<size_t>(point)) + "." + s.digits.substr(static_cast<size_t>(point));
  }
  return out;
}

std::string jsNumber(double d) {
  double a = std::fabs(d);
  if (a == 0 || (a >= 1e-6 && a < 1e21)) return plainDecimal(d);
  Digits s = shortestDigits(d);
  std::string out = std::signbit(d) ? "-" : "";
  out += s.digits.substr(0, 1);
  if (s.digits.size() > 1) out += "." + s.digits.substr(1);
  out += s.exponent < 0 ? "e-" : "e+";
  out += std::to_string(std::abs(s.exponent));
  return out;
}
