#pragma once
// Operating-system facilities the rest of the program uses. One implementation
// per system (platform/posix/, platform/win32/); nothing outside this folder
// includes a system header of either kind. Text is UTF-8 throughout, paths
// included; the Windows side converts at its edge.
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/status.h"

namespace platform {

// --- user interface and processes -------------------------------------------

// A modal message. For a question, true when the user answered yes; otherwise
// always true. On systems without message boxes the text goes to the terminal
// (and a question reads the answer from it; no terminal means no).
bool msgBox(const std::string& title, const std::string& text, bool question, bool isError);

// Opens the address in the user's default browser; failures are ignored.
void openBrowser(const std::string& url);

// Starts a process that outlives the caller, without a window or console.
Status startDetached(const std::string& executable, const std::vector<std::string>& args);

// Full path of the running executable, or nothing when it cannot be found.
std::optional<std::string> executablePath();

// The arguments after the program name, as UTF-8 (Windows hands main() its
// arguments in the ANSI code page, which loses "ñ" in a folder name).
std::vector<std::string> commandLineArgs(int argc, char** argv);

// Starts the executable with administrator rights, Windows asking the user
// for consent first; does not wait. False when it was not started (consent
// refused, or a system without such a request).
bool startElevated(const std::string& executable, const std::string& parameters);

struct ProcessResult {
  int exitCode = 0;
  std::string output;  // standard output and standard error together
};
// Runs the program without a window or console, waits for it to end and
// collects its output. An error only when it could not be started.
Status runHidden(const std::string& program, const std::vector<std::string>& args,
                 ProcessResult& result);

// The PowerShell that scripts run with: "powershell.exe" of the system on
// Windows; "pwsh" or "powershell" from the PATH elsewhere; nothing when none.
std::optional<std::string> powerShellProgram();

// Starts the Windows command interpreter as `cmd.exe /c <command>`, detached
// and without a window, not waited for. The command text reaches it exactly
// as given. On other systems a "cmd.exe" on the PATH stands in for it.
Status startCommandInterpreter(const std::string& command);

// Lower-case form of UTF-8 text, for comparing file names the way Windows
// does: without regard to letter case, "Ñ" and "ñ" alike.
std::string foldCase(const std::string& utf8);

std::string homeDir();
// Value of an environment variable; empty when unset.
std::string getEnv(const char* name);

// Where per-user application data lives when LOCALAPPDATA is unset.
std::string localAppDataFallback();
// Where programs are installed when ProgramFiles is unset.
std::string programFilesFallback();

// --- time ----------------------------------------------------------------------

// Broken-down local time plus the zone's offset from UTC in seconds.
struct LocalTime {
  std::tm tm{};
  long utcOffsetSeconds = 0;
};
LocalTime localTime(std::int64_t unixSeconds);

// --- memory ----------------------------------------------------------------------

// Hands freed heap memory back to the system. Loading a big store leaves
// hundreds of MB of small freed blocks behind that the allocator would keep.
void releaseFreeMemory();

// --- threads ---------------------------------------------------------------------

// Lowers the calling thread's CPU and disk priority, for background work
// (snapshot saves, exports) that must never slow down a sale.
void lowerThreadPriority();

// --- files -----------------------------------------------------------------------

// std::fopen with a UTF-8 path.
std::FILE* openFile(const std::string& path, const char* mode);
// Reads the whole file into `out`. `missing`, when given, tells whether the
// file did not exist.
Status readFile(const std::string& path, std::string& out, bool* missing = nullptr);
// Reads the whole file into one block that is not cleared first (a snapshot
// runs to a hundred MB and more) and is backed by large pages where the
// system offers them. `missing` as in readFile.
Status readWholeFile(const std::string& path, std::shared_ptr<char[]>& block, std::size_t& size,
                     bool* missing = nullptr);
// Asks for large pages behind a big block not yet touched; a hint only.
void adviseLargePages(void* block, std::size_t size);
// Deletes a file (not a folder).
Status removeFile(const std::string& path);

// A file opened for appending whose writes can be forced to disk.
class AppendFile {
 public:
  AppendFile() = default;
  ~AppendFile();
  AppendFile(const AppendFile&) = delete;
  AppendFile& operator=(const AppendFile&) = delete;

