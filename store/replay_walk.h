#pragma once
// Which journal lines the replay at start applies, and under which number.
// Numbers grow by exactly one per accepted operation, so a line is expected
// to carry the number after the last one applied. A line that does not is
// never allowed to hide the good lines after it: a line whose check fails is
// passed by; a line without a check whose number does not fit is held until
// the next line shows whether only its number was damaged (the next one
// carries the number after the expected one: applied in its place), whether
// the numbers really jump there (the next one follows it: applied), or
// whether it fits nowhere (passed by). Everything out of the ordinary is
// noted in the report, per file.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "store/replay_report.h"

namespace store {

class ReplayWalk {
 public:
  // Applies one line (as journalLine writes it, without its check) as number
  // `seq`; false when it does not decode.
  using Apply = std::function<bool(std::string_view line, std::uint64_t seq)>;

  // `applied`: the number the store holds before the replay (its snapshot's).
  ReplayWalk(std::uint64_t applied, Apply apply);

  void beginFile(const std::string& file);
  // One line of the current file, line feed removed.
  void line(std::string_view text);
  // After the last file: settles a line still held.
  void finish();

  std::uint64_t seq() const { return current_; }
  std::size_t applied() const { return count_; }
  // Bytes of the lines applied.
  std::uint64_t bytes() const { return bytes_; }
  ReplayReport& report() { return report_; }

 private:
  struct Held {
    std::string text;
    std::uint64_t claimed = 0;
    std::uint64_t after = 0;  // the number applied when it was met
    std::string file;
  };
  void place(std::string_view body, std::uint64_t seq, bool trusted);
  bool applyAs(std::string_view body, std::uint64_t seq, const std::string& file);
  // The next numbered line carries `next` (none at the end).
  void settleHeld(std::optional<std::uint64_t> next);
  void settleUnreadable(std::optional<std::uint64_t> next);
  void unreadable();

  const std::uint64_t start_;
  const Apply apply_;
  std::uint64_t current_;
  std::size_t count_ = 0;
  std::uint64_t bytes_ = 0;
  std::string file_;
  bool sealedSeen_ = false;  // the current file holds lines with a check
  std::optional<Held> held_;
  // Unreadable lines met since the last numbered one, not yet noted: those
  // among lines the snapshot already holds were looked at by an earlier start.
  std::size_t unnoted_ = 0;
  std::string unnotedFile_;
  std::string scratch_;
  ReplayReport report_;
};

}  // namespace store
