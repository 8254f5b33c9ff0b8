/*
 * Checks what a LocalScreen shows and reports after writes, using only its public calls. A table
 * of single writes compares the cursor and the text of chosen rows, and short tests pin down
 * colours, blanking, the bell and cursor limits. The last test feeds the same random output to a
 * lazy and an eager screen and demands equal results. No test shares a screen with another.
 */
#include "door/local_screen.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "door/local_screen_for_test.h"

namespace door {
namespace {

// Start and wanted cursor positions count from the top of the window, but wantRows counts screen
// rows: row 2 of window 2 is looked up as row 25.
struct WriteCase {
  const char* name;
  int window;
  int startRow, startCol;  // window-relative
  std::string text;
  int wantRow, wantCol;
  std::vector<std::pair<int, std::string>> wantRows;  // screen row, its text
};

class WindowWriteTest : public testing::TestWithParam<WriteCase> {};

TEST_P(WindowWriteTest, MovesCursorAndCells) {
  const WriteCase& c = GetParam();
  LocalScreen s;
  // Both windows filled so that scrolling and clearing show, and stay inside one window.
  for (int n : {2, 1}) {
    s.SelectWindow(n);
    // The bounds give 23 - 1 + 1 = 23 rows for window 1 and 25 - 24 + 1 = 2 for window 2. Each row
    // is reached by a cursor move and not a line feed, so filling never scrolls.
    for (int r = 1; r <= s.window(n).bottom - s.window(n).top + 1; ++r) {
      s.MoveCursor(r, 1);
      s.Write((n == 1 ? "row" : "st") + std::to_string(r));
    }
  }
  s.SelectWindow(c.window);
  s.MoveCursor(c.startRow, c.startCol);
  s.Write(c.text);
  EXPECT_EQ(s.CursorRow(), c.wantRow);
  EXPECT_EQ(s.CursorColumn(), c.wantCol);
  // Rows a case does not list go unchecked. RowText drops trailing blanks, so a cleared row
  // compares equal to "".
  for (const auto& [row, text] : c.wantRows) EXPECT_EQ(RowText(s, row), text) << "row " << row;
}

// Exactly one row's width: written from column 1 it leaves the cursor column at 81.
const std::string k80(80, 'x');

// New text overwrites the fill, whose remainder shows behind it: "A" over "row3" gives "Aow3". Tab
// stops lie at 1, 9, 17 and so on; from column 75 the next would be 81, so the cursor goes to
// column 1 of the following row. Backspace from 81 counts as from 80 and lands on 79. The case
// names become test names, so they must be unique and hold only letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    LocalScreen, WindowWriteTest,
    testing::Values(
        WriteCase{"PlainText", 1, 5, 1, "Hello", 5, 6, {{5, "Hello"}}},
        WriteCase{"CarriageReturnGoesToFirstColumn", 1, 5, 10, "ab\rZ", 5, 2, {{5, "Zow5     ab"}}},
        WriteCase{"LineFeedKeepsColumn", 1, 5, 10, "\n", 6, 10, {{5, "row5"}, {6, "row6"}}},
        WriteCase{"LineFeedAtBottomScrollsWindowOnly",
                  1,
                  23,
                  1,
                  "\nnew",
                  23,
                  4,
                  {{1, "row2"}, {22, "row23"}, {23, "new"}, {24, "st1"}}},
        WriteCase{"BackspaceDoesNotErase", 1, 3, 4, "\b\b", 3, 2, {{3, "row3"}}},
        WriteCase{"BackspaceStopsAtFirstColumn", 1, 3, 2, "\b\b\bA", 3, 2, {{3, "Aow3"}}},
        WriteCase{"TabToNextStop", 1, 2, 1, "\tA", 2, 10, {{2, "row2    A"}}},
        WriteCase{"TabFromAStopGoesToTheNext", 1, 2, 9, "\t", 2, 17, {}},
        WriteCase{"TabPastRightEdgeStartsNewLine", 1, 2, 75, "\tA", 3, 2, {{3, "Aow3"}}},
        WriteCase{"TabOnLastRowScrolls", 1, 23, 74, "\t", 23, 1, {{22, "row23"}, {23, ""}}},
        WriteCase{"FormFeedClearsWindow", 1, 7, 7, "\fA", 1, 2, {{1, "A"}, {7, ""}, {23, ""}}},
        WriteCase{// ESC begins an ANSI sequence (local_ansi_test.cc); the rest are glyphs.
                  "OtherControlCharactersAreGlyphs",
                  1,
                  4,
                  1,
                  "\x01\x1f",
                  4,
                  3,
                  {{4, "\x01\x1fw4"}}},
        WriteCase{
            "EightyCharactersLeaveWrapPending", 1, 23, 1, k80, 23, 81, {{22, "row22"}, {23, k80}}},
        WriteCase{"EightyFirstCharacterWrapsAndScrolls",
                  1,
                  23,
                  1,
                  k80 + "y",
                  23,
                  2,
                  {{21, "row22"}, {22, k80}, {23, "y"}}},
        WriteCase{"LineOfEightyThenCrLfLeavesNoBlankLine",
                  1,
                  4,
                  1,
                  k80 + "\r\nz",
                  5,
                  2,
                  {{4, k80}, {5, "zow5"}}},
        WriteCase{"BackspaceWithWrapPendingGoesToColumn79",
                  1,
                  4,
                  1,
                  k80 + "\bq",
                  4,
                  80,
                  {{4, std::string(78, 'x') + "qx"}}},
        WriteCase{"WindowTwoScrollsWithinItself",
                  2,
                  2,
                  1,
                  "\nlast",
                  2,
                  5,
                  {{23, "row23"}, {24, "st2"}, {25, "last"}}},
        WriteCase{"FullStatusRowDoesNotScroll",
                  2,
                  2,
                  1,
                  k80,
                  2,
                  81,
                  {{23, "row23"}, {24, "st1"}, {25, k80}}},
        WriteCase{"FormFeedInWindowTwoLeavesWindowOne",
                  2,
                  2,
                  3,
                  "\f",
                  1,
                  1,
                  {{23, "row23"}, {24, ""}, {25, ""}}}),
    [](const testing::TestParamInfo<WriteCase>& info) { return std::string(info.param.name); });

// Foreground 14 on background 1 is 16 + 14 = 0x1E, and 0 on 7 is 0x70. The "!" must continue at
// column 4 in the first colour, although window 2 was written in between.
TEST(LocalScreenTest, WindowsKeepTheirOwnCursorAndAttribute) {
  LocalScreen s;
  s.SetAttribute(14, 1);
  s.Write("one");
  s.SelectWindow(2);
  s.SetAttribute(0, 7);
  s.MoveCursor(2, 10);
  s.Write("st");
  s.SelectWindow(1);
  s.Write("!");
  EXPECT_EQ(RowText(s, 1), "one!");
  EXPECT_EQ(s.CursorColumn(), 5);
  EXPECT_EQ(s.AttributeAt(1, 4), 0x1E);
  EXPECT_EQ(s.AttributeAt(25, 10), 0x70);
  EXPECT_EQ(s.window(2).col, 12);
}

// The cases run in order on one screen: the two out-of-range ones expect 0x42 because the case
// before them set it. For 30 on 4 the sum is 128 for blink, 64 for the background and 14, which is
// 0xCE.
TEST(LocalScreenTest, AttributeIsBackgroundTimesSixteenPlusForegroundWithBlinkBit) {
  struct {
    int fg, bg;
    std::uint8_t want;
  } cases[] = {{7, 0, 0x07},
               {15, 1, 0x1F},
               {0, 7, 0x70},
               {16 + 14, 4, 0xCE},
               {16, 0, 0x80},
               {2, 4, 0x42},
               // out-of-range values leave the attribute alone
               {-5, 3, 0x42},
               {32, 0, 0x42}};
  LocalScreen s;
  for (const auto& c : cases) {
    s.SetAttribute(c.fg, c.bg);
    s.Write("A");
    // The cursor already stands one past the letter just written, hence the - 1. The few letters
    // all fit on row 1.
    EXPECT_EQ(s.AttributeAt(1, s.CursorColumn() - 1), c.want) << c.fg << " on " << c.bg;
  }
}

TEST(LocalScreenTest, ClearAndScrollBlankWithTheWindowAttribute) {
  LocalScreen s;
  EXPECT_EQ(s.CharAt(25, 80), ' ');
  EXPECT_EQ(s.AttributeAt(25, 80), 0x07);
  s.SetAttribute(15, 1);
  s.ClearWindow();
  EXPECT_EQ(s.AttributeAt(23, 80), 0x1F);
  EXPECT_EQ(s.AttributeAt(24, 1), 0x07);
  // A second colour tells the row blanked by the scroll from those moved up: row 23 gets 0x20,
  // while its old 0x1F cells are now in row 22.
  s.SetAttribute(0, 2);
  s.MoveCursor(23, 1);
  s.Write("\n");
  EXPECT_EQ(s.AttributeAt(23, 40), 0x20);
  EXPECT_EQ(s.AttributeAt(22, 40), 0x1F);
}

// At namespace scope because BellHook is a plain function pointer, so the lambda that counts
// cannot capture a local.
int bells = 0;

TEST(LocalScreenTest, BellRingsHookAndMovesNothing) {
  LocalScreen s;
  s.Write("\a");  // no hook: silent
  s.SetBell([] { ++bells; });
  // BEL sits between the letters to prove that it takes no cell: they must end up side by side.
  s.Write("a\ab");
  EXPECT_EQ(bells, 1);
  EXPECT_EQ(RowText(s, 1), "ab");
}

TEST(LocalScreenTest, MoveCursorStaysInsideTheWindow) {
  LocalScreen s;
  s.SelectWindow(2);
  s.MoveCursor(5, 99);
  EXPECT_EQ(s.CursorRow(), 2);
  // Column 99 is clamped to 80, not 81, so a cursor move never leaves a wrap pending.
  EXPECT_EQ(s.CursorColumn(), 80);
  s.MoveCursor(0, 0);
  EXPECT_EQ(s.CursorRow(), 1);
  EXPECT_EQ(s.CursorColumn(), 1);
}

// A lazy screen must show and tell exactly what an eager one does, however
// its kept text is cut: random output of plain lines, long lines that wrap,
// bare line feeds, colour sequences and colour changes, with now and then
// text it cannot keep (a tab, a backspace, a cursor move, a clear) and a
// look at the cursor, compared after every step.
TEST(LazyScreen, ShowsWhatWritingAtOnceShows) {
  // The fixed seed makes a build repeat the same steps, so the run and step in a failure message
  // can be found again.
  std::mt19937 random(25);
  // Gives 0 to n - 1; n must be above zero.
  auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
  // Colour sequences, and the cursor moves forward that ANSI screens
  // space with.
  const std::vector<std::string> colours = {
      "\x1b[0m", "\x1b[1;33;44m", "\x1b[0;36m", "\x1b[7m", "\x1b[5;31m", "\x1b[m",  "\x1b[22;94m",
      "\x1b[1m", "\x1b[44m",      "\x1b[5C",    "\x1b[C",  "\x1b[0C",    "\x1b[79C"};
  const std::vector<std::string> unkept = {"\t",       "\b",         "\x1b[3;10H", "\x1b[2J",
                                           "\f",       "\x1b[s",     "\x1b[u",     "\x1b[K",
                                           "\x1b[;5C", "\x1b[12345C"};
  // The settings depend on the run number modulo 3, 2 and 4, which makes 12 combinations; 40 runs
  // meet each at least three times.
  for (int run = 0; run < 40; ++run) {
    LocalScreen eager, lazy;
    lazy.SetLazy(true);
    const bool bareFeeds = run % 3 == 0;            // no CR: the column carries from line to line
    const int colourEvery = run % 2 == 0 ? 3 : 80;  // rare: what the head set still shows
    const int steps = 200 + pick(3000);
    for (int step = 0; step < steps; ++step) {
      std::string text;
      // Looks and unkept text lay the kept text out: rare in half the
      // runs, so that long stretches are cut.
      const int kind = pick(run % 4 < 2 ? 100 : 5000);
      // Kinds 0 and 1 write unkept text, 2 and 3 look at the cursor: 2 percent each when drawn
      // from 100, but 0.04 percent when drawn from 5000.
      if (kind < 2) {
        text = unkept[static_cast<std::size_t>(pick(static_cast<int>(unkept.size())))];
      } else if (kind < 4) {
        // Asking the lazy screen for its window lays out whatever it has kept, so this comparison
        // also moves the point where the next kept stretch begins.
        ASSERT_EQ(lazy.window(1).col, eager.window(1).col) << "run " << run << " step " << step;
      } else if (pick(25) == 0) {
        // Drawn once and handed to both screens; separate draws would give them different colours.
        const int fg = pick(32), bg = pick(16);
        eager.SetAttribute(fg, bg);
        lazy.SetAttribute(fg, bg);
      } else {
        const int kinds = static_cast<int>(colours.size());
        if (pick(colourEvery) == 0) text += colours[static_cast<std::size_t>(pick(kinds))];
        // One line in four may reach 199 characters and so wrap up to twice or more, depending on
        // its start column; the others stay below 60.
        text += std::string(static_cast<std::size_t>(pick(pick(4) == 0 ? 200 : 60)),
                            static_cast<char>('a' + pick(26)));
        if (pick(colourEvery) == 0) text += colours[static_cast<std::size_t>(pick(kinds))];
        text += bareFeeds || pick(3) == 0 ? "\n" : "\r\n";
      }
      // After a look or a colour change the text is empty, so both writes add nothing.
      eager.Write(text);
      lazy.Write(text);
    }
    // Compares all 4000 bytes, attributes included. Being an assertion, it ends the test at the
    // first run that differs.
    ASSERT_EQ(lazy.Cells(), eager.Cells()) << "run " << run;
    for (int n : {1, 2}) {
      EXPECT_EQ(lazy.window(n).row, eager.window(n).row) << "run " << run;
      EXPECT_EQ(lazy.window(n).col, eager.window(n).col) << "run " << run;
      EXPECT_EQ(lazy.window(n).attribute, eager.window(n).attribute) << "run " << run;
    }
  }
}

}  // namespace
}  // namespace door
