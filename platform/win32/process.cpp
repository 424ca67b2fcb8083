// Windows side: message boxes, the shell, processes and the environment.
// windows.h first: the other Win32 headers build on it.
// clang-format off
#include <windows.h>
#include <malloc.h>
#include <objbase.h>
#include <shellapi.h>
// clang-format on

#include "platform/platform.h"
#include "platform/win32/wide.h"

namespace platform {
using win32::lastError;
using win32::narrow;
using win32::quoteArg;
using win32::widen;

namespace {
// Starts programs in three ways: detached through startProcess, with output captured in runHidden,
// or through the shell in openBrowser and startElevated. Text is UTF-16 for each Windows call and
// goes through widen and narrow at the edges, with quoteArg keeping each argument whole on the
// single command line that Windows passes. The two shell callers run initCom first on their own
// thread.
constexpr DWORD kDetachedFlags = CREATE_NEW_PROCESS_GROUP | DETACHED_PROCESS;  // 0x208

STARTUPINFOW hiddenWindow() {
  STARTUPINFOW si{};
  si.cb = sizeof si;
  // Without this flag wShowWindow is ignored.
  si.dwFlags = STARTF_USESHOWWINDOW;
  si.wShowWindow = SW_HIDE;
  return si;
}

// Starts without waiting; the handles are released at once.
Status startProcess(const std::wstring& application, std::wstring commandLine, DWORD flags,
                    const std::string& what) {
  STARTUPINFOW si = hiddenWindow();
  PROCESS_INFORMATION pi{};
  // With no application name Windows takes the program from the start of the command line and
  // searches for it. commandLine is a by-value copy because CreateProcessW may write into that
  // buffer.
  if (!CreateProcessW(application.empty() ? nullptr : application.c_str(), commandLine.data(),
                      nullptr, nullptr, FALSE, flags, nullptr, nullptr, &si, &pi))
    return lastError(what);
  // Closing the handles does not end the process; it only gives up our hold on it.
  CloseHandle(pi.hThread);
  CloseHandle(pi.hProcess);
  return Status::Ok();
}

// ShellExecuteW may hand the call to shell extensions that need COM on the
// calling thread.
void initCom() { CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE); }

bool fileExists(const std::wstring& path) {
  DWORD attrs = GetFileAttributesW(path.c_str());
  return attrs != INVALID_FILE_ATTRIBUTES && !(attrs & FILE_ATTRIBUTE_DIRECTORY);
}
}  // namespace

bool msgBox(const std::string& title, const std::string& text, bool question, bool isError) {
  UINT style = MB_TOPMOST;
  if (question) {
    style |= MB_YESNO | MB_ICONQUESTION;
  } else {
    style |= isError ? MB_ICONERROR : MB_ICONINFORMATION;
  }
  int answer = MessageBoxW(nullptr, widen(text).c_str(), widen(title).c_str(), style);
  // A plain notice returns true however it was closed.
  return question ? answer == IDYES : true;
}

void openBrowser(const std::string& url) {
  initCom();
  std::wstring wurl = widen(url);
  auto result = reinterpret_cast<INT_PTR>(
      ShellExecuteW(nullptr, L"open", wurl.c_str(), nullptr, nullptr, SW_SHOWNORMAL));
  // ShellExecuteW reports success as a value above 32; anything lower falls through to
  // explorer.exe, whose own result is dropped.
  if (result > 32) return;
  startProcess(L"", L"explorer.exe " + quoteArg(wurl), 0, "explorer.exe");
}

Status startDetached(const std::string& executable, const std::vector<std::string>& args) {
  std::wstring exe = widen(executable);
  std::wstring commandLine = quoteArg(exe);
  for (const auto& a : args) commandLine += L" " + quoteArg(widen(a));
  return startProcess(exe, commandLine, kDetachedFlags, executable);
}

std::optional<std::string> executablePath() {
  std::wstring buf(MAX_PATH, L'\0');
  for (;;) {
    DWORD n = GetModuleFileNameW(nullptr, buf.data(), static_cast<DWORD>(buf.size()));
    if (n == 0) return std::nullopt;
    // A result equal to the buffer size means the path was cut short. The buffer doubles from 260
    // and the search gives up once 33280 characters are not enough.
    if (n < buf.size()) return narrow(buf.substr(0, n));
    if (buf.size() > 32768) return std::nullopt;
    buf.resize(buf.size() * 2);
  }
}

std::vector<std::string> commandLineArgs(int, char**) {
  std::vector<std::string> out;
  int n = 0;
  // Windows' own command line is parsed instead of argv, which keeps characters outside the ANSI
  // code page. The loop starts at 1 to leave out the program's name.
  wchar_t** args = CommandLineToArgvW(GetCommandLineW(), &n);
  if (!args) return out;
  for (int i = 1; i < n; ++i) out.push_back(narrow(args[i]));
  LocalFree(args);
  return out;
}

