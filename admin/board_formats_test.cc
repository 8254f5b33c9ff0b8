#include "admin/board_formats.h"

#include <gtest/gtest.h>

#include <string>

#include "door/text.h"

namespace admin {
namespace {

// A cell a spreadsheet would run as a formula is written marked with "'",
// and an import reads back exactly the value that was written.
TEST(CsvTest, FormulaCellsAreMarkedAndReadBackAsWritten) {
  const struct {
    const char* value;
    const char* cell;  // as the CSV row holds it
  } cases[] = {
      {"=HYPERLINK(\"http://x\")", "\"'=HYPERLINK(\"\"http://x\"\")\""},
      {"+1 555 0100", "'+1 555 0100"},
      {"-5 Below", "'-5 Below"},
      {"@SUM(A1)", "'@SUM(A1)"},
      {"'=Quoted", "''=Quoted"},
      {"''+Twice", "'''+Twice"},
      {"'Til Dawn", "'Til Dawn"},
      {"Plain = Board", "Plain = Board"},
  };
  for (const auto& c : cases) {
    bbs::BbsRecord board = BlankBoard();
    board.BbsName = c.value;
    const std::string row = CsvRow(board);
    const std::size_t name = row.find(',') + 1;  // after the record column
    EXPECT_EQ(row.substr(name, std::string(c.cell).size() + 1), std::string(c.cell) + ",")
        << c.value;
    TableRead read;
    std::string error;
    ASSERT_TRUE(ReadCsv(CsvHeader() + row, &read, &error)) << error;
    ASSERT_EQ(read.boards.size(), 1u) << c.value << ": " << read.skipped[0];
    EXPECT_EQ(door::TrimText(read.boards[0].BbsName.view()), c.value);
  }
  bbs::BbsRecord tabbed = BlankBoard();
  tabbed.Location = "\tcmd";
  tabbed.Hours = "\rcmd";
  const std::string row = CsvRow(tabbed);
  EXPECT_NE(row.find(",'\tcmd,"), std::string::npos) << row;
  EXPECT_NE(row.find(",\"'\rcmd\","), std::string::npos) << row;
}

}  // namespace
}  // namespace admin
