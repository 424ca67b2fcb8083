/*
 * Turns a script into a PowerShell command line, runs it and folds the outcome into one Status.
 * The text passes through utf16le and base64 to become the last argument, and psRun joins the
 * start error or exit status with whatever the script printed.
 */
#include "install/ps_run.h"

#include "common/utf8.h"
#include "platform/platform.h"

namespace {
// UTF-8 to UTF-16LE bytes; characters beyond the basic plane become
// surrogate pairs, and a malformed byte becomes U+FFFD.
std::string utf16le(const std::string& s) {
  std::string out;
  auto put = [&out](unsigned unit) {
    out.push_back(static_cast<char>(unit & 0xFF));
    out.push_back(static_cast<char>(unit >> 8));
  };
  for (size_t i = 0; i < s.size();) {
    char32_t cp = utf8::next(s, i);
    // U+1F600 less 0x10000 is 0xF600: the high ten bits give D83D and the low ten DE00, written as
    // the bytes 3D D8 00 DE.
    if (cp >= 0x10000) {
      cp -= 0x10000;
      put(0xD800 + (cp >> 10));
      put(0xDC00 + (cp & 0x3FF));
    } else {
      put(cp);
    }
  }
  return out;
}

std::string base64(const std::string& bytes) {
  static constexpr char kAlphabet[] =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  out.reserve((bytes.size() + 2) / 3 * 4);
  for (size_t i = 0; i < bytes.size(); i += 3) {
    // The cast to unsigned char keeps bytes from 0x80 up from being sign-extended over the
    // neighbouring bits. The letter "a" arrives as 61 00, so only the fourth character is padding:
    // "YQA=".
    unsigned n = static_cast<unsigned char>(bytes[i]) << 16;
    if (i + 1 < bytes.size()) n |= static_cast<unsigned char>(bytes[i + 1]) << 8;
    if (i + 2 < bytes.size()) n |= static_cast<unsigned char>(bytes[i + 2]);
    out.push_back(kAlphabet[(n >> 18) & 63]);
    out.push_back(kAlphabet[(n >> 12) & 63]);
    out.push_back(i + 1 < bytes.size() ? kAlphabet[(n >> 6) & 63] : '=');
    out.push_back(i + 2 < bytes.size() ? kAlphabet[n & 63] : '=');
  }
  return out;
}

std::string trimmed(const std::string& s) {
  const char* blanks = " \t\r\n";
  size_t start = s.find_first_not_of(blanks);
  if (start == std::string::npos) return "";
  return s.substr(start, s.find_last_not_of(blanks) - start + 1);
}
}  // namespace

std::string psEncode(const std::string& script) { return base64(utf16le(script)); }

std::vector<std::string> psArguments(const std::string& script) {
  // The encoded script must directly follow -EncodedCommand. Each ASCII character of the script
  // takes about 2.7 characters here, which counts towards Windows' limit on command line length.
  return {"-NoProfile",   "-NonInteractive", "-ExecutionPolicy", "Bypass",
          "-WindowStyle", "Hidden",          "-EncodedCommand",  psEncode(script)};
}

Status psRun(const std::string& script) {
  auto program = platform::powerShellProgram();
  if (!program) return Status::Error("no se encontró PowerShell (pwsh o powershell) en el PATH");
  platform::ProcessResult result;
  Status s = platform::runHidden(*program, psArguments(script), result);
  std::string error;
  if (!s.ok()) {
    error = s.message();
  } else if (result.exitCode != 0) {
    error = "PowerShell terminó con estado " + std::to_string(result.exitCode);
  } else {
    // Success rests on the exit status alone; anything the script printed is dropped.
    return Status::Ok();
  }
  std::string output = trimmed(result.output);
  return Status::Error(output.empty() ? error : error + ": " + output);
}
