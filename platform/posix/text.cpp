// POSIX side: letter case of Unicode text, from the C library's UTF-8 locale.
#include <locale>

#include "common/utf8.h"
#include "platform/platform.h"

namespace platform {
namespace {
const std::ctype<wchar_t>* unicodeCase() {
  static const std::ctype<wchar_t>* facet = []() -> const std::ctype<wchar_t>* {
    try {
      static const std::locale utf8("C.UTF-8");
      return &std::use_facet<std::ctype<wchar_t>>(utf8);
    } catch (const std::exception&) {
      return nullptr;  // ASCII only, below
    }
  }();
  return facet;
}
}  // namespace

std::string foldCase(const std::string& text) {
  const std::ctype<wchar_t>* facet = unicodeCase();
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size();) {
    char32_t cp = utf8::next(text, i);
    if (facet) {
      cp = static_cast<char32_t>(facet->tolower(static_cast<wchar_t>(cp)));
    } else if (cp >= 'A' && cp <= 'Z') {
      cp += 'a' - 'A';
    }
    utf8::append(out, cp);
  }
  return out;
}

}  // namespace platform
