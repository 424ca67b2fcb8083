#pragma once
// Every journal line carries a check of its own bytes, so a line damaged on
// the disk (a changed digit, a torn write, a block of another file) is found
// and passed by instead of being read as something it never said. The check
// is the last member of the line's object:
//   {"seq":12,"t":"..","op":"set","path":"..","data":{..},"c":"1a2b3c4d"}
// where the eight lower-case hex digits are the CRC-32 of every byte before
// ,"c": . The line stays one JSON object, and lines written before checks
// existed (without it) are still read.
#include <cstdint>
#include <string>
#include <string_view>

namespace store {

// Ends a line whose last member is written ("{..,"data":..") with its check,
// the closing brace and the line feed.
void sealJournalLine(std::string& line);

enum class LineCheck {
  Good,      // carries a check, and its bytes match it
  Unsealed,  // carries no check (written before checks, or cut short)
  Damaged,   // carries a check its bytes do not match
};

// Looks at one line (without its line feed). For a good line `body` is the
// line as it would read without its check (built in `scratch`); for an
// unsealed one it is the line itself.
LineCheck checkJournalLine(std::string_view line, std::string& scratch, std::string_view& body);
// The same, without the body.
LineCheck checkJournalLine(std::string_view line);

}  // namespace store
