/*
 * Converts strings between UTF-8 and UTF-16 and builds on that for error texts, command-line
 * arguments, system paths and case folding. The conversions ask Windows for the size first and
 * then fill a string of exactly that size. lastError turns the thread's error code into a Status
 * through errorText, which narrows the system's message, while foldCase widens, lowercases and
 * narrows again.
 */
#include "platform/win32/wide.h"

namespace platform::win32 {

std::wstring widen(const std::string& utf8) {
  if (utf8.empty()) return {};
  // The explicit length means no terminator is counted, so n is exactly the size of the result.
  int n = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
  std::wstring out(static_cast<size_t>(n), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), out.data(), n);
  return out;
}

std::string narrow(const std::wstring& utf16) {
  if (utf16.empty()) return {};
  int n = WideCharToMultiByte(CP_UTF8, 0, utf16.data(), static_cast<int>(utf16.size()), nullptr, 0,
                              nullptr, nullptr);
  std::string out(static_cast<size_t>(n), '\0');
  WideCharToMultiByte(CP_UTF8, 0, utf16.data(), static_cast<int>(utf16.size()), out.data(), n,
                      nullptr, nullptr);
  return out;
}

std::string errorText(DWORD code, HMODULE module) {
  wchar_t* buf = nullptr;
  DWORD flags = FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_IGNORE_INSERTS |
                (module ? FORMAT_MESSAGE_FROM_HMODULE : FORMAT_MESSAGE_FROM_SYSTEM);
  // FORMAT_MESSAGE_ALLOCATE_BUFFER makes the system store a new buffer's address in buf, hence the
  // cast and the LocalFree below.
  DWORD n = FormatMessageW(flags, module, code, 0, reinterpret_cast<wchar_t*>(&buf), 0, nullptr);
  std::wstring text = n && buf ? std::wstring(buf, n) : std::wstring();
  if (buf) LocalFree(buf);
  while (!text.empty() && (text.back() == L'\n' || text.back() == L'\r' || text.back() == L' ' ||
                           text.back() == L'.'))
    text.pop_back();
  if (text.empty()) return "error " + std::to_string(code);
  return narrow(text);
}

Status lastError(const std::string& what) {
  // Read first, since later calls may overwrite the thread's error code.
  const DWORD code = GetLastError();
  Fault fault = Fault::Other;
  if (code == ERROR_DISK_FULL || code == ERROR_HANDLE_DISK_FULL) fault = Fault::DiskFull;
  else if (code == ERROR_ACCESS_DENIED || code == ERROR_WRITE_PROTECT) fault = Fault::NotWritable;
  return Status::Error(what + ": " + errorText(code), fault);
}

std::wstring quoteArg(const std::wstring& arg) {
  if (!arg.empty() && arg.find_first_of(L" \t\n\v\"") == std::wstring::npos) return arg;
  std::wstring out = L"\"";
  for (size_t i = 0;; ++i) {
    // Backslashes matter only before a quote: a\"b has one there, so 1 * 2 + 1 = 3 are written
    // before the quote, while a\b keeps its one.
    size_t backslashes = 0;
    while (i < arg.size() && arg[i] == L'\\') {
      ++i;
      ++backslashes;
    }
    if (i == arg.size()) {
      // Doubled so the closing quote stays a quote.
      out.append(backslashes * 2, L'\\');
      break;
    }
    if (arg[i] == L'"') {
      out.append(backslashes * 2 + 1, L'\\');
    } else {
      out.append(backslashes, L'\\');
    }
    out.push_back(arg[i]);
  }
  out.push_back(L'"');
  return out;
}

std::wstring systemPath(const wchar_t* name) {
  wchar_t buf[MAX_PATH];
  UINT n = GetSystemDirectoryW(buf, MAX_PATH);
  // GetSystemDirectoryW returns 0 on failure and the needed size when the buffer is too small;
  // both take the fixed path.
  std::wstring dir =
      n > 0 && n < MAX_PATH ? std::wstring(buf, n) : std::wstring(L"C:\\Windows\\System32");
  return dir + L"\\" + name;
}

}  // namespace platform::win32

namespace platform {

std::string foldCase(const std::string& utf8) {
  std::wstring wide = win32::widen(utf8);
  if (wide.empty()) return utf8;
  // The invariant locale gives the same folding whatever the user's language.
  int n = LCMapStringEx(LOCALE_NAME_INVARIANT, LCMAP_LOWERCASE, wide.data(),
                        static_cast<int>(wide.size()), nullptr, 0, nullptr, nullptr, 0);
  if (n <= 0) return utf8;
  std::wstring lower(static_cast<size_t>(n), L'\0');
  LCMapStringEx(LOCALE_NAME_INVARIANT, LCMAP_LOWERCASE, wide.data(), static_cast<int>(wide.size()),
                lower.data(), n, nullptr, nullptr, 0);
  return win32::narrow(lower);
}

}  // namespace platform
