// Cells, numbers, days and file bytes of the spreadsheet exports.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "export/csv_file.h"
#include "export/local_stamp.h"
#include "export/numbers.h"
#include "store/json_read.h"

namespace {
using exports::csvCell;
using exports::dayCell;
using exports::fmoney;
using exports::fnum;
using exports::num;

// A semicolon, a quote or either line-break character forces quotes, and inner quotes are doubled.
// A comma does not, because the semicolon is the separator. Spaces at the ends are kept.
TEST(CsvCell, QuotesOnlyWhatASpreadsheetWouldSplit) {
  const std::pair<const char*, const char*> cases[] = {
      {"Yerba", "Yerba"},
      {"", ""},
      {"Coca 1,5L", "Coca 1,5L"},
      {"  0042 ", "  0042 "},
      {"Categoría", "Categoría"},
      {"Yerba; 1kg", "\"Yerba; 1kg\""},
      {"Chocolate \"Águila\"", "\"Chocolate \"\"Águila\"\"\""},
      {"\"", "\"\"\"\""},
      {"Lavandina\ncon cloro", "\"Lavandina\ncon cloro\""},
      {"a\r\nb", "\"a\r\nb\""},
      {"solo\r", "\"solo\r\""},
  };
  for (auto [in, want] : cases) EXPECT_EQ(csvCell(in), want) << in;
}

// A cell such as ="0042" is a formula whose result is text, so a spreadsheet keeps the leading
// zeros. An empty text or one with a line break comes back as it is.
TEST(KeptText, CodesAndPhonesOpenAsTheTextTheyAre) {
  const std::pair<const char*, const char*> cases[] = {
      {"00000017", "=\"00000017\""},
      {"0012345678905", "=\"0012345678905\""},
      {"+54 9 3751 12-3456", "=\"+54 9 3751 12-3456\""},
      {"K0001", "=\"K0001\""},
      {"a\"b", "=\"a\"\"b\""},
      {"", ""},
      {"11\n22", "11\n22"},
  };
  for (auto [in, want] : cases) EXPECT_EQ(exports::keptText(in), want) << in;
  // A text of 256 characters is also left without the formula.
  EXPECT_EQ(exports::keptText(std::string(256, '1')), std::string(256, '1'));
  // Written through csvCell, the formula's quotes are doubled like any other.
  EXPECT_EQ(csvCell(exports::keptText("0042")), "\"=\"\"0042\"\"\"");
}

// The mark is EF BB BF, the UTF-8 byte order mark. Quoting is done cell by cell, so a;b is wrapped
// while the separators stay bare, and an empty first cell makes its row start with a semicolon.
TEST(CsvFile, StartsWithTheMarkAndEndsEveryRowWithCrLf) {
  exports::CsvFile file{"Fecha", "Límite"};
  file.addRow({"05/03/2025", "a;b"});
  file.addRow({"", "x\"y"});
  EXPECT_EQ(file.bytes(),
            "\xEF\xBB\xBF"
            "Fecha;Límite\r\n05/03/2025;\"a;b\"\r\n;\"x\"\"y\"\r\n");
  // With no rows added, the mark and the header are still written.
  EXPECT_EQ(exports::CsvFile({"Solo"}).bytes(), "\xEF\xBB\xBFSolo\r\n");
}

// A text counts only when the whole of it is a finite decimal number: a space, a decimal comma, a
// 0x prefix or 1e999, which overflows a double, gives 0.
TEST(Num, ReadsNumbersAndNumericTextsElseZero) {
  const std::pair<const char*, double> cases[] = {
      {"1500", 1500},      {"-20.75", -20.75}, {"\"12.5\"", 12.5}, {"\"-3\"", -3},
      {"\"+4\"", 4},       {"\"1e3\"", 1000},  {"\".5\"", 0.5},    {"\"5.\"", 5},
      {"\"0042\"", 42},    {"\"doce\"", 0},    {"\"12,5\"", 0},    {"\" 12\"", 0},
      {"\"12 \"", 0},      {"\"\"", 0},        {"\"-\"", 0},       {"\"1e\"", 0},
      {"\"Infinity\"", 0}, {"\"NaN\"", 0},     {"\"1e999\"", 0},   {"\"0x10\"", 0},
      {"true", 0},         {"false", 0},       {"null", 0},        {"[1]", 0},
      {"{\"a\":1}", 0},
  };
  for (auto [json, want] : cases) {
    boost::json::value v;
    ASSERT_TRUE(store::parseJson(json, v).ok()) << json;
    EXPECT_EQ(num(v), want) << json;
  }
  EXPECT_EQ(num(nullptr), 0);
  EXPECT_EQ(num(boost::json::value(std::int64_t{-7})), -7);
}

// Nothing is rounded here, so 0.1 + 0.2 keeps all its digits. Negative zero loses its sign and
// infinity becomes 0.
TEST(Fnum, WritesPlainDecimalsWithADecimalComma) {
  const std::pair<double, const char*> cases[] = {
      {1500, "1500"},
      {1234.5, "1234,5"},
      {-20.75, "-20,75"},
      {0, "0"},
      {-0.0, "0"},
      {3, "3"},
      {0.5, "0,5"},
      {0.1 + 0.2, "0,30000000000000004"},
      {1e21, "1000000000000000000000"},
      {5e-7, "0,0000005"},
      {-5e-7, "-0,0000005"},
      {123456789.125, "123456789,125"},
      {std::numeric_limits<double>::infinity(), "0"},
  };
  for (auto [x, want] : cases) EXPECT_EQ(fnum(x), want) << x;
}

// The double nearest 1.005 lies slightly below it, so rounding its exact value would give 1,00;
// the cell must still read 1,01. An amount that rounds to nothing is written 0 without a minus
// sign, as for -0.004.
TEST(Fmoney, RoundsToCentsWhatSumsAndDifferencesLeaveBehind) {
  const std::pair<double, const char*> cases[] = {
      {1234.56 - 1175.93, "58,63"},
      {0.1 + 0.2, "0,3"},
      {9897348.629999999, "9897348,63"},
      {1.005, "1,01"},
      {-1.005, "-1,01"},
      {-20.75, "-20,75"},
      {1500, "1500"},
      {5e-7, "0"},
      {-0.004, "0"},
      {1e21, "1000000000000000000000"},
      {std::numeric_limits<double>::quiet_NaN(), "0"},
  };
  for (auto [x, want] : cases) EXPECT_EQ(fmoney(x), want) << x;
}

// Only a text that is exactly a year-month-day with dashes is turned round.
TEST(DayCell, StoredDaysReadAsTheOtherDateCells) {
  const std::pair<const char*, const char*> cases[] = {
      {"2025-03-10", "10/03/2025"}, {"", ""}, {"2025-03", "2025-03"}, {"7/3", "7/3"},
      {"2025-03-10 tarde", "2025-03-10 tarde"}, {"2025/03/10", "2025/03/10"},
  };
  for (auto [text, want] : cases) EXPECT_EQ(dayCell(text), want) << text;
}

TEST(Fnum, TextsThatHoldNumbersComeOutAsNumbers) {
  const std::pair<const char*, const char*> cases[] = {
      {"\"12.5\"", "12,5"},      {"\"-20.75\"", "-20,75"}, {"\"1e21\"", "1000000000000000000000"},
      {"\"5e-7\"", "0,0000005"}, {"\"palabra\"", "0"},     {"true", "0"},
  };
  for (auto [json, want] : cases) {
    boost::json::value v;
    ASSERT_TRUE(store::parseJson(json, v).ok()) << json;
    EXPECT_EQ(fnum(num(v)), want) << json;
  }
}
}  // namespace
