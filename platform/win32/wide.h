#pragma once
// UTF-8 inside the program, UTF-16 at the Win32 calls.
#include <windows.h>

#include <string>

#include "common/status.h"

namespace platform::win32 {

std::wstring widen(const std::string& utf8);
std::string narrow(const std::wstring& utf16);
// The system's text for an error code (from `module` when given, for
// WinHTTP's own codes), without the trailing line break.
std::string errorText(DWORD code, HMODULE module = nullptr);
// "what: <text of GetLastError()>".
Status lastError(const std::string& what);
// One argument quoted for a command line the way CommandLineToArgvW and the C
// runtime read it back.
std::wstring quoteArg(const std::wstring& arg);
// The system folder ("C:\Windows\System32") joined with a name.
std::wstring systemPath(const wchar_t* name);

}  // namespace platform::win32
