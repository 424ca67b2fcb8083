// The exact texts of the installer's and uninstaller's scripts, what PowerShell
// receives for them, and the deletion command for cmd.
#include "install/scripts.h"

#include <gtest/gtest.h>

#include "../support/ps_command.h"
#include "install/ps_run.h"

namespace {
// Sample folders holding what makes quoting hard: a space, an accented letter, a plain apostrophe
// and, in the last one, a typographic apostrophe. The values are given by position, so their order
// has to follow the fields of ShortcutPaths: they end up in $exe, $dir, $icon and $exports of the
// script below.
const ShortcutPaths kPaths{
    "C:\\Users\\José O'Brien\\AppData\\Local\\Tindaro\\Tindaro.exe",
    "C:\\Users\\José O'Brien\\AppData\\Local\\Tindaro",
    "C:\\Users\\José O'Brien\\AppData\\Local\\Tindaro\\logo.ico",
    "C:\\Users\\José O'Brien\\AppData\\Local\\Tindaro\\data’s\\Registros",
};

// Compared as a whole, so one changed space or line break fails the test. The text starts right
// after the opening parenthesis and ends with a line feed. The "ps" delimiter is needed because
// the script itself holds a parenthesis followed by a double quote, which would end a plain raw
// string. In the script, $name has to be settled before $menu: when the desktop shortcut already
// points at another program, both the new shortcut and the menu folder take the name with
// "(Tindaro)".
const char* const kShortcutScript = R"ps($ErrorActionPreference = 'Stop'
$shell = New-Object -ComObject WScript.Shell
$desktop = [Environment]::GetFolderPath('Desktop')
$programs = [Environment]::GetFolderPath('Programs')
$startup = [Environment]::GetFolderPath('Startup')
foreach ($old in @("Zelvano's Administración", "Tindaro Administración")) {
  Remove-Item -LiteralPath (Join-Path $desktop ($old + '.lnk')) -Force -ErrorAction SilentlyContinue
  Remove-Item -LiteralPath (Join-Path $programs $old) -Recurse -Force -ErrorAction SilentlyContinue
}
Remove-Item -LiteralPath (Join-Path $startup 'Zelvano servidor.lnk') -Force -ErrorAction SilentlyContinue
Remove-Item -LiteralPath 'HKCU:\Software\Microsoft\Windows\CurrentVersion\Uninstall\ZelvanoAdmin' -Recurse -Force -ErrorAction SilentlyContinue
Remove-Item -LiteralPath 'HKCU:\Software\Microsoft\Windows\CurrentVersion\Uninstall\TindaroAdmin' -Recurse -Force -ErrorAction SilentlyContinue
$exe = 'C:\Users\José O''Brien\AppData\Local\Tindaro\Tindaro.exe'
$dir = 'C:\Users\José O''Brien\AppData\Local\Tindaro'
$icon = 'C:\Users\José O''Brien\AppData\Local\Tindaro\logo.ico'
$exports = 'C:\Users\José O''Brien\AppData\Local\Tindaro\data’’s\Registros'
$name = "Norvi Administración"
$existing = Join-Path $desktop ($name + '.lnk')
if (Test-Path -LiteralPath $existing) {
  $current = $shell.CreateShortcut($existing).TargetPath
  if ($current -and $current -ne $exe) { $name = "Norvi Administración (Tindaro)" }
}
$menu = Join-Path $programs $name
New-Item -ItemType Directory -Force -Path $menu | Out-Null
function New-Shortcut($path, $arguments, $description) {
  $link = $shell.CreateShortcut($path)
  $link.TargetPath = $exe
  $link.Arguments = $arguments
  $link.WorkingDirectory = $dir
  $link.Description = $description
  $link.IconLocation = $icon
  $link.Save()
}
New-Shortcut (Join-Path $desktop ($name + '.lnk')) '--open' "Abrir Norvi Administración · Tu negocio ordenado y productivo"
New-Shortcut (Join-Path $menu ($name + '.lnk')) '--open' "Abrir Norvi Administración"
New-Shortcut (Join-Path $menu 'Conectar celulares.lnk') '--phones' 'Ver la dirección para conectar celulares'
New-Shortcut (Join-Path $menu 'Desinstalar.lnk') '--uninstall' "Desinstalar Norvi Administración"
New-Shortcut (Join-Path $startup "Tindaro servidor.lnk") '--serve' "Servidor de Norvi Administración"
$link = $shell.CreateShortcut((Join-Path $menu 'Mis datos y planillas.lnk'))
$link.TargetPath = $exports
$link.Description = 'Planillas de Excel con ventas, gastos e inventario'
$link.Save()
$key = 'HKCU:\Software\Microsoft\Windows\CurrentVersion\Uninstall\TindaroAdmin'
New-Item -Path $key -Force | Out-Null
New-ItemProperty -LiteralPath $key -Name 'DisplayName' -Value "Norvi Administración" -PropertyType String -Force | Out-Null
New-ItemProperty -LiteralPath $key -Name 'DisplayVersion' -Value "2.0.0" -PropertyType String -Force | Out-Null
New-ItemProperty -LiteralPath $key -Name 'Publisher' -Value "Zelvano's" -PropertyType String -Force | Out-Null
New-ItemProperty -LiteralPath $key -Name 'Comments' -Value "Tu negocio ordenado y productivo" -PropertyType String -Force | Out-Null
New-ItemProperty -LiteralPath $key -Name 'InstallLocation' -Value $dir -PropertyType String -Force | Out-Null
New-ItemProperty -LiteralPath $key -Name 'DisplayIcon' -Value $icon -PropertyType String -Force | Out-Null
New-ItemProperty -LiteralPath $key -Name 'UninstallString' -Value ('"' + $exe + '" --uninstall') -PropertyType String -Force | Out-Null
New-ItemProperty -LiteralPath $key -Name 'NoModify' -Value 1 -PropertyType DWord -Force | Out-Null
New-ItemProperty -LiteralPath $key -Name 'NoRepair' -Value 1 -PropertyType DWord -Force | Out-Null
)ps";

