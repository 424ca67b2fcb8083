#pragma once
// Stand-ins for the Windows programs the installer runs, written as shell
// scripts into a folder that goes first on the PATH. Each records what it got
// into the record folder, numbered in call order:
//   powershell: ps-N.args (one argument a line) and ps-N.ps1 (the script,
//               decoded from -EncodedCommand with base64 and iconv); it prints
//               $STUB_PS_OUTPUT and exits with $STUB_PS_EXIT (0 when unset),
//               or fails the first call only with STUB_PS_FAIL_FIRST set;
//   cmd.exe:    cmd-N.args;
//   browser:    browser-N.url (the browser xdg-open starts, through $BROWSER).
#include <filesystem>
#include <string>

#include "../support/temp_dir.h"

inline void writeStub(const std::filesystem::path& file, const std::string& body) {
  writeFile(file, "#!/bin/sh\n" + body);
  std::filesystem::permissions(file, std::filesystem::perms(0755));
}

inline void writeStubs(const std::filesystem::path& bin, const std::filesystem::path& record,
                       bool withPowerShell = true) {
  std::filesystem::create_directories(bin);
  std::filesystem::create_directories(record);
  const std::string next =
      "rec='" + record.string() +
      "'\n"
      "n=0; while [ -e \"$rec/$1-$n.lock\" ]; do n=$((n+1)); done; : > \"$rec/$1-$n.lock\"\n";
  if (withPowerShell)
    writeStub(
        bin / "powershell",
        "set -- ps \"$@\"\n" + next +
            "shift\n"
            "printf '%s\\n' \"$@\" > \"$rec/ps-$n.args\"\n"
            "for last; do :; done\n"
            "printf '%s' \"$last\" | base64 -d | iconv -f UTF-16LE -t UTF-8 > \"$rec/ps-$n.ps1\"\n"
            "[ -n \"$STUB_PS_OUTPUT\" ] && printf '%s\\n' \"$STUB_PS_OUTPUT\"\n"
            "[ -n \"$STUB_PS_FAIL_FIRST\" ] && [ $n -eq 0 ] && exit 1\n"
            "exit ${STUB_PS_EXIT:-0}\n");
  writeStub(bin / "cmd.exe", "set -- cmd \"$@\"\n" + next +
                                 "shift\n"
                                 "printf '%s\\n' \"$@\" > \"$rec/cmd-$n.part\"\n"
                                 "mv \"$rec/cmd-$n.part\" \"$rec/cmd-$n.args\"\n");
  writeStub(bin / "browser", "set -- browser \"$@\"\n" + next +
                                 "shift\n"
                                 "printf '%s\\n' \"$1\" > \"$rec/browser-$n.url\"\n");
}
