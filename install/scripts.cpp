/*
 * Builds the PowerShell and cmd text that sets up or removes the program's traces in Windows:
 * shortcuts, the uninstall entry, the firewall rule and the files themselves. The functions return
 * text and run none of it. Small helpers do the quoting for each language, and the setup and
 * removal scripts share the names they create and delete, so a name changed in one must be changed
 * in the other.
 */
#include "install/scripts.h"

#include <filesystem>

#include "common/build_info.h"
#include "install/locations.h"
#include "platform/path.h"
#include "platform/platform.h"

namespace {
// Under HKCU, the current user's part of the registry, which can be written without elevation.
const std::string kUninstallKeys =
    "HKCU:\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\";

std::string appName() { return build::appName; }
std::string brandDir() { return build::brandDir; }
// A build constant in a double-quoted literal; none holds '"', '$' or '`'.
std::string dq(const std::string& text) {
  std::string out = "\"";
  return out.append(text).append("\"");
}
std::string sq(const std::string& text) {
  std::string out = "'";
  // Single quotes keep PowerShell from expanding '$' or '`' in a path; psQuote deals with the
  // quotes inside it.
  return out.append(psQuote(text)).append("'");
}

std::string uninstallKey() { return kUninstallKeys + brandDir() + "Admin"; }

std::string formerNamesList() {
  // Two names A and B give @("A", "B"); with no names the result is @() and the foreach loops over
  // it do nothing.
  std::string list;
  for (const char* name : kFormerNames) list += (list.empty() ? "" : ", ") + dq(name);
  return "@(" + list + ")";
}

std::string elevatedCmd(const std::string& command) {
  // The command sits inside a single-quoted PowerShell string, so it must hold no single quote.
  // The empty catch swallows the error of a refused consent prompt, and the exit status of cmd is
  // not looked at.
  return "try { Start-Process -FilePath cmd.exe -Verb RunAs -Wait -WindowStyle Hidden "
         "-ArgumentList '/c','" +
         command + "' } catch {}";
}

std::string findFolders() {
  // Asking Windows for the folders also finds a Desktop that has been moved elsewhere. The scripts
  // rely on these three variable names.
  return "$desktop = [Environment]::GetFolderPath('Desktop')\n"
         "$programs = [Environment]::GetFolderPath('Programs')\n"
         "$startup = [Environment]::GetFolderPath('Startup')\n";
}

std::string regValue(const std::string& name, const std::string& value, const char* type) {
  // `value` goes in as PowerShell source, so the caller passes a quoted literal, a variable or an
  // expression. $key must already be set; -Force overwrites a value left from before.
  return "New-ItemProperty -LiteralPath $key -Name '" + name + "' -Value " + value +
         " -PropertyType " + type + " -Force | Out-Null\n";
}

// A path cmd can take inside double quotes: no '"' to end them early and no
// '%' for cmd to expand; and never a drive's root.
bool safeForCmd(const std::string& path) {
  if (path.empty() || path.find_first_of("\"%") != std::string::npos) return false;
  // For "C:\" the relative part is empty and the path is refused; for "C:\App" it is "App".
  return !platform::fsPath(cleanPath(path)).relative_path().empty();
}
}  // namespace

std::string psQuote(const std::string& text) {
  // PowerShell accepts the curly quotes U+2018 to U+201B as single quotes too, so each of them,
  // like the plain one, is doubled or it would end the literal early.
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    out.push_back(text[i]);
    if (text[i] == '\'') {
      out.push_back('\'');
    } else if (text.compare(i, 2, "\xE2\x80") == 0 && i + 2 < text.size()) {
      // U+2018..U+201B are E2 80 98..9B.
      unsigned char third = static_cast<unsigned char>(text[i + 2]);
      if (third >= 0x98 && third <= 0x9B) {
        // The byte E2 was already added above. This adds the other two bytes, then the whole
        // character again, and the index skips what was consumed.
        out.append(text, i + 1, 2);
        out.append(text, i, 3);
        i += 2;
      }
    }
  }
  return out;
}

