#pragma once
// The PowerShell scripts of the installer and the uninstaller, and the cmd
// command that deletes the program once the uninstaller has ended. Paths go
// into single-quoted PowerShell literals with their quotes doubled, and into
// double quotes for cmd, so no folder name can change what a script does.
#include <string>
#include <vector>

inline constexpr const char* kTagline = "Tu negocio ordenado y productivo";
// Application names of earlier versions, whose shortcuts are removed too.
inline constexpr const char* kFormerNames[] = {"Zelvano's Administración",
                                               "Tindaro Administración"};

// The text as the inside of a single-quoted PowerShell literal: every quote
// PowerShell reads as a single quote (' and the typographic ‘ ’ ‚ ‛) doubled.
std::string psQuote(const std::string& text);

struct ShortcutPaths {
  std::string targetExe;     // the installed executable
  std::string targetDir;     // its folder, the shortcuts' working folder
  std::string iconLocation;  // "logo.ico" in it, or the executable + ",0"
  std::string exportDir;     // the data folder's "Registros"
};
// Removes earlier versions' traces, creates the Desktop, Start menu and
// Startup shortcuts and the uninstall entry; stops at its first error.
std::string shortcutScript(const ShortcutPaths& paths);

// Opens the port for the local subnet through an elevated netsh; every
// failure, a refused consent among them, is swallowed.
std::string firewallScript(int port);

// Removes the shortcuts (of former names too), the uninstall entry and the
// firewall rule, skipping whatever is missing.
std::string removalScript();

struct DeletionCommand {
  std::string text;  // commands joined by " & ", every path in double quotes
  // Paths left out: cmd cannot quote them safely (a '"' or '%' in them) or
  // they are the root of a drive.
  std::vector<std::string> skipped;
};
// Deletes the program files, and the data folder too unless it is kept.
DeletionCommand deletionCommand(const std::string& installDir, const std::string& installedExe,
                                const std::string& dataDir, bool keepData);

// Whether `path` is `folder` or lies inside it, comparing whole path parts
// without regard to letter case.
bool isInsideFolder(const std::string& path, const std::string& folder);
