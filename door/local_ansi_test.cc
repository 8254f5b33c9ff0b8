/*
 * Checks escape sequences from end to end, through LocalScreen's writes down to the cells,
 * attributes and cursor they leave. A table drives one parameterised test, which puts text in
 * window 2 first so that each case also shows that window 1's sequences stay inside window 1. A
 * separate test runs SequenceFramer alone, to pin the byte at which each kind of sequence ends.
 */
#include "door/local_ansi.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "door/local_screen_for_test.h"

namespace door {
namespace {

// Row and column count from 1 on the whole screen. The attribute is a PC byte: foreground in the
// low three bits, 8 for bold, background in bits 4 to 6 and 0x80 for blink.
struct Cell {
  int row, col;
  char ch;
  int attribute;
};

struct AnsiCase {
  // Becomes part of the test's name, so it must be unique and hold only letters, digits and
  // underscores.
  const char* name;
  std::vector<std::string> writes;  // one after the other, as the kit writes
  int wantRow, wantCol;             // window 1's cursor afterwards
  std::vector<std::pair<int, std::string>> wantRows;
  std::vector<Cell> wantCells;
};

class LocalAnsiTest : public testing::TestWithParam<AnsiCase> {};

// An ANSI advertisement written to the sysop's screen looks as it does on
// the caller's terminal: the sequences act, nothing of them is shown.
TEST_P(LocalAnsiTest, SequencesActOnTheWindow) {
  const AnsiCase& c = GetParam();
  LocalScreen s;
  s.SelectWindow(2);
  s.Write("status");
  s.SelectWindow(1);
  // Gives every case the same start, attribute 0x07; the cases that set no colour or only a
  // background rely on it.
  s.SetAttribute(7, 0);
  // The strings stay separate writes because an unfinished sequence must carry over:
  // SplitOverWrites cuts ESC[31m into three pieces.
  for (const std::string& w : c.writes) s.Write(w);
  EXPECT_EQ(s.window(1).row, c.wantRow);
  EXPECT_EQ(s.window(1).col, c.wantCol);
  for (const auto& [row, text] : c.wantRows) EXPECT_EQ(RowText(s, row), text) << "row " << row;
  for (const Cell& cell : c.wantCells) {
    EXPECT_EQ(s.CharAt(cell.row, cell.col), static_cast<std::uint8_t>(cell.ch))
        << cell.row << "," << cell.col;
    EXPECT_EQ(s.AttributeAt(cell.row, cell.col), cell.attribute) << cell.row << "," << cell.col;
  }
  EXPECT_EQ(RowText(s, 24), "status");  // the status line is never touched
}

// Fills a row exactly, leaving the column at 81 with the wrap still pending.
const std::string k80(80, 'x');

// Colour numbers change order between ANSI and the PC: in 1;33;44 the yellow 3 becomes 6, bold
// makes it 14, and blue 4 becomes background 1, giving 0x1E. Reverse swaps the two halves, so red
// on green, 0x24, is stored as 0x42. In the moves case, A at 2,3 leaves column 4, two down puts B
// at 4,4, three left puts C at 4,2, one up puts D at 3,3, and three right puts E at 3,7, so the
// cursor ends at 3,8.
INSTANTIATE_TEST_SUITE_P(
    LocalScreen, LocalAnsiTest,
    testing::Values(
        AnsiCase{"ColoursBoldAndBackground",
                 {"\x1b[1;33;44mY\x1b[0mn\x1b[5;31mR"},
                 1,
                 4,
                 {{1, "YnR"}},
                 {{1, 1, 'Y', 0x1E}, {1, 2, 'n', 0x07}, {1, 3, 'R', 0x84}}},
        AnsiCase{"BrightForegroundAndRelativeBold",
                 {"\x1b[92mG\x1b[0;34m\x1b[1mB"},
                 1,
                 3,
                 {},
                 {{1, 1, 'G', 0x0A}, {1, 2, 'B', 0x09}}},
        AnsiCase{"ReverseSwapsForegroundAndBackground",
                 {"\x1b[0;31;42;7mR"},
                 1,
                 2,
                 {},
                 {{1, 1, 'R', 0x42}}},
        AnsiCase{"CursorPositionAndMoves",
                 {"\x1b[5;10HZ\x1b[2;3HA\x1b[2BB\x1b[3DC\x1b[AD\x1b[3CE"},
                 3,
                 8,
                 {{2, "  A"}, {3, "  D   E"}, {4, " C B"}, {5, "         Z"}},
                 {}},
        AnsiCase{"ClearHomesTheCursorAndKeepsTheBackground",
                 {"some text\r\nmore", "\x1b[44m\x1b[2JX"},
                 1,
                 2,
                 {{1, "X"}, {2, ""}},
                 {{1, 1, 'X', 0x17}, {23, 80, ' ', 0x17}}},
        AnsiCase{"EraseToEndOfLineAndWholeLine",
                 {"ABCDEFG\r\x1b[3C\x1b[K\r\nHIJ\x1b[2K"},
                 2,
                 4,
                 {{1, "ABC"}, {2, ""}},
                 {}},
        AnsiCase{
            "SaveAndRestoreCursor", {"ab\x1b[s\x1b[10;20Hfar\x1b[ucd"}, 1, 5, {{1, "abcd"}}, {}},
        AnsiCase{"SplitOverWrites", {"\x1b", "[3", "1mR"}, 1, 2, {{1, "R"}}, {{1, 1, 'R', 0x04}}},
        AnsiCase{"InsertAndDeleteLines",
                 {"one\r\ntwo\r\nthree\x1b[2;1H\x1b[L", "\x1b[4;1H\x1b[M"},
                 4,
                 1,
                 {{1, "one"}, {2, ""}, {3, "two"}, {4, ""}},
                 {}},
        // 0x9B is a character of code page 437, not a control sequence.
        AnsiCase{"HighCharactersStayText", {"\x9b\xdb"}, 1, 3, {{1, "\x9b\xdb"}}, {}},
        // A colour change at the end of a full row keeps the pending wrap.
        AnsiCase{"PendingWrapSurvivesAColourChange",
                 {k80, "\x1b[32mX"},
                 2,
                 2,
                 {{1, k80}, {2, "X"}},
                 {{2, 1, 'X', 0x02}}},
        AnsiCase{"ScrollingRegionStaysInTheWindow",
                 {"\x1b[23;1Hlast\x1b[S"},
                 23,
                 5,
                 {{22, "last"}, {23, ""}},
                 {}}),
    [](const testing::TestParamInfo<AnsiCase>& info) { return info.param.name; });

// The Z after each sequence shows that the framer stops by itself and not because the input ran
// out. The cases cover a CSI, an escape with an intermediate byte, a plain two-byte escape, and
// strings closed by BEL and by ESC backslash.
TEST(SequenceFramer, FindsTheEndOfEachKind) {
  struct Case {
    std::string bytes;
    std::size_t endsAfter;
  };
  for (const Case& c : std::vector<Case>{{"\x1b[1;33mZ", 7},
                                         {"\x1b(BZ", 3},
                                         {"\x1b"
                                          "7Z",
                                          2},
                                         {"\x1b]0;title\x07Z", 10},
                                         {"\x1b]0;t\x1b\\Z", 7}}) {
    SequenceFramer f;
    std::size_t taken = 0;
    while (taken < c.bytes.size() && !f.Take(static_cast<unsigned char>(c.bytes[taken]))) ++taken;
    // The loop leaves the ending byte uncounted, hence the 1. A sequence that never ended would
    // give one more than the input's length and fail.
    EXPECT_EQ(taken + 1, c.endsAfter) << c.bytes.substr(1);
  }
}

}  // namespace
}  // namespace door