std::string shortcutScript(const ShortcutPaths& paths) {
  const std::string name = appName();
  // With 'Stop', a failing step ends the script with a non-zero status, which psRun reports. The
  // clean-up steps override it with SilentlyContinue, since their items are usually absent.
  std::string s = "$ErrorActionPreference = 'Stop'\n";
  s += "$shell = New-Object -ComObject WScript.Shell\n";
  s += findFolders();
  s += "foreach ($old in " + formerNamesList() + ") {\n";
  s += "  Remove-Item -LiteralPath (Join-Path $desktop ($old + '.lnk')) -Force -ErrorAction "
       "SilentlyContinue\n";
  s += "  Remove-Item -LiteralPath (Join-Path $programs $old) -Recurse -Force -ErrorAction "
       "SilentlyContinue\n";
  s += "}\n";
  s += "Remove-Item -LiteralPath (Join-Path $startup 'Zelvano servidor.lnk') -Force -ErrorAction "
       "SilentlyContinue\n";
  // These removals must stay ahead of the New-Item for $key below, or they could delete the entry
  // just written.
  for (const char* key : {"ZelvanoAdmin", "TindaroAdmin"})
    s += "Remove-Item -LiteralPath '" + kUninstallKeys + key +
         "' -Recurse -Force -ErrorAction SilentlyContinue\n";
  s += "$exe = " + sq(paths.targetExe) + "\n";
  s += "$dir = " + sq(paths.targetDir) + "\n";
  s += "$icon = " + sq(paths.iconLocation) + "\n";
  s += "$exports = " + sq(paths.exportDir) + "\n";
  // Another installation's shortcut of the same name keeps its place.
  s += "$name = " + dq(name) + "\n";
  s += "$existing = Join-Path $desktop ($name + '.lnk')\n";
  s += "if (Test-Path -LiteralPath $existing) {\n";
  s += "  $current = $shell.CreateShortcut($existing).TargetPath\n";
  // A shortcut that leads to this same executable is simply overwritten. One that leads elsewhere
  // makes $name take the folder name in parentheses, and everything below that uses $name follows.
  s += "  if ($current -and $current -ne $exe) { $name = " + dq(name + " (" + brandDir() + ")") +
       " }\n";
  s += "}\n";
  s += "$menu = Join-Path $programs $name\n";
  s += "New-Item -ItemType Directory -Force -Path $menu | Out-Null\n";
  // The function reads $exe, $dir and $icon from the script, so they must be assigned before the
  // first call.
  s += "function New-Shortcut($path, $arguments, $description) {\n";
  s += "  $link = $shell.CreateShortcut($path)\n";
  s += "  $link.TargetPath = $exe\n";
  s += "  $link.Arguments = $arguments\n";
  s += "  $link.WorkingDirectory = $dir\n";
  s += "  $link.Description = $description\n";
  s += "  $link.IconLocation = $icon\n";
  s += "  $link.Save()\n";
  s += "}\n";
  s += "New-Shortcut (Join-Path $desktop ($name + '.lnk')) '--open' " +
       dq("Abrir " + name + " · " + kTagline) + "\n";
  s += "New-Shortcut (Join-Path $menu ($name + '.lnk')) '--open' " + dq("Abrir " + name) + "\n";
  s += "New-Shortcut (Join-Path $menu 'Conectar celulares.lnk') '--phones' 'Ver la dirección para "
       "conectar celulares'\n";
  s += "New-Shortcut (Join-Path $menu 'Desinstalar.lnk') '--uninstall' " +
       dq("Desinstalar " + name) + "\n";
  s += "New-Shortcut (Join-Path $startup " + dq(brandDir() + " servidor.lnk") + ") '--serve' " +
       dq("Servidor de " + name) + "\n";
  // Made by hand because it opens the exports folder, while New-Shortcut always targets $exe.
  s += "$link = $shell.CreateShortcut((Join-Path $menu 'Mis datos y planillas.lnk'))\n";
  s += "$link.TargetPath = $exports\n";
  s += "$link.Description = 'Planillas de Excel con ventas, gastos e inventario'\n";
  s += "$link.Save()\n";
  s += "$key = '" + uninstallKey() + "'\n";
  s += "New-Item -Path $key -Force | Out-Null\n";
  s += regValue("DisplayName", dq(name), "String");
  s += regValue("DisplayVersion", dq(build::version), "String");
  s += regValue("Publisher", dq("Zelvano's"), "String");
  s += regValue("Comments", dq(kTagline), "String");
  s += regValue("InstallLocation", "$dir", "String");
  s += regValue("DisplayIcon", "$icon", "String");
  // The quotes around the path keep it one argument when it contains spaces, as in "C:\Program
  // Files\...".
  s += regValue("UninstallString", "('\"' + $exe + '\" --uninstall')", "String");
  s += regValue("NoModify", "1", "DWord");
  s += regValue("NoRepair", "1", "DWord");
  return s;
}

