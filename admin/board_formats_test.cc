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
    const std::string row = CsvRow(board, 1);
    const std::size_t name = row.find(',') + 1;  // after the record column
    EXPECT_EQ(row.substr(name, std::string(c.cell).size() + 1), std::string(c.cell) + ",")
        << c.value;
    TableRead read;
    std::string error;
    ASSERT_TRUE(ReadCsv(CsvHeader() + row, &read, &error)) << error;
    ASSERT_EQ(read.boards.size(), 1u) << c.value << ": " << read.skipped[0];
    EXPECT_EQ(door::TrimText(read.boards[0].BbsName.view()), c.value);
  }
}

// A control character, which an import refuses, is exported as the door
// shows it, so that every export reads back: the same bytes where the
// field has none, and the same row when written again.
TEST(TableTest, ExportsReadBackWithControlCharactersShownAsTheDoorShowsThem) {
  const struct {
    const char* location;  // code page 437 bytes
    const char* cell;      // as the CSV row holds it
    const char* back;      // as the import stores it
  } cases[] = {
      {"\tcmd", "?cmd", "?cmd"},  // no longer a formula's start
      {"\rcmd", "?cmd", "?cmd"},
      {"Line\r\nBreak", "Line??Break", "Line??Break"},
      {"\x1b[31mRed\x07", "?[31mRed?", "?[31mRed?"},
      {"Del\x7f", "Del?", "Del?"},
      {"Caf\x82 \x01", "Caf\xc3\xa9 ?", "Caf\x82 ?"},  // a high byte stays exact
      {"-5 \x1f", "'-5 ?", "-5 ?"},
      {"Plain", "Plain", "Plain"},
  };
  for (const auto& c : cases) {
    bbs::BbsRecord board = BlankBoard();
    board.BbsName = "Board";
    board.Location = c.location;
    const std::string row = CsvRow(board, 1);
    EXPECT_NE(row.find("," + std::string(c.cell) + ","), std::string::npos) << row;
    for (const bool csv : {true, false}) {
      TableRead read;
      std::string error;
      ASSERT_TRUE(csv ? ReadCsv(CsvHeader() + row, &read, &error)
                      : ReadJson("[" + JsonObject(board, 1) + "]", &read, &error))
          << error;
      ASSERT_EQ(read.boards.size(), 1u) << c.cell << ": " << read.skipped[0];
      EXPECT_EQ(door::TrimText(read.boards[0].Location.view()), c.back) << csv;
      EXPECT_EQ(CsvRow(read.boards[0], 1), row) << csv;
    }
  }
}

}  // namespace
}  // namespace admin
