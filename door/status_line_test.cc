/*
 * Checks the status line's layout from its cells alone, without a screen. Caller supplies one
 * ordinary state, which a test changes where needed and passes three times, since DoorState serves
 * as caller, line and time. RowText and AttributeAt then take the result apart into characters and
 * colours.
 */
#include "door/status_line.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <utility>

namespace door {
namespace {

// Takes every second byte of the row, leaving the attributes out; a row is 160 bytes long.
std::string RowText(const StatusCells& cells, int row) {
  std::string text;
  for (int col = 0; col < 80; ++col) text += static_cast<char>(cells[row * 160 + col * 2]);
  return text;
}
std::uint8_t AttributeAt(const StatusCells& cells, int row, int column) {
  return cells[row * 160 + (column - 1) * 2 + 1];
}
// An 80-column row with each text placed from its 1-based column.
std::string Row(std::initializer_list<std::pair<int, std::string>> parts) {
  std::string row(80, ' ');
  // Overwrites as many blanks as the text has characters, so the row stays 80 long if the text
  // ends by column 80.
  for (const auto& [column, text] : parts) row.replace(column - 1, text.size(), text);
  return row;
}

DoorState Caller() {
  DoorState d;
  d.UserName = "JOHN SMITH";
  d.BaudRate = 38400;
  d.Graphics = 1;
  d.TimeLeft = 45;
  d.ProgramName = "Boardfolio";
  d.ProgramVersion = "1.9";
  d.DoorStartTime = "23:50";
  return d;
}

TEST(StatusLineTest, LaysOutBothRowsColumnForColumn) {
  DoorState d = Caller();
  StatusCells cells = BuildStatusLine(d, d, d, "23:55");
  EXPECT_EQ(RowText(cells, 0),
            Row({{3, " (38400) JOHN SMITH"}, {40, "()"}, {46, "(GR)"}, {62, "Timeleft : 45"}}));
  // "Boardfolio 1.9" is 14 long: INT((48 - 14) / 2) = 17 blanks after the mark.
  EXPECT_EQ(RowText(cells, 1),
            Row({{1, " Hatchwork 4.0B"}, {33, "Boardfolio 1.9"}, {68, "23:50 23:55"}}));
  // One column is sampled from each area: the mark, the program, the blank where a pending exit
  // would show, and the last column, which no field reaches.
  EXPECT_EQ(AttributeAt(cells, 1, 2), kMarkAttribute);
  EXPECT_EQ(AttributeAt(cells, 1, 33), kStatusAttribute);
  EXPECT_EQ(AttributeAt(cells, 1, 73), kStatusAttribute);
  EXPECT_EQ(AttributeAt(cells, 0, 80), kStatusAttribute);
}

// Every case starts from a new Caller and changes only what it names, so the cases do not depend
// on each other.
TEST(StatusLineTest, ShowsTogglesGraphicsNodeAndPendingExit) {
  struct Case {
    const char* name;
    void (*set)(DoorState&);
    int row, column;
    std::string text;
    std::uint8_t attribute;
  } cases[] = {
      {"local", [](DoorState& d) { d.Local = true; }, 0, 3, " (Local) JOHN", kStatusAttribute},
      {"printer", [](DoorState& d) { d.PrinterOn = true; }, 0, 40, "(P)  ", kStatusAttribute},
      {"all toggles", [](DoorState& d) { d.PrinterOn = d.PageBell = d.CallerAlarm = true; }, 0, 40,
       "(PBA)", kStatusAttribute},
      {"plain text", [](DoorState& d) { d.Graphics = 0; }, 0, 46, "(NGR)", kStatusAttribute},
      {"avatar", [](DoorState& d) { d.Graphics = 2; }, 0, 46, "(AVT)", kStatusAttribute},
      {"node",
       [](DoorState& d) {
         d.NetworkMode = 1;
         d.Node = 3;
       },
       0, 1, " 3", kNodeAttribute},
      {"no node without network", [](DoorState& d) { d.Node = 3; }, 0, 1, "  ", kStatusAttribute},
      {"exit to dos", [](DoorState& d) { d.ExitToDos = true; }, 1, 73, "X", kPendingAttribute},
      {"sysop next", [](DoorState& d) { d.SysopNext = true; }, 1, 73, "N", kPendingAttribute},
  };
  for (const Case& c : cases) {
    DoorState d = Caller();
    c.set(d);
    StatusCells cells = BuildStatusLine(d, d, d, "23:55");
    // Blanks at the end of an expected text count too: "(P)  " also proves that no other toggle is
    // shown.
    EXPECT_EQ(RowText(cells, c.row).substr(c.column - 1, c.text.size()), c.text) << c.name;
    EXPECT_EQ(AttributeAt(cells, c.row, c.column), c.attribute) << c.name;
  }
}

TEST(StatusLineTest, LongNamesAreCutAtTheRightEdge) {
  DoorState d = Caller();
  d.ProgramName = std::string(70, 'P');
  d.TimeLeft = 1234567;
  StatusCells cells = BuildStatusLine(d, d, d, "23:55");
  // The text is 18 characters from column 62, so it ends in column 79 and leaves one blank.
  EXPECT_EQ(RowText(cells, 0).substr(61), "Timeleft : 1234567 ");
  // Name and version make 74 characters, which leaves no padding: they start in column 16 and are
  // cut at column 80.
  EXPECT_EQ(RowText(cells, 1).substr(15, 10), "PPPPPPPPPP");
}

}  // namespace
}  // namespace door
