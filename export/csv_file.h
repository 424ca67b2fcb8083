#pragma once
// One CSV file as a spreadsheet opens it: UTF-8 with a byte-order mark, ";"
// between cells and "\r\n" after every row, the last one included.
#include <cstddef>
#include <initializer_list>
#include <string>
#include <string_view>

namespace exports {

// A cell as written: quoted, with its quotes doubled, only when it holds a
// semicolon, a double quote, a line feed or a carriage return.
std::string csvCell(std::string_view text);

// A code or a phone number as a spreadsheet must keep it: written as the
// formula ="00017", which Excel, LibreOffice Calc and Google Sheets open as the
// text 00017 with nothing added (a bare 00017 becomes the number 17, and a
// leading tab or apostrophe stays in the cell as a character of its own).
// Other CSV readers see the same columns with the value inside ="...". An
// empty text stays empty; a text a formula cannot hold (a line break, more
// than 255 bytes) is written as it is.
std::string keptText(std::string_view text);

// Rows are encoded as they are added, so a file costs no more than its bytes.
class CsvFile {
 public:
  explicit CsvFile(std::initializer_list<std::string_view> header);
  // Every row has as many cells as the header.
  void addRow(std::initializer_list<std::string_view> cells);
  const std::string& bytes() const { return bytes_; }

 private:
  std::size_t columns_;
  std::string bytes_;
};

}  // namespace exports