// The old rule is deleted before the new one is added, because netsh accepts several rules of one
// name and repeated installs would pile them up. The single & runs the add even when there was
// nothing to delete. The try and the empty catch keep a declined elevation prompt from failing the
// script.
const char* const kFirewallScript =
    R"ps(try { Start-Process -FilePath cmd.exe -Verb RunAs -Wait -WindowStyle Hidden -ArgumentList '/c','netsh advfirewall firewall delete rule name=Tindaro >nul 2>&1 & netsh advfirewall firewall add rule name=Tindaro dir=in action=allow protocol=TCP localport=9000 profile=any remoteip=LocalSubnet' } catch {})ps";

// Errors are silenced once at the top, so an item that is already gone doesn't stop the ones after
// it. Both desktop names and both menu folders are listed, since the shortcut script may have
// chosen either name on this PC.
const char* const kRemovalScript = R"ps($ErrorActionPreference = 'SilentlyContinue'
$desktop = [Environment]::GetFolderPath('Desktop')
$programs = [Environment]::GetFolderPath('Programs')
$startup = [Environment]::GetFolderPath('Startup')
foreach ($old in @("Zelvano's Administración", "Tindaro Administración")) {
  Remove-Item -LiteralPath (Join-Path $desktop ($old + '.lnk')) -Force
  Remove-Item -LiteralPath (Join-Path $programs $old) -Recurse -Force
}
Remove-Item -LiteralPath (Join-Path $desktop "Norvi Administración.lnk") -Force
Remove-Item -LiteralPath (Join-Path $desktop "Norvi Administración (Tindaro).lnk") -Force
Remove-Item -LiteralPath (Join-Path $programs "Norvi Administración (Tindaro)") -Recurse -Force
Remove-Item -LiteralPath (Join-Path $startup "Tindaro servidor.lnk") -Force
Remove-Item -LiteralPath (Join-Path $startup 'Zelvano servidor.lnk') -Force
Remove-Item -LiteralPath (Join-Path $programs "Norvi Administración") -Recurse -Force
Remove-Item -LiteralPath 'HKCU:\Software\Microsoft\Windows\CurrentVersion\Uninstall\TindaroAdmin' -Recurse -Force
try { Start-Process -FilePath cmd.exe -Verb RunAs -Wait -WindowStyle Hidden -ArgumentList '/c','netsh advfirewall firewall delete rule name=Tindaro' } catch {}
)ps";

// In the expected text O'Brien has become O''Brien and data’s has become data’’s, while accents
// and backslashes stay as they are.
TEST(Scripts, ShortcutScriptQuotesEveryPath) { EXPECT_EQ(shortcutScript(kPaths), kShortcutScript); }

// The first check fixes the whole text for one port; the second uses another port, so a number
// written into the script by mistake would show.
TEST(Scripts, FirewallScriptOpensThePortForTheSubnet) {
  EXPECT_EQ(firewallScript(9000), kFirewallScript);
  EXPECT_NE(firewallScript(8787).find("localport=8787 profile=any"), std::string::npos);
}

