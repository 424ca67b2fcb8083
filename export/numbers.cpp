#include "export/numbers.h"

#include <charconv>
#include <cmath>
#include <string_view>

#include "common/number_text.h"

namespace exports {
namespace {
bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Optional sign, digits with at most one decimal point, optional exponent;
// nothing before or after. Values beyond the 64-bit range do not read.
bool readDecimal(std::string_view s, double& out) {
  std::size_t i = 0, n = s.size();
  if (i < n && (s[i] == '+' || s[i] == '-')) ++i;
  std::size_t digits = 0;
  for (; i < n && isDigit(s[i]); ++i) ++digits;
  if (i < n && s[i] == '.')
    for (++i; i < n && isDigit(s[i]); ++i) ++digits;
  if (digits == 0) return false;
  if (i < n && (s[i] == 'e' || s[i] == 'E')) {
    ++i;
    if (i < n && (s[i] == '+' || s[i] == '-')) ++i;
    std::size_t expDigits = 0;
    for (; i < n && isDigit(s[i]); ++i) ++expDigits;
    if (expDigits == 0) return false;
  }
  if (i != n) return false;
  std::string_view body = s.front() == '+' ? s.substr(1) : s;  // from_chars takes no '+'
  auto [end, ec] = std::from_chars(body.data(), body.data() + body.size(), out);
  return ec == std::errc() && end == body.data() + body.size() && std::isfinite(out);
}
}  // namespace

double num(const boost::json::value& value) {
  if (value.is_double()) return value.get_double();
  if (value.is_int64()) return static_cast<double>(value.get_int64());
  if (value.is_uint64()) return static_cast<double>(value.get_uint64());
  if (value.is_string()) {
    double d = 0;
    const auto& s = value.get_string();
    if (readDecimal(std::string_view(s.data(), s.size()), d)) return d;
  }
  return 0;
}

double num(const boost::json::value* value) { return value ? num(*value) : 0; }

std::string fnum(double x) {
  // Negative zero too: a spreadsheet would show "-0".
  if (x == 0) return "0";
  // Whole amounts are the common case; below 2^53 their digits are exact.
  if (std::fabs(x) < 1e15 && x == std::trunc(x)) {
    char buf[24];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, static_cast<long long>(x));
    return std::string(buf, end);
  }
  std::string text = plainDecimal(x);
  if (auto dot = text.find('.'); dot != std::string::npos) text[dot] = ',';
  return text;
}

std::string fmoney(double x) {
  // Past 10^13 pesos a double holds no cents to round; the small nudge keeps
  // an amount stored a hair under its half cent (1.005) rounding as written.
  if (!std::isfinite(x) || std::fabs(x) >= 1e13) return fnum(x);
  double cents = std::round(std::fabs(x) * 100 + 1e-7);
  return fnum(std::copysign(cents / 100, x));
}

}  // namespace exports