std::string getEnv(const char* name) {
  std::wstring wname = widen(name);
  // This length counts the final null and the second call's does not: "abc" gives 4, then 3, and
  // the resize drops the spare character. An unset and an empty variable both come back as "".
  DWORD n = GetEnvironmentVariableW(wname.c_str(), nullptr, 0);
  if (n == 0) return "";
  std::wstring value(n, L'\0');
  n = GetEnvironmentVariableW(wname.c_str(), value.data(), n);
  value.resize(n);
  return narrow(value);
}

std::string homeDir() {
  std::string home = getEnv("USERPROFILE");
  if (!home.empty()) return home;
  home = getEnv("HOMEDRIVE") + getEnv("HOMEPATH");
  return home.empty() ? "C:\\" : home;
}

std::string localAppDataFallback() { return homeDir() + "\\AppData\\Local"; }

std::string programFilesFallback() { return "C:\\Program Files"; }

void releaseFreeMemory() { _heapmin(); }

// Large pages on Windows need a privilege a shop's user does not hold.
void adviseLargePages(void*, std::size_t) {}

void lowerThreadPriority() {
  // Background mode lowers the thread's disk priority as well as its CPU one.
  SetThreadPriority(GetCurrentThread(), THREAD_MODE_BACKGROUND_BEGIN);
}

// parameters is passed on as one string, so the caller does any quoting. A refused consent prompt
// returns false like any other failure.
bool startElevated(const std::string& executable, const std::string& parameters) {
  initCom();
  auto result =
      reinterpret_cast<INT_PTR>(ShellExecuteW(nullptr, L"runas", widen(executable).c_str(),
                                              widen(parameters).c_str(), nullptr, SW_SHOWNORMAL));
  return result > 32;
}

Status runHidden(const std::string& program, const std::vector<std::string>& args,
                 ProcessResult& result) {
  result = ProcessResult{};
  SECURITY_ATTRIBUTES inherit{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
  HANDLE readEnd = nullptr, writeEnd = nullptr;
  if (!CreatePipe(&readEnd, &writeEnd, &inherit, 0)) return lastError("pipe");
  // CreatePipe made both ends inheritable; the child should get only the writing one.
  SetHandleInformation(readEnd, HANDLE_FLAG_INHERIT, 0);
  HANDLE input = CreateFileW(L"NUL", GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherit,
                             OPEN_EXISTING, 0, nullptr);

  std::wstring exe = widen(program);
  // A name with a backslash runs exactly that file; a bare one leaves the search to Windows.
  bool fullPath = exe.find(L'\\') != std::wstring::npos;
  std::wstring commandLine = quoteArg(exe);
  for (const auto& a : args) commandLine += L" " + quoteArg(widen(a));
  STARTUPINFOW si = hiddenWindow();
  si.dwFlags |= STARTF_USESTDHANDLES;
  si.hStdInput = input == INVALID_HANDLE_VALUE ? nullptr : input;
  si.hStdOutput = writeEnd;
  si.hStdError = writeEnd;
  PROCESS_INFORMATION pi{};
  BOOL started = CreateProcessW(fullPath ? exe.c_str() : nullptr, commandLine.data(), nullptr,
                                nullptr, TRUE, CREATE_NO_WINDOW, nullptr, nullptr, &si, &pi);
  // Taken before the CloseHandle calls, which could change the last error.
  Status startError = started ? Status::Ok() : lastError("no se pudo ejecutar " + program);
  CloseHandle(writeEnd);  // the child holds its own copy; EOF comes when it ends
  if (input != INVALID_HANDLE_VALUE) CloseHandle(input);
  if (!started) {
    CloseHandle(readEnd);
    return startError;
  }
  char buf[4096];
  DWORD n = 0;
  while (ReadFile(readEnd, buf, sizeof buf, &n, nullptr) && n > 0) result.output.append(buf, n);
  CloseHandle(readEnd);
  // The end of the output may come before the process ends, and the exit code is final only after
  // that.
  WaitForSingleObject(pi.hProcess, INFINITE);
  DWORD code = 0;
  GetExitCodeProcess(pi.hProcess, &code);
  // Codes above the int range turn negative: 0xC0000005 becomes -1073741819.
  result.exitCode = static_cast<int>(code);
  CloseHandle(pi.hThread);
  CloseHandle(pi.hProcess);
  return Status::Ok();
}

std::optional<std::string> powerShellProgram() {
  // The system's own copy, so a "powershell.exe" lying beside the program is
  // never the one that runs.
  std::wstring system = win32::systemPath(L"WindowsPowerShell\\v1.0\\powershell.exe");
  if (fileExists(system)) return narrow(system);
  // The bare name has no backslash, so runHidden lets Windows search for it.
  return std::string("powershell.exe");
}

Status startCommandInterpreter(const std::string& command) {
  // The command follows /c unquoted, since cmd.exe does its own parsing; only a failure to start
  // is reported, not the command's result.
  return startProcess(win32::systemPath(L"cmd.exe"), L"cmd.exe /c " + widen(command),
                      kDetachedFlags, "cmd.exe");
}

}  // namespace platform
