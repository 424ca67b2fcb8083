/*
 * Encodes rows straight into one growing byte string. The constructor puts the byte-order mark
 * first and then the header, which goes through the same appendRow as the data rows, so quoting
 * and line ends are alike throughout.
 */
#include "export/csv_file.h"

#include <cassert>

namespace exports {
namespace {
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

bool needsQuotes(std::string_view text) {
  for (char c : text)
    if (c == ';' || c == '"' || c == '\n' || c == '\r') return true;
  return false;
}

void appendCell(std::string& out, std::string_view text) {
  if (!needsQuotes(text)) {
    out += text;
    return;
  }
  out.push_back('"');
  for (char c : text) {
    if (c == '"') out.push_back('"');
    out.push_back(c);
  }
  out.push_back('"');
}

void appendRow(std::string& out, std::initializer_list<std::string_view> cells) {
  bool first = true;
  for (std::string_view cell : cells) {
    if (!first) out.push_back(';');
    first = false;
    appendCell(out, cell);
  }
  out += "\r\n";
}
}  // namespace

std::string csvCell(std::string_view text) {
  std::string out;
  appendCell(out, text);
  return out;
}

std::string keptText(std::string_view text) {
  if (text.empty() || text.size() > 255 || text.find_first_of("\r\n") != std::string_view::npos)
    return std::string(text);
  // This is the formula itself; the quoting of cells comes on top when the row is added. So 00017
  // becomes ="00017" here and "=""00017""" in the file.
  std::string out = "=\"";
  for (char c : text) {
    if (c == '"') out.push_back('"');
    out.push_back(c);
  }
  out.push_back('"');
  return out;
}

CsvFile::CsvFile(std::initializer_list<std::string_view> header)
    : columns_(header.size()), bytes_(kByteOrderMark) {
  appendRow(bytes_, header);
}

void CsvFile::addRow(std::initializer_list<std::string_view> cells) {
  assert(cells.size() == columns_);
  appendRow(bytes_, cells);
}

}  // namespace exports