  // Opens (creating with 0644) for appending; syncs the folder entry when the
  // file is new so it survives a power cut.
  Status open(const std::string& path);
  bool isOpen() const { return fd_ >= 0; }
  std::uint64_t size() const { return size_; }
  // True for an empty file or one whose last byte is a line feed.
  bool endsWithNewline() const { return endsWithNewline_; }
  Status append(const std::string& bytes);
  Status sync();
  // Cuts the file back to an earlier size (undoing a failed append).
  Status truncate(std::uint64_t size);
  void close();

 private:
  int fd_ = -1;
  std::uint64_t size_ = 0;
  bool endsWithNewline_ = true;
};

// A file written from start to end in pieces (a snapshot of a hundred MB and
// more), whose written data can be pushed to the disk a slice at a time so it
// never piles up in front of the journal's flushes.
class OutFile {
 public:
  OutFile() = default;
  ~OutFile();
  OutFile(const OutFile&) = delete;
  OutFile& operator=(const OutFile&) = delete;

  // Created or truncated with the given permissions.
  Status open(const std::string& path, unsigned mode);
  Status write(std::string_view bytes);
  // Waits until everything written so far has gone to the disk (without
  // asking the disk to empty its own cache; sync() does that). A no-op where
  // the system has no such call.
  Status writeBack();
  Status sync();
  Status close();

 private:
  int fd_ = -1;
  std::uint64_t written_ = 0;
  std::uint64_t writtenBack_ = 0;
};

// Copies a file's bytes (replacing `to`), without reading them into memory.
Status copyFile(const std::string& from, const std::string& to);
// A second name for the same file; fails where the file system has no links.
Status hardLink(const std::string& existing, const std::string& newName);

// Writes the whole file (created or truncated with the given permissions);
// with syncToDisk the data is flushed to disk before the file is closed.
Status writeFile(const std::string& path, const std::string& bytes, unsigned mode, bool syncToDisk);
// Replaces `to` with `from` in one step.
Status renameReplace(const std::string& from, const std::string& to);
// Makes a folder's entries (a new or renamed file) durable.
Status syncDir(const std::string& dir);

// --- randomness --------------------------------------------------------------------

// Fills `out` with `size` bytes from the operating system's secure random
// source (secrets and codes are made from them).
Status randomBytes(void* out, std::size_t size);

// --- network ---------------------------------------------------------------------

// Whether a listening socket should set SO_REUSEADDR. On POSIX it only lets a
// restarted server bind past connections of the old one in TIME_WAIT. On
// Windows that is the default already, and SO_REUSEADDR would instead let a
// second program take over a port in use, so a taken port would go unnoticed.
bool reuseListenAddress();

struct NetInterface {
  std::string name;
  bool up = false;
  bool loopback = false;
  // Raw addresses: 4 bytes for IPv4, 16 for IPv6.
  std::vector<std::vector<unsigned char>> addresses;
};
// Interfaces in the order the system lists them; an error gives none.
std::vector<NetInterface> netInterfaces();

// This computer's own name on the network ("kiosco-pc"); empty when unknown.
std::string hostName();

struct HttpResult {
  int status = 0;
  std::string body;
};
// GET with a whole-request time-out; the body is cut off (with an error) past
// maxBytes. A transport error, time-out or oversize body is an error.
Status httpGet(const std::string& url, std::chrono::milliseconds timeout, std::size_t maxBytes,
               HttpResult& result);
// POST of a JSON body (Content-Type: application/json), otherwise as httpGet.
Status httpPostJson(const std::string& url, const std::string& body,
                    std::chrono::milliseconds timeout, std::size_t maxBytes, HttpResult& result);

}  // namespace platform
