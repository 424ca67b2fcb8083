// Stands in for powershell.exe in the Wine tests: appends its command line
// (UTF-8, one line) to the file named by TINDARO_PS_RECORD, prints a line of
// output and ends with the status in TINDARO_PS_EXIT (0 when unset).
// Built with the Windows program; the test puts it in the prefix's place of
// PowerShell.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <string>

int main() {
  const wchar_t* line = GetCommandLineW();
  int n = WideCharToMultiByte(CP_UTF8, 0, line, -1, nullptr, 0, nullptr, nullptr);
  std::string utf8(static_cast<size_t>(n > 0 ? n - 1 : 0), '\0');
  WideCharToMultiByte(CP_UTF8, 0, line, -1, utf8.data(), n, nullptr, nullptr);
  wchar_t record[MAX_PATH] = L"";
  if (GetEnvironmentVariableW(L"TINDARO_PS_RECORD", record, MAX_PATH) > 0) {
    if (FILE* f = _wfopen(record, L"ab")) {
      std::fprintf(f, "%s\n", utf8.c_str());
      std::fclose(f);
    }
  }
  std::printf("salida de prueba\n");
  const char* status = std::getenv("TINDARO_PS_EXIT");
  return status ? std::atoi(status) : 0;
}
