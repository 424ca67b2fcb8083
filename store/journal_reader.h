#pragma once
// Reading the journal back at start.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace store {

// Journal files ("*.jsonl") of the folder, sorted by name, that is by day.
std::vector<std::string> journalFiles(const std::string& folder);

// The number of the last line of a journal file that starts the way the
// store writes lines ({"seq":N,), read from the file's end; 0 when none is
// found there (an empty file, a hand-written one, or a last line too long for
// the look).
std::uint64_t lastLineSeq(const std::string& file);

// The N of a line starting {"seq":N, (the form journalLine writes).
bool leadingSeq(std::string_view line, std::uint64_t& seq);

// The stamp and the id of a line in the form the store writes, when it has an
// id ({"seq":N,"t":"..","id":"..",); false otherwise.
bool journalLineId(std::string_view line, std::string_view& stamp, std::string_view& id);

// One operation of a journal line: a set, update, delete or add, with its data as
// the canonical text in the line (empty when the line has none).
struct JournalOp {
  std::string_view op;
  std::string path;
  std::string_view data;
};
// Splits a line in the exact form the store writes (one operation, or a batch
// of them) without building a tree. False when the line has any other shape;
// it then takes the full parse.
bool splitJournalLine(std::string_view line, std::uint64_t& seq, std::vector<JournalOp>& ops);

// Calls onLine for each line of the file (line feed removed, and a carriage
// return before it). Lines of any length are read: a journal line can be
// several times the 2 MiB body limit once escaped, and skipping it would skip
// acknowledged operations. Returns false when the file cannot be opened.
bool forEachLine(const std::string& file, const std::function<void(std::string_view)>& onLine);

}  // namespace store
