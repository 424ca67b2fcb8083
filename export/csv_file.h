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