std::string firewallScript(int port) {
  // The rule name is not quoted, so the brand folder name must contain no spaces.
  const std::string rule = "name=" + brandDir();
  // netsh adds a second rule when one of the same name exists, so the old one is deleted first,
  // which also drops a former port. The single '&' runs the add even when there was nothing to
  // delete, and one cmd for both means one consent prompt.
  return elevatedCmd("netsh advfirewall firewall delete rule " + rule +
                     " >nul 2>&1 & netsh advfirewall firewall add rule " + rule +
                     " dir=in action=allow protocol=TCP localport=" + std::to_string(port) +
                     " profile=any remoteip=LocalSubnet");
}

std::string removalScript() {
  const std::string name = appName();
  auto remove = [](const std::string& folderVar, const std::string& item, bool recurse) {
    // `item` is PowerShell source, already quoted by the caller. Menu folders need -Recurse
    // because they hold shortcuts.
    return "Remove-Item -LiteralPath (Join-Path " + folderVar + " " + item + ")" +
           (recurse ? " -Recurse" : "") + " -Force\n";
  };
  // Any item may be missing, so errors are passed over and the remaining steps still run.
  std::string s = "$ErrorActionPreference = 'SilentlyContinue'\n";
  s += findFolders();
  s += "foreach ($old in " + formerNamesList() + ") {\n";
  s += "  " + remove("$desktop", "($old + '.lnk')", false);
  s += "  " + remove("$programs", "$old", true);
  s += "}\n";
  s += remove("$desktop", dq(name + ".lnk"), false);
  // The shortcut script may have chosen either form of the name, so both are removed.
  s += remove("$desktop", dq(name + " (" + brandDir() + ").lnk"), false);
  s += remove("$programs", dq(name + " (" + brandDir() + ")"), true);
  s += remove("$startup", dq(brandDir() + " servidor.lnk"), false);
  s += remove("$startup", "'Zelvano servidor.lnk'", false);
  s += remove("$programs", dq(name), true);
  s += "Remove-Item -LiteralPath '" + uninstallKey() + "' -Recurse -Force\n";
  s += elevatedCmd("netsh advfirewall firewall delete rule name=" + brandDir()) + "\n";
  return s;
}

bool isInsideFolder(const std::string& path, const std::string& folder) {
  // Compares whole path parts, so "C:\Apple" is not inside "C:\App", which a plain prefix test
  // would claim. A folder counts as inside itself.
  std::filesystem::path p = platform::fsPath(cleanPath(path));
  std::filesystem::path f = platform::fsPath(cleanPath(folder));
  auto pi = p.begin();
  for (auto fi = f.begin(); fi != f.end(); ++fi, ++pi) {
    // "C:\App\" ends in an empty part. Testing for it before the end of `path` lets "C:\App" still
    // match.
    if (fi->empty() && std::next(fi) == f.end()) return true;  // trailing separator
    if (pi == p.end()) return false;
    if (platform::foldCase(pi->string()) != platform::foldCase(fi->string())) return false;
  }
  return true;
}

DeletionCommand deletionCommand(const std::string& installDir, const std::string& installedExe,
                                const std::string& dataDir, bool keepData) {
  // Paths that safeForCmd refuses go to `skipped` instead of the command, so the caller can tell
  // what was left; the text is empty when all were refused.
  DeletionCommand out;
  auto add = [&out](const char* command, const std::string& path) {
    if (!safeForCmd(path)) {
      out.skipped.push_back(path);
      return;
    }
    // The single '&' runs each command whatever the one before it returned.
    if (!out.text.empty()) out.text += " & ";
    out.text += std::string(command) + " \"" + path + "\"";
  };
  // In a per-user install the default data folder lies inside the install folder, so keeping the
  // data means deleting the program's own items one by one.
  if (keepData) {
    add("del /f /q", installedExe);
    add("del /f /q", joinPath(installDir, "logo.ico"));
    add("rmdir /s /q", joinPath(installDir, "vendor"));
  } else {
    add("rmdir /s /q", installDir);
    // A data folder inside the install folder goes with it; only one elsewhere, such as "D:\data",
    // needs its own rmdir.
    if (!isInsideFolder(dataDir, installDir)) add("rmdir /s /q", dataDir);
  }
  return out;
}
