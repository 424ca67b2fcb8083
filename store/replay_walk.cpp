#include "store/replay_walk.h"

#include <charconv>
#include <cmath>

#include "store/journal_check.h"
#include "store/journal_reader.h"
#include "store/json_scan.h"

namespace store {
namespace {
// The line's number: at its head as the store writes it, or wherever an older
// or hand-written line keeps it.
bool numberOf(std::string_view line, std::uint64_t& seq) {
  if (leadingSeq(line, seq)) return true;
  RawField field = topField(line, "seq");
  if (!field.present || field.isString) return false;
  double value = 0;
  auto [end, ec] = std::from_chars(field.text.data(), field.text.data() + field.text.size(), value);
  if (ec != std::errc() || end != field.text.data() + field.text.size()) return false;
  if (!(value >= 0) || value > 9.0e15 || value != std::floor(value)) return false;
  seq = static_cast<std::uint64_t>(value);
  return true;
}
}  // namespace

ReplayWalk::ReplayWalk(std::uint64_t applied, Apply apply)
    : start_(applied), apply_(std::move(apply)), current_(applied) {}

void ReplayWalk::beginFile(const std::string& file) {
  file_ = file;
  sealedSeen_ = false;
}

void ReplayWalk::line(std::string_view text) {
  if (text.empty()) return;
  std::string_view body;
  const LineCheck check = checkJournalLine(text, scratch_, body);
  // A file that holds checked lines holds no line without one after them:
  // such a line is a checked one cut short or damaged where its check stood.
  if (check == LineCheck::Damaged || (check == LineCheck::Unsealed && sealedSeen_)) return unreadable();
  if (check == LineCheck::Good) sealedSeen_ = true;
  std::uint64_t seq = 0;
  if (!numberOf(body, seq)) return unreadable();
  settleUnreadable(seq);
  settleHeld(seq);
  place(body, seq, check == LineCheck::Good);
}

void ReplayWalk::finish() {
  settleUnreadable(std::nullopt);
  settleHeld(std::nullopt);
}

void ReplayWalk::place(std::string_view body, std::uint64_t seq, bool trusted) {
  // A checked number is the one written; a gap before it means lines that
  // are gone, which nothing here can bring back.
  if (seq == current_ + 1 || (trusted && seq > current_)) {
    applyAs(body, seq, file_);
    return;
  }
  if (seq <= start_ && current_ == start_) return;  // the snapshot holds it
  if (trusted) {
    ++report_.of(file_).misplaced;  // a number already applied
    return;
  }
  held_ = Held{std::string(body), seq, current_, file_};
}

bool ReplayWalk::applyAs(std::string_view body, std::uint64_t seq, const std::string& file) {
  if (!apply_(body, seq)) {
    ++report_.of(file).unreadable;
    return false;
  }
  current_ = seq;
  ++count_;
  bytes_ += body.size() + 1;
  return true;
}

void ReplayWalk::settleHeld(std::optional<std::uint64_t> next) {
  if (!held_) return;
  Held h = std::move(*held_);
  held_.reset();
  // Nothing is applied while a line is held: current_ is still h.after.
  if (next && *next == h.after + 2) {
    // Only its number was damaged: it stands where the expected one should.
    if (applyAs(h.text, h.after + 1, h.file)) {
      JournalDamage& d = report_.of(h.file);
      ++d.misplaced;
      ++d.renumbered;
    }
    return;
  }
  const bool jump = h.claimed > h.after && (next ? *next == h.claimed + 1 : true);
  if (jump) {
    applyAs(h.text, h.claimed, h.file);
    return;
  }
  if (next && *next <= start_ && h.after == start_) return;  // among lines the snapshot holds
  ++report_.of(h.file).misplaced;
}

void ReplayWalk::unreadable() {
  if (unnoted_ > 0 && unnotedFile_ != file_) settleUnreadable(std::nullopt);
  unnotedFile_ = file_;
  ++unnoted_;
}

void ReplayWalk::settleUnreadable(std::optional<std::uint64_t> next) {
  if (unnoted_ == 0) return;
  // Followed by a line the snapshot holds: an earlier start met it already,
  // and nothing after it was lost.
  if (!(next && *next <= start_ && current_ == start_)) report_.of(unnotedFile_).unreadable += unnoted_;
  unnoted_ = 0;
}

}  // namespace store
