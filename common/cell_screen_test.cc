/*
 * Checks CellScreen against the door's own screen, cell by cell, and AdvertRows by the text and
 * attributes of the rows it returns. The door's side draws through shared session state, so its
 * cells are copied out before the session is started afresh and the same record is drawn into a
 * CellScreen. Text and Texts reduce rows to strings for the tests where colours do not matter.
 */
#include "common/cell_screen.h"

#include <gtest/gtest.h>

#include <string>

#include "common/record_screen.h"
#include "door/door_state.h"
#include "door/local_screen.h"
#include "door/session.h"

namespace bbs {
namespace {

void NoCarrierCheck() {}

// Trailing blanks are dropped. On a row of blanks the search gives npos, and npos + 1 wraps to 0,
// so the result is "".
std::string Text(const CellRow& row) {
  std::string text;
  for (const Cell& c : row) text += static_cast<char>(c.glyph);
  return text.substr(0, text.find_last_not_of(' ') + 1);
}

std::vector<std::string> Texts(const std::vector<CellRow>& rows) {
  std::vector<std::string> texts;
  for (const CellRow& row : rows) texts.push_back(Text(row));
  return texts;
}

// The name holds an escape sequence and a macro, both of which must be shown and not obeyed. Each
// drawing gets a fresh record, as DrawRecordScreen takes a pointer it could write through.
BbsRecord Board() {
  BbsRecord r;
  r.Clear();
  r.RecordNumber = 3;
  r.BbsName = "The \x1b[2J@USER@ Pit";
  r.BbsSysop = "Ann Ode";
  r.BbsNumber = "(555)123-4567";
  r.Location = "Dayton, OH";
  r.AccessKind = 1;
  r.CostKind = 2;
  r.AudienceKind = 3;
  r.NodeKind = 2;
  r.Software = "Mystic";
  r.NetworkName[0] = "FidoNet";
  r.NodeNumber[0] = "1:2/3";
  r.Description[0] = "Files \xDB\xB2 and doors";
  return r;
}

// The record screen drawn onto the door's own local screen in local mode,
// as the sysop's console shows it, holds the same cells as the cell
// screen's rows.
TEST(CellScreen, DrawsTheRecordScreenCellForCellAsTheDoorDoes) {
  door::StartFreshSession();           // local mode: no line is open
  door::Time().LogoffMinute = 100000;  // no time warnings
  door::Screen().SelectWindow(1);
  door::Screen().SetAttribute(7, 0);  // what earlier tests left: blanks take it
  BbsRecord forDoor = Board();
  DrawRecordScreen(&forDoor, NoCarrierCheck);
  std::array<std::uint8_t, door::LocalScreen::kBytes> shown = door::Screen().Cells();
  door::StartFreshSession();

  CellScreen cells;
  BbsRecord forCells = Board();
  DrawRecordScreen(&forCells, NoCarrierCheck, cells);
  const std::vector<CellRow> rows = cells.Rows();
  // The loop below compares only the rows returned, so these bounds keep a nearly empty result
  // from passing.
  ASSERT_GE(rows.size(), 20u);
  ASSERT_LE(rows.size(), 23u);
  for (std::size_t r = 0; r < rows.size(); ++r)
    for (int c = 0; c < door::LocalScreen::kColumns; ++c) {
      // Two bytes a cell: row 1, column 2 is at (80 + 2) * 2 = 164, with its attribute at 165.
      const std::size_t at = (r * door::LocalScreen::kColumns + c) * 2;
      ASSERT_EQ(rows[r][c], (Cell{shown[at], shown[at + 1]})) << "row " << r << " col " << c;
    }
  EXPECT_EQ(Text(rows[0]).find("The ?[2J@USER@ Pit"), 28u);  // centred, verbatim
}

// In the first case "ab" and three steps forward put c in column 6; two steps back from column 7
// put d in column 5, which gives "ab  dc".
TEST(AdvertRows, AppliesCursorMovesColoursAndTheDoorsLineRules) {
  struct Case {
    const char* what;
    std::string raw;
    std::vector<std::string> texts;
  } cases[] = {
      {"cursor forward and back", "ab\x1b[3Cc\x1b[2Dd\r\n", {"ab  dc"}},
      {"absolute position", "\x1b[3;5Hx\r\n", {"", "", "    x"}},
      {"a bare LF is a new line", "one\ntwo\n", {"one", "two"}},
      {"80 characters then CR LF leave no blank row",
       std::string(80, '=') + "\r\nnext\r\n",
       {std::string(80, '='), "next"}},
      {"a lone @ swallows the next character", "sysop@home.net\r\n", {"sysopome.net"}},
      {"macros show nothing; @CLS@ clears", "old\r\n@CLS@new @USER@!\r\n", {"new !"}},
      {"text ends at Ctrl-Z",
       "kept\r\n\x1a"
       "dropped\r\n",
       {"kept"}},
      {"a cursor report is not answered or shown", "x\x1b[6ny\r\n", {"xy"}},
  };
  for (const Case& c : cases) EXPECT_EQ(Texts(AdvertRows(c.raw)), c.texts) << c.what;
}

TEST(AdvertRows, KeepsAttributesAsTheCallerSeesThem) {
  // ANSI and the attribute byte number colours differently: ANSI yellow 33 is 6, plus 8 for
  // bright, and blue 44 is 1, hence 0x1E. Red 31 is 4, and blink adds 0x80, hence 0x84.
  const auto rows = AdvertRows("\x1b[1;33;44mA\x1b[0;5;31mB\x1b[0m@X1FC@X8ED\xDB\r\n");
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0][0], (Cell{'A', 0x1E}));  // bright yellow on blue
  EXPECT_EQ(rows[0][1], (Cell{'B', 0x84}));  // blinking red
  EXPECT_EQ(rows[0][2], (Cell{'C', 0x1F}));  // a colour code
  EXPECT_EQ(rows[0][3], (Cell{'D', 0x0E}));  // background 8: its dim form, no blink
  EXPECT_EQ(rows[0][4], (Cell{0xDB, 0x0E}));
  // Nothing was written here, so the cell has the default attribute.
  EXPECT_EQ(rows[0][5], (Cell{' ', 0x07}));
}

TEST(AdvertRows, KeepsRowsThatScrollOffTheTerminal) {
  std::string raw;
  for (int n = 1; n <= 40; ++n) raw += "line " + std::to_string(n) + "\r\n";
  raw += "\x1b[1;1Htop";  // the terminal's top row, not the advertisement's first
  const auto texts = Texts(AdvertRows(raw));
  ASSERT_EQ(texts.size(), 40u);
  EXPECT_EQ(texts[0], "line 1");
  EXPECT_EQ(texts[40 - (CellScreen::kRows - 1)], "tope 17");
  EXPECT_EQ(texts[39], "line 40");
}

TEST(AdvertRows, HoldsAnEndlessScreenToABoundedNumberOfRows) {
  // The limit is the 1000 rows kept from scrolling plus those still on the screen.
  EXPECT_LE(AdvertRows(std::string(60000, '\n')).size(), 1000u + CellScreen::kRows);
}

}  // namespace
}  // namespace bbs