TEST(Scripts, RemovalScriptSkipsWhatIsMissing) { EXPECT_EQ(removalScript(), kRemovalScript); }

// Encodes each script into arguments and decodes the last one again, so that a loss anywhere on
// the way through UTF-16LE and base64 shows up as a difference.
TEST(Scripts, PowerShellReceivesTheScriptUnchanged) {
  // The short strings walk through the base64 padding: 0, 1, 2 and 3 characters are 0, 2, 4 and 6
  // bytes in UTF-16, which end in no padding, one "=", two "=" and none again. The emoji lies
  // outside the 16-bit range and needs a surrogate pair.
  const std::string scripts[] = {shortcutScript(kPaths),
                                 removalScript(),
                                 firewallScript(8787),
                                 "Write-Output 'Administración 🛒 ñandú'",
                                 "",
                                 "a",
                                 "ab",
                                 "abc"};
  // -EncodedCommand has to stay last here, because PowerShell takes the argument after it as the
  // script.
  const std::vector<std::string> fixed{"-NoProfile",     "-NonInteractive", "-ExecutionPolicy",
                                       "Bypass",         "-WindowStyle",    "Hidden",
                                       "-EncodedCommand"};
  for (const auto& script : scripts) {
    auto args = psArguments(script);
    // Stops the test on a wrong count, since the lines below read seven arguments and then index
    // the eighth.
    ASSERT_EQ(args.size(), 8u);
    EXPECT_EQ(std::vector<std::string>(args.begin(), args.begin() + 7), fixed);
    EXPECT_EQ(args[7].size() % 4, 0u);
    EXPECT_EQ(decodePsCommand(args[7]), script);
  }
  // The bytes themselves: "Aé🛒" is 41 00, E9 00, 3D D8 D2 DE in UTF-16LE.
  EXPECT_EQ(psEncode("Aé🛒"), "QQDpAD3Y0t4=");
}

// psQuote returns only the inside of a literal: the first case comes back unchanged, with no
// quotes around it, so the caller has to add them. PowerShell also accepts the typographic single
// quotes ‘ ’ ‚ ‛ as quote marks, so each of them is doubled with itself. Double quotes, straight
// or curly, mean nothing inside a single-quoted literal and are left alone.
TEST(Scripts, PsQuoteDoublesEverySingleQuote) {
  const std::pair<const char*, const char*> cases[] = {
      {"C:\\Program Files\\Tindaro", "C:\\Program Files\\Tindaro"},
      {"C:\\Users\\O'Brien", "C:\\Users\\O''Brien"},
      {"''", "''''"},
      {"a‘b’c‚d‛e", "a‘‘b’’c‚‚d‛‛e"},
      {"x'; Remove-Item C:\\ -Recurse; '", "x''; Remove-Item C:\\ -Recurse; ''"},
      {"“comillas” €", "“comillas” €"},
  };
  for (auto [in, want] : cases) EXPECT_EQ(psQuote(in), want) << in;
}

TEST(Scripts, APathCannotLeaveItsLiteral) {
  ShortcutPaths evil = kPaths;
  // Undoubled, the quote after x would end the literal and the rest of the folder name would run
  // as a command.
  evil.targetDir = "C:\\x'; Remove-Item -Recurse C:\\; 'y";
  std::string script = shortcutScript(evil);
  // The search includes the closing quote and the line feed, which shows that the literal ends
  // only at the end of the line, with the whole folder name still inside it.
  EXPECT_NE(script.find("$dir = 'C:\\x''; Remove-Item -Recurse C:\\; ''y'\n"), std::string::npos);
}

// The first four rows cross "keep the data" with "data inside the install folder". Keeping the
// data means deleting the program's own items by name, because removing the folder would take the
// data inside it along. Removing the data needs a second rmdir only when the data lies elsewhere.
TEST(DeletionCommand, FourCasesOfKeepAndInstall) {
  struct Case {
    const char* name;
    const char* installDir;
    const char* dataDir;
    bool keep;
    const char* want;
  };
  // The last three rows test how "inside" is decided. As plain text /pf/Tindaro2/data begins with
  // /pf/Tindaro, and a prefix comparison would wrongly leave out its rmdir.
  const Case cases[] = {
      {"per-user, data kept", "/u/Local/Tindaro", "/u/Local/Tindaro/data", true,
       "del /f /q \"/u/Local/Tindaro/Tindaro.exe\" & del /f /q \"/u/Local/Tindaro/logo.ico\" & "
       "rmdir /s /q \"/u/Local/Tindaro/vendor\""},
      {"per-user, data removed with the folder", "/u/Local/Tindaro", "/u/Local/Tindaro/data", false,
       "rmdir /s /q \"/u/Local/Tindaro\""},
      {"machine-wide, data kept", "/pf/Tindaro", "/u/Local/Tindaro/data", true,
       "del /f /q \"/pf/Tindaro/Tindaro.exe\" & del /f /q \"/pf/Tindaro/logo.ico\" & "
       "rmdir /s /q \"/pf/Tindaro/vendor\""},
      {"machine-wide, data removed apart", "/pf/Tindaro", "/u/Local/Tindaro/data", false,
       "rmdir /s /q \"/pf/Tindaro\" & rmdir /s /q \"/u/Local/Tindaro/data\""},
      {"a sibling folder with a longer name is not inside", "/pf/Tindaro", "/pf/Tindaro2/data",
       false, "rmdir /s /q \"/pf/Tindaro\" & rmdir /s /q \"/pf/Tindaro2/data\""},
      {"inside, spelt in other letter case", "/u/Local/Tindaro", "/U/LOCAL/tindaro/data", false,
       "rmdir /s /q \"/u/Local/Tindaro\""},
      {"accents, spaces and '&' stay inside the quotes", "/u/Muñoz & Cía/Tindaro",
       "/u/Muñoz & Cía/Tindaro/data", false, "rmdir /s /q \"/u/Muñoz & Cía/Tindaro\""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::string exe = std::string(c.installDir) + "/Tindaro.exe";
    DeletionCommand d = deletionCommand(c.installDir, exe, c.dataDir, c.keep);
    EXPECT_EQ(d.text, c.want);
    // None of these paths is one that has to be left out, not even the one with an ampersand,
    // which cmd takes literally between double quotes.
    EXPECT_TRUE(d.skipped.empty());
  }
}

TEST(DeletionCommand, LeavesOutWhatCmdCannotQuoteSafely) {
  // '%' would be expanded by cmd and '"' would end the quotes; a drive root
  // is never removed whole.
  DeletionCommand d =
      deletionCommand("/pf/Tindaro", "/pf/Tindaro/Tindaro.exe", "/u/100%PATH%", false);
  // One refused path doesn't cancel the rest: the install folder is still removed, and the data
  // folder is reported in skipped.
  EXPECT_EQ(d.text, "rmdir /s /q \"/pf/Tindaro\"");
  EXPECT_EQ(d.skipped, std::vector<std::string>{"/u/100%PATH%"});
  d = deletionCommand("/pf/Tindaro", "/pf/Tindaro/Tindaro.exe", "/", false);
  EXPECT_EQ(d.text, "rmdir /s /q \"/pf/Tindaro\"");
  EXPECT_EQ(d.skipped, std::vector<std::string>{"/"});
  // Here the install folder itself holds quotes. The data lies inside it and gets no command of
  // its own, so skipped has one entry and the text is empty.
  d = deletionCommand("/pf/x\" & del \"y", "/pf/x\" & del \"y/Tindaro.exe",
                      "/pf/x\" & del \"y/data", false);
  EXPECT_EQ(d.text, "");
  EXPECT_EQ(d.skipped, std::vector<std::string>{"/pf/x\" & del \"y"});
}

// A folder counts as inside itself, with or without a slash at the end. Dots are resolved before
// comparing, so /a/b/../c is /a/c and lies outside /a/b. Letter case is ignored beyond ASCII too,
// as the Ñ row shows.
TEST(IsInsideFolder, ComparesWholeParts) {
  struct Case {
    const char* path;
    const char* folder;
    bool inside;
  };
  const Case cases[] = {
      {"/a/b/c", "/a/b", true},         {"/a/b", "/a/b", true},      {"/a/b/", "/a/b", true},
      {"/a/b/c", "/a/b/", true},        {"/a/bc", "/a/b", false},    {"/a", "/a/b", false},
      {"/A/B/c", "/a/b", true},         {"/a/./b//c", "/a/b", true}, {"/a/b/../c", "/a/b", false},
      {"/x/ÑANDÚ/d", "/x/ñandú", true},
  };
  for (const auto& c : cases)
    EXPECT_EQ(isInsideFolder(c.path, c.folder), c.inside) << c.path << " in " << c.folder;
}
}  // namespace
